#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdlib>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/SdlMixerOutput.h"
#include "engine/resources/Resources.h"
#include "tests/engine_audio/AudioTestFiles.h"

namespace {
// The system device, made the dummy driver: SDL_mixer mixes for real and
// nothing is heard.
struct DummySystemDevice {
    DummySystemDevice() {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        AudioDevice::Open(false);
    }
};

class SdlMixerOutputTest : public ::testing::Test {
protected:
    DummySystemDevice dummy;
    TempResources resources;
    bool written = (WriteWav(resources.folder / "tone.wav", 44100, 2, 4410), true);
    SdlMixerOutput output;
    std::shared_ptr<AudioClip> clip = Resources::Load<AudioClip>("tone");
};
}  // namespace

TEST_F(SdlMixerOutputTest, VoicesMapToChannelsThatStopAndPause) {
    ASSERT_TRUE(clip);
    output.Play(1, *clip, 1, true);
    output.Play(2, *clip, 0.5f, true);
    EXPECT_EQ(Mix_Playing(-1), 2);
    output.Stop(1);
    output.Stop(99);  // unknown or long finished: nothing else stops
    EXPECT_EQ(Mix_Playing(-1), 1);

    // SDL_mixer marks a pause with SDL_GetTicks(), and a mark of 0 reads as
    // not paused: let the first millisecond after SDL started pass.
    while (SDL_GetTicks() == 0) SDL_Delay(1);
    output.PauseAll(true);
    EXPECT_EQ(Mix_Paused(-1), 1);
    output.Play(3, *clip, 1, true);  // starts held while paused
    EXPECT_EQ(Mix_Paused(-1), 2);
    output.PauseAll(false);
    EXPECT_EQ(Mix_Paused(-1), 0);
}

TEST_F(SdlMixerOutputTest, VolumeFollowsTheVoice) {
    ASSERT_TRUE(clip);
    output.Play(7, *clip, 0.5f, true);
    int channel = 0;
    while (!Mix_Playing(channel)) ++channel;
    EXPECT_EQ(Mix_Volume(channel, -1), MIX_MAX_VOLUME / 2);
    output.SetVolume(7, 2.0f);  // clamped
    EXPECT_EQ(Mix_Volume(channel, -1), MIX_MAX_VOLUME);
}

TEST_F(SdlMixerOutputTest, SilentClipPlaysNothing) {
    auto silent = AudioClip::MakeSilent("nothing", 1);
    output.Play(1, *silent, 1, true);
    EXPECT_EQ(Mix_Playing(-1), 0);
}
