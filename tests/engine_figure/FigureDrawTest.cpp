#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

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

    static std::uint32_t RgbAt(const Texture& shot, float x, float y) {
        const auto column = static_cast<std::size_t>(std::lround(x)), row = static_cast<std::size_t>(std::lround(y));
        const std::uint8_t* pixel = &shot.rgba[(row * shot.width + column) * 4];
        return (pixel[0] << 16) | (pixel[1] << 8) | pixel[2];
    }

    Scene scene;
    std::unique_ptr<CanvasRenderer> canvas;
    std::shared_ptr<SkeletonData> pimo;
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
    GameObject* previous = nullptr;
    for (float scale : {0.25f, 1.0f, 3.0f}) {
        const std::string name = "disc" + std::to_string(scale);
        if (previous) previous->SetActive(false);
        GameObject& object = scene.CreateObject(name);
        previous = &object;
        PlaceFromTopLeft(object.Transform(), {960, 540});  // screen units
        SkeletalFigure& figure = object.AddComponent<WorldFigure>();
        figure.figureScale = scale;
        figure.skeletonData = disc;
        figure.freeze = true;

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
