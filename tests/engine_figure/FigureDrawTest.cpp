#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iterator>
#include <numbers>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/figure/FigureView.h"
#include "engine/figure/WorldFigure.h"
#include "engine/render/CanvasRenderer.h"
#include "engine/render/ImageDecoder.h"
#include "engine/skeleton/SkeletonJson.h"
#include "tests/support/ScreenRect.h"
#include "tests/engine_figure/ShippedFigures.h"

namespace {
class FigureDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        canvas = CanvasRenderer::CreateOffscreen();
        ASSERT_TRUE(canvas);
        pimo = LoadFigure("PIMO");
        ASSERT_TRUE(pimo);
    }

    // PIMO held at the top of its hop (0.38 s into "jump").
    void MidJump(SkeletalFigure& figure) {
        figure.skeletonData = pimo;
        figure.freeze = true;
        figure.SetAnimation(0, "jump", false)->trackTime = 0.38f;
    }

    // PIMO_FIGURE_SHOTS=<folder> keeps the pictures for a look.
    std::shared_ptr<Texture> Screenshot(const std::string& name) {
        const char* keep = std::getenv("PIMO_FIGURE_SHOTS");
        const auto file = (keep ? std::filesystem::path(keep) : std::filesystem::temp_directory_path()) /
                          ("pimo-figure-" + name + ".png");
        EXPECT_TRUE(canvas->SaveScreenshot(scene, file));
        auto shot = ImageDecoder::DecodeFile(file);
        if (!keep) std::filesystem::remove(file);
        return shot;
    }

    // `data` held still at `scale`, its feet at `feet` (screen units), in
    // place of the figure shown before.
    SkeletalFigure& ShowStill(const std::string& name, std::shared_ptr<SkeletonData> data, Vec2 feet, float scale) {
        if (shown) shown->SetActive(false);
        shown = &scene.CreateObject(name);
        PlaceFromTopLeft(shown->Transform(), feet);
        SkeletalFigure& figure = shown->AddComponent<WorldFigure>();
        figure.figureScale = scale;
        figure.skeletonData = std::move(data);
        figure.freeze = true;
        return figure;
    }

    static std::uint32_t RgbAt(const Texture& shot, float x, float y) {
        const auto column = static_cast<std::size_t>(std::lround(x)), row = static_cast<std::size_t>(std::lround(y));
        const std::uint8_t* pixel = &shot.rgba[(row * shot.width + column) * 4];
        return (pixel[0] << 16) | (pixel[1] << 8) | pixel[2];
    }

    Scene scene;
    std::unique_ptr<CanvasRenderer> canvas;
    std::shared_ptr<SkeletonData> pimo;
    GameObject* shown = nullptr;
};
}  // namespace

// Figure points of PIMO at the top of its hop: the body's side, a foot, where
// the feet stand when not hopping, and just over the tuft.
TEST_F(FigureDrawTest, FeetStandOnTheRectBottomCentreOrThePivot) {
    struct Case {
        const char* name;
        bool inRect;  // FigureView, else WorldFigure
        Vec2 position, size, pivot;
        float figureScale;
        Color tint;
        Vec2 feet;  // expected canvas point of the figure's origin
        std::uint32_t body;
    } cases[] = {
        {"centred", true, {960, 700}, {400, 400}, {0.5f, 0.5f}, 1, {}, {960, 900}, 0xFFD449},
        {"topLeftPivot", true, {500, 300}, {300, 300}, {0, 1}, 1, {}, {650, 600}, 0xFFD449},
        {"halfSize", true, {1500, 800}, {200, 200}, {0.5f, 0}, 0.5f, {}, {1500, 800}, 0xFFD449},
        {"tinted", true, {960, 700}, {400, 400}, {0.5f, 0.5f}, 1, {0, 1, 1, 1}, {960, 900}, 0x00D449},
        {"renderer", false, {960, 540}, {300, 300}, {0, 1}, 1, {}, {960, 540}, 0xFFD449},
    };
    GameObject* previous = nullptr;
    for (const Case& c : cases) {
        if (previous) previous->SetActive(false);
        GameObject& object = scene.CreateObject(c.name);
        previous = &object;
        PlaceFromTopLeft(object.Transform(), c.position);  // screen units
        object.Transform().size = c.size;
        object.Transform().pivot = c.pivot;
        SkeletalFigure& figure = c.inRect ? static_cast<SkeletalFigure&>(object.AddComponent<FigureView>())
                                          : object.AddComponent<WorldFigure>();
        figure.figureScale = c.figureScale;
        figure.color = c.tint;
        MidJump(figure);

        auto shot = Screenshot(c.name);
        ASSERT_TRUE(shot);
        auto at = [&](float x, float y) {
            return RgbAt(*shot, c.feet.x + x * c.figureScale, c.feet.y - y * c.figureScale);
        };
        EXPECT_EQ(at(-125, 130), c.body) << c.name;
        EXPECT_EQ(at(125, 130), c.body) << c.name;
        EXPECT_EQ(at(-80, 62), c.tint == Color{} ? 0xFF9A3Cu : 0x009A3Cu) << c.name;
        EXPECT_EQ(at(-50, 12), 0x000000u) << c.name;  // the feet are off the ground
        EXPECT_EQ(at(0, 380), 0x000000u) << c.name;
    }
}

