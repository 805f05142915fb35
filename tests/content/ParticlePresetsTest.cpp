/*
 * Runs each particle preset on a bare scene and checks that it shows particles within its first
 * 0.3 seconds and leaves none at the end. The preset is applied first, then the system is played
 * and the scene's clock moved by hand. A separate test emits firework sparks directly and checks
 * their colours.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "content/ParticlePresets.h"
#include "engine/core/Scene.h"

namespace {
struct PresetCase {
    const char* name;
    void (*configure)(ParticleSystem&);
    // False for presets that go on until Stop. The test checks that these still play after 3.3
    // seconds and then stops them.
    bool endsByItself;
};

class ParticlePresetsTest : public ::testing::TestWithParam<PresetCase> {
protected:
    Scene scene;
};
}  // namespace

TEST_P(ParticlePresetsTest, EmitsInItsFirstCycleAndFadesToNothing) {
    GameObject& object = scene.CreateObject("Fx");
    object.Transform().size = {400, 200};
    auto& system = object.AddComponent<ParticleSystem>();
    // Keeps the start in the test's hands, so that Play comes after the preset has been applied.
    system.playOnAwake = false;
    GetParam().configure(system);
    system.Play();
    scene.Advance(0.3);
    ASSERT_GT(system.ParticleCount(), 0);
    EXPECT_LE(system.ParticleCount(), system.maxParticles);
    for (const auto& particle : system.Particles()) EXPECT_GT(system.SizeOf(particle), 0);
    if (!GetParam().endsByItself) {
        scene.Advance(3.0);
        EXPECT_TRUE(system.IsPlaying());
        system.Stop();
    }
    // Allows for the fade and then for the longest life a particle can have, so that even one born
    // late is gone.
    scene.Advance(system.stopFadeTime + system.startLifetime.max);
    EXPECT_FALSE(system.IsAlive());
}

INSTANTIATE_TEST_SUITE_P(All, ParticlePresetsTest,
                         ::testing::Values(PresetCase{"Fireworks", ConfigureFireworks, false},
                                           PresetCase{"Confetti", ConfigureConfetti, false},
                                           PresetCase{"ConfettiShower", ConfigureConfettiShower, true},
                                           PresetCase{"DustPuff", ConfigureDustPuff, true},
                                           PresetCase{"ShinySparkle", ConfigureShinySparkle, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ParticlePresets, FireworkSparksTakeThePaletteColours) {
    Scene scene;
    auto& system = scene.CreateObject("Fx").AddComponent<ParticleSystem>();
    ConfigureFireworks(system);
    system.Emit(50);
    const std::vector<Color> palette = {Color::FromHex(0xFF7A59), Color::FromHex(0xFFD449), Color::FromHex(0x9B7BFF),
                                        Color::FromHex(0x7BD389), Color::FromHex(0x8FD3FF)};
    for (const auto& particle : system.Particles())
        EXPECT_NE(std::find(palette.begin(), palette.end(), particle.color), palette.end());
}
