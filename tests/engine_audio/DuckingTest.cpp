#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "tests/engine_audio/AudioTestFiles.h"

namespace {
const float Ducked = std::pow(10.0f, AudioMixer::DuckDecibels / 20);

// Music on one source, effects and voices on another, as the game plays
// them; the output records the volume each voice was given.
class DuckingTest : public ::testing::Test {
protected:
    DuckingTest() {
        auto recording = std::make_unique<RecordingOutput>();
        output = recording.get();
        mixer.SetOutput(std::move(recording));
        mixer.SetSpeechFolders({"Voices/"});
        music.clip = AudioClip::MakeSilent("BGM/music", 30);
        music.loop = true;
        music.volume = 0.5f;
    }

    // The volume the output plays the voice at now: its start or its last change.
    float VolumeOf(AudioOutput::VoiceId voice) const {
        float volume = -1;
        for (const auto& call : output->calls)
            if (call.voice == voice && (call.what == "play" || call.what == "volume")) volume = call.volume;
        return volume;
    }
    AudioOutput::VoiceId LastStarted() const { return output->Of("play").back().voice; }

    Engine engine;
    AudioMixer& mixer = AudioMixer::Instance();
    RecordingOutput* output = nullptr;
    Scene& scene = engine.ActiveScene();
    AudioSource& music = scene.CreateObject("Music").AddComponent<AudioSource>();
    AudioSource& effects = scene.CreateObject("Effects").AddComponent<AudioSource>();
    std::shared_ptr<AudioClip> word = AudioClip::MakeSilent("Voices/word", 1.0f);
    std::shared_ptr<AudioClip> pop = AudioClip::MakeSilent("sfx_pop", 3.0f);
};
}  // namespace

// The music, already playing, ramps down under a word and back up after it.
TEST_F(DuckingTest, SoundsPlayingStepDownUnderSpeechAndComeBackAfterIt) {
    music.Play();
    const auto song = LastStarted();
    scene.Advance(1);
    EXPECT_FLOAT_EQ(VolumeOf(song), 0.5f);

    const double spokenAt = scene.clock.Time();
    effects.PlayOneShot(word);
    const auto spoken = LastStarted();
    enum class Level { Full, Between, Ducked };
    struct Moment {
        double after;  // seconds after the word started (it lasts 1 s)
        Level level;
    };
    for (Moment moment :
         {Moment{AudioMixer::DuckAttack / 2, Level::Between}, Moment{AudioMixer::DuckAttack + 0.02, Level::Ducked},
          Moment{0.95, Level::Ducked}, Moment{1 + AudioMixer::DuckRelease / 2, Level::Between},
          Moment{1 + AudioMixer::DuckRelease + 0.05, Level::Full}}) {
        scene.Advance(spokenAt + moment.after - scene.clock.Time());
        SCOPED_TRACE(moment.after);
        const float volume = VolumeOf(song);
        if (moment.level == Level::Full) {
            EXPECT_FLOAT_EQ(volume, 0.5f);
        } else if (moment.level == Level::Ducked) {
            EXPECT_NEAR(volume, 0.5f * Ducked, 1e-4f);
        } else {
            EXPECT_GT(volume, 0.5f * Ducked + 1e-3f);
            EXPECT_LT(volume, 0.5f - 1e-3f);
        }
    }
    EXPECT_FLOAT_EQ(VolumeOf(spoken), 1) << "speech itself is never ducked";
}

// A sound that starts with the words or under them starts low: no loud
// first moment over the speech (the fanfare that starts with the praise).
TEST_F(DuckingTest, ASoundStartingUnderSpeechStartsLow) {
    effects.PlayOneShot(pop);
    effects.PlayOneShot(word);
    const auto spoken = LastStarted();
    effects.PlayOneShot(pop);
    EXPECT_FLOAT_EQ(VolumeOf(LastStarted()), Ducked);
    scene.Advance(0.5);
    effects.PlayOneShot(pop, 0.3f);
    EXPECT_FLOAT_EQ(VolumeOf(LastStarted()), 0.3f * Ducked);
    EXPECT_FLOAT_EQ(VolumeOf(spoken), 1);
}

// The words stopped early (a mission left mid-sentence) release the
// ducking from then, and a volume set while ducked stays ducked.
TEST_F(DuckingTest, SpeechStoppedEarlyReleasesAndVolumeChangesKeepTheDucking) {
    music.Play();
    const auto song = LastStarted();
    AudioSource& speaker = scene.CreateObject("Speaker").AddComponent<AudioSource>();
    speaker.PlayOneShot(word);
    scene.Advance(0.3);
    music.volume = 0.8f;
    scene.Advance(0.05);
    EXPECT_NEAR(VolumeOf(song), 0.8f * Ducked, 1e-4f);

    speaker.Stop();
    scene.Advance(AudioMixer::DuckRelease + 0.05);
    EXPECT_FLOAT_EQ(VolumeOf(song), 0.8f);
}

// Without speech folders nothing is speech, and nothing ducks.
TEST_F(DuckingTest, ClipsOutsideTheSpeechFoldersNeverDuck) {
    music.Play();
    const auto song = LastStarted();
    effects.PlayOneShot(AudioClip::MakeSilent("Effects/Voices/word", 1));
    scene.Advance(0.5);
    EXPECT_FLOAT_EQ(VolumeOf(song), 0.5f);
    EXPECT_EQ(output->Of("volume").size(), 0u);
}