// Shapes have soft edges one screen pixel wide at every scale: across the rim
// of a filled disc the colour steps from the fill to the background through
// one or two blended pixels, never in one jump and never in a blur.
TEST_F(FigureDrawTest, ShapeEdgesBlendOverOnePixelAtEveryScale) {
    auto disc = SkeletonJson::Read(R"({
      "bones": [{"name": "root"}],
      "slots": [{"name": "disc", "bone": "root", "attachment": "disc"}],
      "attachments": {"disc": {"disc": {"type": "ellipse", "rx": 100, "ry": 100, "y": 100, "color": "#FF0000"}}},
      "animations": {"still": {"duration": 1}}
    })",
                                   "disc", {});
    ASSERT_TRUE(disc);
    for (float scale : {0.25f, 1.0f, 3.0f}) {
        const std::string name = "disc" + std::to_string(scale);
        ShowStill(name, disc, {960, 540}, scale);
        auto shot = Screenshot(name);
        ASSERT_TRUE(shot);
        // Along the row through the disc's centre, from outside its left rim to inside it.
        const float row = 540 - 100 * scale, rim = 960 - 100 * scale;
        int blended = 0;
        std::uint32_t last = 0;
        for (float x = rim - 6; x <= rim + 6; ++x) {
            std::uint32_t rgb = RgbAt(*shot, x, row);
            EXPECT_EQ(rgb & 0x00FFFF, 0u) << name << " at " << x;
            EXPECT_GE(rgb, last) << name << ": the edge must only brighten inwards, at " << x;
            if (rgb != 0 && rgb != 0xFF0000) ++blended;
            last = rgb;
        }
        EXPECT_EQ(last, 0xFF0000u) << name;
        EXPECT_GE(blended, 1) << name << ": a hard edge";
        EXPECT_LE(blended, 2) << name << ": a blurred edge";
    }
}

namespace {
// How a drawn shape's edge compares with the exact coverage of its outline
// (16 x 16 samples a pixel), over the pixels the outline cuts: the shape
// drawn over black, its `channel` at `full` (0..1) inside.
struct EdgeMatch {
    double meanDifference = 0;
    double softShare = 0;  // of the pixels half covered, those drawn neither empty nor full
    int pixels = 0;
};

template <typename Inside>
EdgeMatch CompareEdge(const Texture& shot, int channel, SDL_Rect area, Inside inside, double full = 1) {
    constexpr int samples = 16;
    EdgeMatch match;
    int halfCovered = 0, soft = 0;
    for (int y = area.y; y < area.y + area.h; ++y)
        for (int x = area.x; x < area.x + area.w; ++x) {
            int in = 0;
            for (int sy = 0; sy < samples; ++sy)
                for (int sx = 0; sx < samples; ++sx) in += inside(x + (sx + 0.5) / samples, y + (sy + 0.5) / samples);
            const double coverage = static_cast<double>(in) / (samples * samples);
            if (coverage <= 0.02 || coverage >= 0.98) continue;
            const double drawn =
                shot.rgba[(static_cast<std::size_t>(y) * shot.width + x) * 4 + channel] / (255.0 * full);
            match.meanDifference += std::fabs(drawn - coverage);
            ++match.pixels;
            if (coverage > 0.2 && coverage < 0.8) {
                ++halfCovered;
                soft += drawn > 0.04 && drawn < 0.96;
            }
        }
    if (match.pixels) match.meanDifference /= match.pixels;
    if (halfCovered) match.softShare = static_cast<double>(soft) / halfCovered;
    return match;
}
}  // namespace

