#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <cstdlib>
#include <new>
#include <numbers>

#include "engine/core/Log.h"
#include "engine/skeleton/ShapeMesh.h"
#include "engine/skeleton/SkeletonDrawList.h"
#include "tests/engine_skeleton/TestFigure.h"

// Counts the allocations of this test program, for the test that a frame
// at rest allocates nothing.
// Kept out of line: inlined, the compiler takes malloc and free for a
// mismatch with new and delete.
static std::size_t allocations = 0;
[[gnu::noinline]] void* operator new(std::size_t size) {
    ++allocations;
    if (void* block = std::malloc(size ? size : 1)) return block;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* block) noexcept { std::free(block); }
[[gnu::noinline]] void operator delete(void* block, std::size_t) noexcept { std::free(block); }

namespace {
float SignedArea(const ShapeMesh& mesh) {
    float area = 0;
    for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
        auto a = mesh.points[mesh.indices[i]], b = mesh.points[mesh.indices[i + 1]],
             c = mesh.points[mesh.indices[i + 2]];
        area += ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) / 2;
    }
    return area;
}

TEST(ShapeMesh, TrianglesCoverTheShapeOnceAndFaceOneWay) {
    const float pi = std::numbers::pi_v<float>;
    struct Case {
        const char* name;
        ShapeMesh mesh;
        float area;
    };
    const Case cases[] = {
        {"square", ShapeMesh::Polygon({{0, 0}, {2, 0}, {2, 2}, {0, 2}}), 4},
        {"clockwise L", ShapeMesh::Polygon({{0, 0}, {0, 3}, {1, 3}, {1, 1}, {3, 1}, {3, 0}}), 5},
        {"straight run and repeats", ShapeMesh::Polygon({{0, 0}, {1, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 0}}), 2},
        {"arc",
         ShapeMesh::Polygon({{-3, 0}, {-2, -1}, {0, -1.5f}, {2, -1}, {3, 0}, {2, -0.5f}, {0, -0.8f}, {-2, -0.5f}}), 0},
        {"ellipse", ShapeMesh::Ellipse(40, 20), pi * 40 * 20},
        {"rounded rect", ShapeMesh::RoundedRect(300, 200, 50), 300 * 200 - (4 - pi) * 2500},
        {"radius beyond half the height", ShapeMesh::RoundedRect(300, 100, 500), 300 * 100 - (4 - pi) * 2500},
    };
    for (const Case& c : cases) {
        ASSERT_FALSE(c.mesh.Empty()) << c.name;
        float area = SignedArea(c.mesh);
        for (std::size_t i = 0; i < c.mesh.indices.size(); i += 3) {
            ShapeMesh one{c.mesh.points, {c.mesh.indices[i], c.mesh.indices[i + 1], c.mesh.indices[i + 2]}, {}, {}};
            EXPECT_GE(SignedArea(one), 0) << c.name;
        }
        if (c.area > 0) {
            EXPECT_NEAR(area, c.area, c.area * 0.01f) << c.name;
        }
    }
}

TEST(ShapeMesh, OutlinesThatCannotBeFilledGiveNothing) {
    EXPECT_TRUE(ShapeMesh::Polygon({{0, 0}, {4, 0}, {1, 3}, {3, 3}, {0, 2}}).Empty());  // crosses itself
    EXPECT_TRUE(ShapeMesh::Polygon({{0, 0}, {1, 1}, {2, 2}}).Empty());                  // no area
    EXPECT_TRUE(ShapeMesh::Polygon({{0, 0}, {1, 1}}).Empty());
    EXPECT_TRUE(ShapeMesh::Ellipse(0, 5).Empty());
}

class SkeletonDrawListTest : public testing::Test {
protected:
    std::shared_ptr<SkeletonData> data = LoadTestFigure();
    Skeleton skeleton{data};
    SkeletonDrawList list;
    // The canvas: Y down, the figure's origin at (100, 500).
    SkeletonTransform toCanvas{1, 0, 0, -1, 100, 500};

    // An attachment as the draw list draws it on a bone of `boneScale`, one
    // canvas unit a pixel: its curves cut for that size.
    const SkeletonAttachment& Drawn(const char* slot, const char* name, float boneScale = 1) const {
        return data->FindAttachment(slot, name)->CutFor(SkeletonDrawList::CurvePixels / boneScale);
    }
};

