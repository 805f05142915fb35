#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdlib>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SdlMixerOutput.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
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

// Music streams from its file on the music stream and is never decoded
// whole; it follows its volume, the pause and its stop like any voice.
TEST_F(SdlMixerOutputTest, ALongClipStreamsInsteadOfBeingDecoded) {
    WriteWav(resources.folder / "music.wav", 44100, 2, 44100 * 12);
    auto music = Resources::Load<AudioClip>("music");
    ASSERT_TRUE(music && clip);
    EXPECT_TRUE(music->Streams());
    EXPECT_FALSE(clip->Streams());
    output.Play(5, *music, 0.5f, true);
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    EXPECT_EQ(Mix_Playing(-1), 0);
    EXPECT_FALSE(music->IsDecoded());
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 2);
    output.SetVolume(5, 1);
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME);

    while (SDL_GetTicks() == 0) SDL_Delay(1);  // as for the channels' pause
    output.PauseAll(true);
    EXPECT_EQ(Mix_PausedMusic(), 1);
    output.PauseAll(false);
    EXPECT_EQ(Mix_PausedMusic(), 0);
    output.Stop(4);  // another voice: the music plays on
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    output.Stop(5);
    EXPECT_EQ(Mix_PlayingMusic(), 0);
}

TEST_F(SdlMixerOutputTest, SilentClipPlaysNothing) {
    auto silent = AudioClip::MakeSilent("nothing", 1);
    output.Play(1, *silent, 1, true);
    EXPECT_EQ(Mix_Playing(-1), 0);
}

// Decoded sound is the bulk of a window run's memory after a few missions:
// a clip quiet for a while leaves it, one still sounding (a loop) stays,
// and a released clip plays again when asked.
TEST(SdlMixerOutputMemoryTest, AQuietSoundLeavesMemoryAndComesBackWhenPlayedAgain) {
    DummySystemDevice dummy;
    Engine engine;
    TempResources resources;
    WriteWav(resources.folder / "tone.wav", 44100, 2, 4410);
    WriteWav(resources.folder / "music.wav", 44100, 2, 44100);
    WriteWav(resources.folder / "click.wav", 44100, 2, 441);
    AudioMixer::Instance().SetOutput(std::make_unique<SdlMixerOutput>());
    Scene& scene = engine.ActiveScene();
    AudioSource& speaker = scene.CreateObject("Speaker").AddComponent<AudioSource>();
    AudioSource& music = scene.CreateObject("Music").AddComponent<AudioSource>();
    auto tone = Resources::Load<AudioClip>("tone"), click = Resources::Load<AudioClip>("click");
    ASSERT_TRUE(tone && click);
    music.clip = Resources::Load<AudioClip>("music");
    ASSERT_TRUE(music.clip);
    music.loop = true;
    music.Play();
    speaker.PlayOneShot(tone);
    EXPECT_TRUE(tone->IsDecoded());
    EXPECT_TRUE(music.clip->IsDecoded());

    scene.Advance(AudioMixer::QuietSeconds / 2);
    speaker.PlayOneShot(click);
    EXPECT_TRUE(tone->IsDecoded()) << "quiet only briefly";
    scene.Advance(AudioMixer::QuietSeconds);
    speaker.PlayOneShot(click);
    EXPECT_FALSE(tone->IsDecoded()) << "quiet for longer than QuietSeconds";
    EXPECT_TRUE(music.clip->IsDecoded()) << "the loop still sounds";

    music.Stop();
    scene.Advance(AudioMixer::QuietSeconds + 1);
    speaker.PlayOneShot(tone);
    EXPECT_FALSE(music.clip->IsDecoded());
    EXPECT_TRUE(tone->IsDecoded()) << "decoded again to play";
    EXPECT_GE(Mix_Playing(-1), 1);
}