// Curves, a rounded corner, a concave outline with sharp corners and an
// ellipse stretched one way by its own scale and another by its bone's, at
// a small, the normal and a large scale: the soft edge sits on the outline
// and each pixel along it is about as opaque as the outline covers it.
TEST_F(FigureDrawTest, ShapeEdgesMatchTheExactCoverageOfTheirOutlines) {
    auto shapes = SkeletonJson::Read(R"({
      "bones": [{"name": "root"}, {"name": "squash", "parent": "root", "y": -50, "scaleX": 1.5, "scaleY": 0.8}],
      "slots": [{"name": "ellipse", "bone": "root", "attachment": "ellipse"},
                {"name": "rect", "bone": "root", "attachment": "rect"},
                {"name": "polygon", "bone": "root", "attachment": "polygon"},
                {"name": "squashed", "bone": "squash", "attachment": "squashed"}],
      "attachments": {
        "ellipse": {"ellipse": {"type": "ellipse", "rx": 50, "ry": 30, "x": -110, "y": 40, "color": "#FF0000"}},
        "rect": {"rect": {"type": "roundedRect", "width": 90, "height": 60, "radius": 18, "y": 40, "color": "#00FF00"}},
        "polygon": {"polygon": {"type": "polygon", "x": 110, "y": 40, "color": "#0000FF",
                                "points": [-40, -30, 40, -22, 5, 0, 38, 30, -36, 24]}},
        "squashed": {"squashed": {"type": "ellipse", "rx": 25, "ry": 24, "rotation": 30, "scaleX": 2,
                                  "scaleY": 0.625, "color": "#FFFFFF"}}},
      "animations": {"still": {"duration": 1}}
    })",
                                     "shapes", {});
    ASSERT_TRUE(shapes);
    // Figure units around each shape's centre, y up.
    auto inEllipse = [](double x, double y) { return (x * x) / (50.0 * 50) + (y * y) / (30.0 * 30) <= 1; };
    auto inRect = [](double x, double y) {
        const double cornerX = std::max(std::fabs(x) - 27, 0.0), cornerY = std::max(std::fabs(y) - 12, 0.0);
        return std::fabs(x) <= 45 && std::fabs(y) <= 30 && cornerX * cornerX + cornerY * cornerY <= 18.0 * 18;
    };
    auto inPolygon = [](double x, double y) {
        static constexpr double points[][2] = {{-40, -30}, {40, -22}, {5, 0}, {38, 30}, {-36, 24}};
        bool inside = false;
        for (std::size_t i = 0, j = std::size(points) - 1; i < std::size(points); j = i++) {
            const double *p = points[i], *q = points[j];
            if ((p[1] > y) != (q[1] > y) && x < (q[0] - p[0]) * (y - p[1]) / (q[1] - p[1]) + p[0]) inside = !inside;
        }
        return inside;
    };
    // Stretched along its width, squeezed across it and turned, then
    // stretched and squeezed again by its bone.
    auto inSquashed = [](double x, double y) {
        const double turn = 30 * std::numbers::pi / 180, boneX = x / 1.5, boneY = y / 0.8,
                     along = std::cos(turn) * boneX + std::sin(turn) * boneY,
                     across = -std::sin(turn) * boneX + std::cos(turn) * boneY;
        return (along * along) / (50.0 * 50) + (across * across) / (15.0 * 15) <= 1;
    };
    struct Shape {
        const char* name;
        int channel;
        double centreX, centreY, halfWidth, halfHeight;
        std::function<bool(double, double)> inside;
    } const kinds[] = {{"ellipse", 0, -110, 40, 50, 30, inEllipse},
                       {"rounded rect", 1, 0, 40, 45, 30, inRect},
                       {"polygon", 2, 110, 40, 40, 30, inPolygon},
                       {"squashed ellipse", 0, 0, -50, 66, 23, inSquashed}};
    constexpr Vec2 feet{960, 700};

    for (float scale : {0.35f, 1.0f, 3.0f}) {
        const std::string name = "shapes" + std::to_string(scale);
        ShowStill(name, shapes, feet, scale);
        auto shot = Screenshot(name);
        ASSERT_TRUE(shot);

        for (const Shape& shape : kinds) {
            const double left = feet.x + (shape.centreX - shape.halfWidth) * scale,
                         top = feet.y - (shape.centreY + shape.halfHeight) * scale;
            const SDL_Rect area{static_cast<int>(left) - 3, static_cast<int>(top) - 3,
                                static_cast<int>(2 * shape.halfWidth * scale) + 7,
                                static_cast<int>(2 * shape.halfHeight * scale) + 7};
            const EdgeMatch match = CompareEdge(*shot, shape.channel, area, [&](double x, double y) {
                return shape.inside((x - feet.x) / scale - shape.centreX, (feet.y - y) / scale - shape.centreY);
            });
            const std::string what = std::string(shape.name) + " at " + std::to_string(scale);
            ASSERT_GT(match.pixels, 10) << what;
            EXPECT_LT(match.meanDifference, 0.1) << what;
            EXPECT_GT(match.softShare, 0.9) << what;
        }
    }
}