TEST_F(SkeletonDrawListTest, ShapesBatchTogetherInSlotOrderWithSlotColours) {
    list.Build(skeleton, toCanvas);
    ASSERT_EQ(list.batches.size(), 1u);
    const auto& batch = list.batches[0];
    EXPECT_EQ(batch.texture, nullptr);
    const SkeletonAttachment* round = &Drawn("body", "round");
    auto fist = data->FindAttachment("hand", "fist");
    ASSERT_EQ(fist->vertices.size(), 8u);  // the square's outline, solid and soft
    ASSERT_EQ(batch.vertices.size(), round->vertices.size() + fist->vertices.size());
    EXPECT_EQ(batch.indices.size(), round->indices.size() + fist->indices.size());
    EXPECT_EQ(batch.vertices.front().r, 255);
    EXPECT_EQ(batch.vertices.front().g, 0);
    // The fist's corner (2, 2) in hand space: scale 2, hand at x 15 -> (19, 4), then Y flips;
    // its solid copy sits half a pixel inside along the corner's mitre, its soft copy half outside.
    const SkeletonVertex& fistCorner = batch.vertices[round->vertices.size() + 2];
    EXPECT_FLOAT_EQ(fistCorner.x, 118.5f);
    EXPECT_FLOAT_EQ(fistCorner.y, 496.5f);
    EXPECT_EQ(fistCorner.g, 255);
    EXPECT_EQ(fistCorner.a, 255);
    const SkeletonVertex& softCorner = batch.vertices[round->vertices.size() + 4 + 2];
    EXPECT_FLOAT_EQ(softCorner.x, 119.5f);
    EXPECT_FLOAT_EQ(softCorner.y, 495.5f);
    EXPECT_EQ(softCorner.a, 0);
    for (int index : batch.indices) EXPECT_LT(index, static_cast<int>(batch.vertices.size()));
}

TEST_F(SkeletonDrawListTest, TintMultipliesAndInvisibleSlotsAreLeftOut) {
    skeleton.SetAttachment("hand", std::string("open"));  // green at half alpha
    list.Build(skeleton, toCanvas, {1, 1, 1, 0.5f});
    ASSERT_EQ(list.batches.size(), 1u);
    EXPECT_EQ(list.batches[0].vertices.front().a, 128);
    const std::size_t hand = Drawn("body", "round").vertices.size();
    EXPECT_EQ(list.batches[0].vertices[hand].a, 64);
    EXPECT_EQ(list.batches[0].vertices.back().a, 0);  // the soft rim

    skeleton.FindSlot("body")->color.a = 0;
    list.Build(skeleton, toCanvas);
    EXPECT_EQ(list.batches[0].vertices.size(), Drawn("hand", "open", 2).vertices.size());
}

TEST_F(SkeletonDrawListTest, CurvesAreCutForTheSizeTheyAreDrawnAt) {
    auto circle = SkeletonJson::Read(R"({"bones": [{"name": "root"}],
      "slots": [{"name": "disc", "bone": "root", "attachment": "disc"}],
      "attachments": {"disc": {"disc": {"type": "ellipse", "rx": 40, "ry": 40, "x": 5, "scaleX": 1.5, "scaleY": 1.5}}}})",
                                     "Circle", nullptr);
    ASSERT_TRUE(circle);
    Skeleton disc(circle);
    disc.UpdateWorldTransform();
    std::size_t fewer = SIZE_MAX;
    // A 60-unit circle drawn from a sixth of a pixel a unit to four pixels,
    // on a canvas as it is and on one with half as many pixels.
    for (const auto& [scale, pixel] : {std::pair{4.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 2.0f}, {0.25f, 1.0f}}) {
        list.Build(disc, {scale, 0, 0, -scale, 0, 0}, {}, pixel);
        ASSERT_EQ(list.batches.size(), 1u);
        const auto& vertices = list.batches[0].vertices;
        // The solid rim, then the soft one.
        const std::size_t rim = vertices.size() / 2;
        EXPECT_LT(rim, fewer) << scale << " x, " << pixel << " a pixel: fewer pixels, fewer segments";
        fewer = rim;
        // Where the curve is in pixels: the rim's points and the middles of
        // its chords stay within the tolerance of the circle (the soft edge
        // moves the points half a pixel in and out along the rim's normal).
        const float radius = 60 * scale / pixel, centreX = 5 * scale / pixel;
        float worst = 0;
        for (std::size_t i = 0; i < rim; ++i) {
            const SkeletonVertex &p = vertices[i], &q = vertices[rim + i];
            const SkeletonVertex &pNext = vertices[(i + 1) % rim], &qNext = vertices[rim + (i + 1) % rim];
            auto off = [&](float x, float y) { return std::fabs(std::hypot(x / pixel - centreX, y / pixel) - radius); };
            worst = std::max(worst, off((p.x + q.x) / 2, (p.y + q.y) / 2));
            worst = std::max(worst, off((p.x + q.x + pNext.x + qNext.x) / 4, (p.y + q.y + pNext.y + qNext.y) / 4));
        }
        EXPECT_LE(worst, SkeletonDrawList::CurvePixels + 1e-3f) << scale << " x, " << pixel << " a pixel";
    }
}

