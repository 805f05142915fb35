/*
 * Checks that the firework sound keeps time with the particle bursts, though the two are started
 * by separate calls, Play and PlayFX. Watch steps the scene, notes the frames in which the
 * particle count jumps and afterwards reads the pops from the audio log. With a start delay of 0.4
 * s and a cycle of 1.5 s, both are due at 0.4, 1.9, 3.4 s and so on.
 */
#include <gtest/gtest.h>

#include <vector>

#include "content/ParticlePresets.h"
#include "content/SettingInfo.h"
#include "engine/fx/ParticleSystem.h"
#include "flow/FireWorks.h"
#include "tests/flow/FlowTestSetup.h"

namespace {
// One firework as the celebration has it: a burst at the start of every
// cycle, after a start delay of its own.
class FireWorksTest : public FlowTest {
protected:
    ParticleSystem* particle = nullptr;
    FireWorks* fireworks = nullptr;

    void SetUp() override {
        FlowTest::SetUp();
        scene.Build([&] {
            GameObject& object = Object("Particle_Firework");
            particle = &object.AddComponent<ParticleSystem>();
            ConfigureFireworks(*particle);
            particle->playOnAwake = false;
            particle->startDelay = 0.4f;
            particle->duration = 1.5f;
            fireworks = &object.AddComponent<FireWorks>();
        });
    }

    // Runs `seconds` frame by frame; the times of the pops and of the frames
    // in which new sparks appeared.
    std::pair<std::vector<double>, std::vector<double>> Watch(double seconds) {
        std::vector<double> bursts;
        int before = particle->ParticleCount();
        // The 1e-9 keeps rounding in the summed clock from adding a frame at the end.
        for (double end = scene.clock.Time() + seconds; scene.clock.Time() < end - 1e-9;) {
            scene.Frame(Step);
            if (particle->ParticleCount() > before + 20) bursts.push_back(scene.clock.Time());
            before = particle->ParticleCount();
        }
        std::vector<double> pops;
        // The log is read from its start, so pops from before this call count too, while bursts
        // covers only the watched time.
        for (auto& [time, clip] : Heard(AudioLog::Event::OneShot))
            if (clip == "Audio_FX/sfx_firework4") pops.push_back(time);
        return {pops, bursts};
    }
};
}  // namespace

TEST_F(FireWorksTest, EachBurstIsHeardInTheFrameItIsShown) {
    particle->Play();
    fireworks->PlayFX();
    auto [pops, bursts] = Watch(5.0);
    ASSERT_EQ(pops.size(), 4u);  // 0.4, 1.9, 3.4, 4.9
    for (std::size_t i = 0; i < pops.size(); ++i) EXPECT_NEAR(pops[i], 0.4 + 1.5 * i, Step + 1e-6);
    EXPECT_EQ(pops, bursts);
}

TEST_F(FireWorksTest, StopEndsTheSoundsAndAStopBeforeTheFirstPlaysNone) {
    fireworks->PlayFX();
    scene.Advance(0.2);
    fireworks->StopFX();
    EXPECT_TRUE(Watch(4).first.empty());

    fireworks->PlayFX();
    scene.Advance(2.0);
    fireworks->StopFX();
    // Both pops came before the stop, 0.4 and 1.9 s after PlayFX; the next would have been due at
    // 3.4 s.
    EXPECT_EQ(Watch(4).first.size(), 2u);
}

TEST_F(FireWorksTest, StartingTwiceDoesNotDoubleTheSound) {
    fireworks->PlayFX();
    fireworks->PlayFX();
    EXPECT_EQ(Watch(2.0).first.size(), 2u);
}

TEST_F(FireWorksTest, SilentWhileSoundEffectsAreOff) {
    SettingInfo::Instance().Save_AudioFXState(false);
    fireworks->PlayFX();
    EXPECT_TRUE(Watch(3).first.empty());
}