// PIMO as the launcher and the won screen show it, three times its size,
// posed by its bones: each beak half, shown alone over black, against the
// exact coverage of its outline.
TEST_F(FigureDrawTest, PimosBeakMatchesItsOutlineAtThreeTimesItsSize) {
    constexpr Vec2 feet{960, 1050};
    constexpr float scale = 3;
    SkeletalFigure& figure = ShowStill("pimo", pimo, feet, scale);
    for (const char* half : {"beak_top", "beak_bottom"}) {
        Skeleton& skeleton = figure.GetSkeleton();
        for (const Skeleton::Slot& slot : skeleton.slots)
            if (slot.data->name != half)
                skeleton.SetAttachment(slot.data->name, std::shared_ptr<const SkeletonAttachment>{});
        skeleton.SetAttachment(half, half);
        auto shot = Screenshot(half);
        ASSERT_TRUE(shot);

        const Skeleton::Slot& slot = *skeleton.FindSlot(half);
        const SkeletonAttachment& beak = *slot.attachment;
        std::vector<Vec2> outline;  // on the screen; the opaque corners are the outline itself
        for (std::size_t i = 0; i < beak.vertices.size(); ++i)
            if (beak.coverage[i] == 1) {
                const auto p = skeleton.bones[slot.data->bone].world.Apply(beak.vertices[i]);
                outline.push_back({feet.x + p.x * scale, feet.y - p.y * scale});
            }
        float left = INFINITY, top = INFINITY, right = -INFINITY, bottom = -INFINITY;
        for (Vec2 p : outline)
            left = std::min(left, p.x), right = std::max(right, p.x), top = std::min(top, p.y),
            bottom = std::max(bottom, p.y);
        const SDL_Rect area{static_cast<int>(left) - 3, static_cast<int>(top) - 3, static_cast<int>(right - left) + 7,
                            static_cast<int>(bottom - top) + 7};
        const float red = beak.color.r;
        const EdgeMatch match = CompareEdge(
            *shot, 0, area,
            [&](double x, double y) {
                bool inside = false;
                for (std::size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
                    const Vec2 p = outline[i], q = outline[j];
                    if ((p.y > y) != (q.y > y) && x < (q.x - p.x) * (y - p.y) / (q.y - p.y) + p.x) inside = !inside;
                }
                return inside;
            },
            red);
        ASSERT_GT(match.pixels, 50) << half;
        EXPECT_LT(match.meanDifference, 0.1) << half;
        EXPECT_GT(match.softShare, 0.9) << half;
    }
}