TEST_F(SkeletonDrawListTest, BuildingThePoseAgainAllocatesNothing) {
    list.Build(skeleton, toCanvas);
    const std::vector<SkeletonVertex> first = list.batches[0].vertices;
    const std::size_t before = allocations;
    list.Build(skeleton, toCanvas);
    EXPECT_EQ(allocations, before);  // a figure drawn every frame at rest
    ASSERT_EQ(list.batches.size(), 1u);
    ASSERT_EQ(list.batches[0].vertices.size(), first.size());
    for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(list.batches[0].vertices[i].x, first[i].x) << i;
}

TEST_F(SkeletonDrawListTest, SpritesGetTheirTextureAndRegionCoordinates) {
    Log::SetEcho(false);
    auto texture = std::make_shared<Texture>(64, 32);
    auto resolver = [&](const std::string& atlas, const std::string& region) -> std::shared_ptr<Sprite> {
        if (atlas != "Atlas_Test" || region != "leaf") return nullptr;
        auto sprite = std::make_shared<Sprite>();
        sprite->texture = texture;
        sprite->region = {16, 8, 32, 16};
        return sprite;
    };
    const char* json = R"({"bones": [{"name": "root"}],
      "slots": [{"name": "a", "bone": "root", "attachment": "dot"}, {"name": "b", "bone": "root", "attachment": "leaf"},
                {"name": "c", "bone": "root", "attachment": "dot"}, {"name": "d", "bone": "root", "attachment": "gone"}],
      "attachments": {"a": {"dot": {"type": "ellipse", "rx": 1, "ry": 1}},
                      "b": {"leaf": {"type": "sprite", "atlas": "Atlas_Test", "region": "leaf"}},
                      "c": {"dot": {"type": "ellipse", "rx": 1, "ry": 1}},
                      "d": {"gone": {"type": "sprite", "atlas": "Atlas_Test", "region": "gone", "width": 5, "height": 5}}}})";
    Log::Clear();
    auto spriteData = SkeletonJson::Read(json, "Sprites", resolver);
    ASSERT_TRUE(spriteData);
    EXPECT_TRUE(Log::Contains("Skeleton \"Sprites\": no sprite \"gone\" in atlas \"Atlas_Test\""));

    Skeleton sprites(spriteData);
    list.Build(sprites, toCanvas);
    ASSERT_EQ(list.batches.size(), 3u);  // dot, leaf, dot: the order stays; "gone" draws nothing
    EXPECT_EQ(list.batches[0].texture, nullptr);
    EXPECT_EQ(list.batches[1].texture, texture);
    EXPECT_EQ(list.batches[2].texture, nullptr);
    const auto& quad = list.batches[1].vertices;
    ASSERT_EQ(quad.size(), 4u);
    // Top left of the picture (its size by default) sits up and left of the origin.
    EXPECT_FLOAT_EQ(quad[0].x, 100 - 16);
    EXPECT_FLOAT_EQ(quad[0].y, 500 - 8);
    EXPECT_FLOAT_EQ(quad[0].u, 0.25f);
    EXPECT_FLOAT_EQ(quad[0].v, 0.25f);
    EXPECT_FLOAT_EQ(quad[2].u, 0.75f);
    EXPECT_FLOAT_EQ(quad[2].v, 0.75f);
}
}  // namespace
