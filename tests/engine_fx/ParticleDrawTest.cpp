/*
 * Renders particle systems offscreen and reads pixels back to check where particles land and how
 * they are coloured. Each test sets up motionless particles, emits them by hand, takes a
 * screenshot through a temporary file and compares single pixels. The scene clock is not advanced,
 * so the explicit Emit calls decide what there is to see.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "engine/core/Scene.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/CanvasRenderer.h"
#include "engine/render/ImageDecoder.h"
#include "tests/support/ScreenRect.h"

namespace {
class ParticleDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        canvas = CanvasRenderer::CreateOffscreen();
        ASSERT_TRUE(canvas);
    }

    // A still particle of 40 units at the object's pivot.
    ParticleSystem& StillParticle(GameObject& object, Color color) {
        // Equal ends of each range take the randomness out: the size is exactly 40, so a round
        // particle has a radius of 20.
        auto& system = object.AddComponent<ParticleSystem>();
        system.playOnAwake = false;
        system.startSpeed = {0, 0};
        system.startSize = {40, 40};
        system.startLifetime = {10, 10};
        system.startColors = {color};
        return system;
    }

    std::shared_ptr<Texture> Screenshot() {
        // The test's name in the file name keeps tests that run at the same time from overwriting
        // each other's picture.
        const auto file =
            std::filesystem::temp_directory_path() /
            (std::string("pimo-fx-") + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".png");
        EXPECT_TRUE(canvas->SaveScreenshot(scene, file));
        // The pixels have to be decoded before the file is removed. The result can be null, so
        // callers assert it first.
        auto shot = ImageDecoder::DecodeFile(file);
        std::filesystem::remove(file);
        return shot;
    }

    static Color ColorAt(const Texture& shot, int x, int y) {
        const std::uint8_t* pixel = &shot.rgba[(static_cast<std::size_t>(y) * shot.width + x) * 4];
        // Alpha is fixed at 1, so a comparison covers colour only. Channels of 0 and 255 become
        // exactly 0 and 1, which lets the tests compare for equality.
        return {pixel[0] / 255.0f, pixel[1] / 255.0f, pixel[2] / 255.0f, 1};
    }

    Scene scene;
    std::unique_ptr<CanvasRenderer> canvas;
};
}  // namespace

TEST_F(ParticleDrawTest, LocalParticlesFollowTheirObjectAndWorldOnesStay) {
    GameObject& mover = scene.CreateObject("Mover");
    PlaceFromTopLeft(mover.Transform(), {400, 300});
    StillParticle(mover, {1, 0, 0, 1}).Emit(1);
    GameObject& stayer = scene.CreateObject("Stayer");
    PlaceFromTopLeft(stayer.Transform(), {1400, 300});
    auto& world = StillParticle(stayer, {0, 1, 0, 1});
    // Has to be set before Emit, because the space decides which position the particle is given at
    // birth.
    world.simulationSpace = ParticleSystem::Space::World;
    world.Emit(1);

    // Both objects move 500 units down after the birth: the red particle must be found at the new
    // place and the green one at the old.
    PlaceFromTopLeft(mover.Transform(), {400, 800});
    PlaceFromTopLeft(stayer.Transform(), {1400, 800});
    auto shot = Screenshot();
    ASSERT_TRUE(shot);
    EXPECT_EQ(ColorAt(*shot, 400, 800), (Color{1, 0, 0, 1}));
    EXPECT_EQ(ColorAt(*shot, 400, 300), (Color{0, 0, 0, 1}));
    EXPECT_EQ(ColorAt(*shot, 1400, 300), (Color{0, 1, 0, 1}));
    EXPECT_EQ(ColorAt(*shot, 1400, 800), (Color{0, 0, 0, 1}));
    EXPECT_EQ(ColorAt(*shot, 430, 800), (Color{0, 0, 0, 1}));  // a circle of 20 units radius
}

TEST_F(ParticleDrawTest, SpritesAreTintedByTheParticleColour) {
    GameObject& object = scene.CreateObject("Fx");
    PlaceFromTopLeft(object.Transform(), {960, 540});
    auto texture = std::make_shared<Texture>(4, 4);
    // A white opaque picture leaves the tint alone to decide the colour.
    std::fill(texture->rgba.begin(), texture->rgba.end(), std::uint8_t{255});
    auto& system = StillParticle(object, {0, 0, 1, 1});
    system.sprite = Sprite::WholeTexture(texture, "white");
    system.Emit(1);
    auto shot = Screenshot();
    ASSERT_TRUE(shot);
    EXPECT_EQ(ColorAt(*shot, 960, 540), (Color{0, 0, 1, 1}));
    // 18 units right and 18 up is about 25.5 from the centre, beyond a circle of radius 20 but
    // within the square's half width of 20. The next point, 25 to the right, is outside both.
    EXPECT_EQ(ColorAt(*shot, 978, 522), (Color{0, 0, 1, 1}));  // a square's corner, outside any circle
    EXPECT_EQ(ColorAt(*shot, 985, 540), (Color{0, 0, 0, 1}));
}
