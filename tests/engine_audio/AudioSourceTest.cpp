/*
 * Drives audio sources through the scene's clock and checks three views of the result: the
 * source's own state, the mixer's event log and the calls that reach a recording output. A source
 * asks the mixer to play, the mixer logs the event and passes a numbered voice to the output, and
 * Advance moves time so that voices end, start late or change volume. The clips are silent ones
 * with a set length, so no files or devices are needed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "tests/engine_audio/AudioTestFiles.h"

namespace {
using Event = AudioLog::Event;

// Each test is a run of its own, with an engine whose mixer plays into a
// recording output.
class AudioSourceTest : public ::testing::Test {
protected:
    // The mixer takes ownership of the output. The raw pointer kept here is good only until
    // another SetOutput replaces it, as the last test does.
    AudioSourceTest() {
        auto recording = std::make_unique<RecordingOutput>();
        output = recording.get();
        mixer.SetOutput(std::move(recording));
    }

    // Puts the source under a new parent called "Sound", which is why the log names it
    // "Sound/Speaker".
    AudioSource& AddSource(const std::string& name) {
        return scene.CreateObject(name, &scene.CreateObject("Sound")).AddComponent<AudioSource>();
    }
    // Copies the matching entries in log order, so a result does not grow with later events and
    // must be asked for again.
    std::vector<AudioLog::Entry> Logged(Event event) const {
        std::vector<AudioLog::Entry> found;
        for (const auto& entry : mixer.log.Entries())
            if (entry.event == event) found.push_back(entry);
        return found;
    }

    // The order of these members matters: the scene comes from the engine, and AddSource needs the
    // scene to make the source.
    Engine engine;
    AudioMixer& mixer = AudioMixer::Instance();
    RecordingOutput* output = nullptr;
    Scene& scene = engine.ActiveScene();
    AudioSource& source = AddSource("Speaker");
    std::shared_ptr<AudioClip> voice = AudioClip::MakeSilent("Audio_FX/Voices/hello", 1.5f);
    std::shared_ptr<AudioClip> click = AudioClip::MakeSilent("Audio_FX/sfx_click", 0.2f);
};
}  // namespace

// The clip lasts 1.5 s, and the steps stop on either side of that: 1.49 is still playing, 1.51 is
// not.
TEST_F(AudioSourceTest, IsPlayingEndsAtTheClipLengthAndPlayRestarts) {
    source.clip = voice;
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    scene.Advance(1.49);
    EXPECT_TRUE(source.IsPlaying());
    scene.Advance(0.02);
    EXPECT_FALSE(source.IsPlaying());

    source.Play();
    scene.Advance(1.0);
    source.Play();  // from the start again: 1.5 s more
    // 2.4 s after the second Play but only 1.4 s after the restart. Had the restart been ignored,
    // the clip would have ended at 1.5 s.
    scene.Advance(1.4);
    EXPECT_TRUE(source.IsPlaying());
    scene.Advance(0.11);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(Logged(Event::Play).size(), 3u);
}

TEST_F(AudioSourceTest, ClipEndsInTheFrameThatReachesItsLength) {
    source.clip = AudioClip::MakeSilent("one_second", 1.0f);
    source.Play();
    // The rounded steps may add up to slightly less than 1.0, and the clip must still end in this
    // frame and not in the one after.
    scene.Advance(1.0);  // sixty rounded fixed steps
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, LoopPlaysUntilStopped) {
    source.clip = voice;
    source.loop = true;
    source.Play();
    scene.Advance(30);
    EXPECT_TRUE(source.IsPlaying());
    // Thirty seconds are twenty rounds of the clip, yet the output gets a single play call with
    // the loop flag: repeating is the output's work.
    ASSERT_EQ(output->Of("play").size(), 1u);
    EXPECT_TRUE(output->Of("play")[0].loop);
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(output->Of("stop").size(), 1u);
}

// One-shots are voices beside the source's own clip. They neither replace the clip nor make
// IsPlaying() true, so only SoundingVoices shows them.
TEST_F(AudioSourceTest, OneShotsOverlapAndLeaveClipAndIsPlayingAlone) {
    source.clip = voice;
    source.PlayOneShot(click, 1);
    scene.Advance(0.1);
    source.PlayOneShot(click, 0.3f);
    EXPECT_EQ(source.clip, voice);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(mixer.SoundingVoices(source), 2u);

    auto shots = Logged(Event::OneShot);
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_EQ(shots[0].source, "Sound/Speaker");
    EXPECT_EQ(shots[0].clip, "Audio_FX/sfx_click");
    EXPECT_NEAR(shots[1].time, 0.1, 1e-9);
    EXPECT_FLOAT_EQ(shots[1].volume, 0.3f);

    // The time is now 0.21 s. The first click ran from 0 to 0.2, the second runs from 0.1 to 0.3.
    scene.Advance(0.11);  // the first has ended, the second sounds on
    EXPECT_EQ(mixer.SoundingVoices(source), 1u);
    // A null clip is ignored and leaves no log entry.
    source.PlayOneShot(nullptr, 1);
    EXPECT_EQ(Logged(Event::OneShot).size(), 2u);
}

TEST_F(AudioSourceTest, StopSilencesOwnOneShotsOnly) {
    AudioSource& other = AddSource("Other");
    source.clip = voice;
    source.Play();
    source.PlayOneShot(click, 1);
    other.PlayOneShot(click, 1);
    // In order of starting: the source's clip, its one-shot, then the other source's one-shot,
    // which must survive.
    auto plays = output->Of("play");
    ASSERT_EQ(plays.size(), 3u);

    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(mixer.SoundingVoices(source), 0u);
    EXPECT_EQ(mixer.SoundingVoices(other), 1u);
    std::vector<AudioOutput::VoiceId> stopped;
    for (const auto& call : output->Of("stop")) stopped.push_back(call.voice);
    // Compares the order as well: the voices are stopped in the order they started.
    EXPECT_EQ(stopped, (std::vector<AudioOutput::VoiceId>{plays[0].voice, plays[1].voice}));

    auto stops = Logged(Event::Stop);
    // Two voices were stopped but only one entry is logged, for the clip and not for the one-shot.
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(stops[0].source, "Sound/Speaker");
    EXPECT_EQ(stops[0].clip, "Audio_FX/Voices/hello");
}

// The delayed clip is due at 0.05 + 2.0 = 2.05 s and ends at 3.55 s. The steps below reach 2.04,
// 2.06, 3.53 and 3.55, just before and after or at each of those moments.
TEST_F(AudioSourceTest, PlayDelayedIsPlayingAtOnceAndSoundsAfterTheDelay) {
    AudioSource& other = AddSource("Other");
    other.clip = click;
    other.Play();
    source.clip = click;
    source.Play();
    scene.Advance(0.05);
    source.clip = voice;
    source.PlayDelayed(2.0f);  // ends the click now
    EXPECT_TRUE(source.IsPlaying());
    // The source counts as playing during the delay although none of its voices sounds yet.
    EXPECT_EQ(mixer.SoundingVoices(source), 0u);
    EXPECT_EQ(mixer.SoundingVoices(other), 1u);

    auto delayed = Logged(Event::PlayDelayed);
    ASSERT_EQ(delayed.size(), 1u);
    EXPECT_NEAR(delayed[0].time, 0.05, 1e-9);
    EXPECT_FLOAT_EQ(delayed[0].delay, 2.0f);
    EXPECT_EQ(delayed[0].clip, "Audio_FX/Voices/hello");

    scene.Advance(1.99);
    EXPECT_EQ(output->Of("play").size(), 2u);  // only the two clicks so far
    EXPECT_EQ(Logged(Event::Play).size(), 2u);
    scene.Advance(0.02);
    auto plays = Logged(Event::Play);
    ASSERT_EQ(plays.size(), 3u);
    EXPECT_NEAR(plays[2].time, 2.05, 1e-9);  // its due time, not the frame's
    EXPECT_EQ(plays[2].clip, "Audio_FX/Voices/hello");
    scene.Advance(1.47);
    EXPECT_TRUE(source.IsPlaying());
    scene.Advance(0.02);
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, StopDuringTheDelayCancelsTheStart) {
    source.clip = voice;
    source.PlayDelayed(1.0f);
    scene.Advance(0.5);
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    // Goes on to 2.5 s, well past the due time of 1.0 s, to show that the start was dropped and
    // not just put off.
    scene.Advance(2.0);
    EXPECT_TRUE(Logged(Event::Play).empty());
    EXPECT_TRUE(output->Of("play").empty());
}

TEST_F(AudioSourceTest, VolumeChangeAppliesLiveAndIsLogged) {
    source.clip = voice;
    source.loop = true;
    source.volume = 0.8f;
    source.Play();
    source.PlayOneShot(click, 0.5f);
    EXPECT_FLOAT_EQ(output->Of("play")[0].volume, 0.8f);
    EXPECT_FLOAT_EQ(output->Of("play")[1].volume, 0.4f);
    scene.Advance(0.1);
    EXPECT_TRUE(Logged(Event::Volume).empty());  // the play carried the volume

    source.volume = 0.5f;
    // One frame is enough for the new volume to reach the output.
    scene.Advance(Clock::DefaultStep);
    auto volumes = Logged(Event::Volume);
    ASSERT_EQ(volumes.size(), 1u);
    EXPECT_FLOAT_EQ(volumes[0].volume, 0.5f);
    EXPECT_EQ(volumes[0].clip, "Audio_FX/Voices/hello");
    auto changes = output->Of("volume");
    // The output hears of both voices, while the log holds one entry, for the source's clip.
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_FLOAT_EQ(changes[0].volume, 0.5f);
    EXPECT_FLOAT_EQ(changes[1].volume, 0.25f);
}

TEST_F(AudioSourceTest, InactiveSourcePlaysNothingAndDisablingStops) {
    source.clip = voice;
    source.loop = true;
    source.Play();
    // Switching the object off works like Stop() and is logged as one. Play and PlayOneShot are
    // then dropped without reaching the output, so its count of plays stays at 1.
    source.Owner().SetActive(false);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(Logged(Event::Stop).size(), 1u);
    source.Play();
    source.PlayOneShot(click, 1);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(output->Of("play").size(), 1u);
}

TEST_F(AudioSourceTest, PlayOnAwakePlaysWhenEnabled) {
    GameObject& object = scene.CreateObject("Music");
    // Clip and flag are set inside Build, and the source is already playing when it returns, with
    // no frame in between.
    scene.Build([&] {
        auto& music = object.AddComponent<AudioSource>();
        music.clip = voice;
        music.playOnAwake = true;
    });
    EXPECT_TRUE(object.GetComponent<AudioSource>()->IsPlaying());
    ASSERT_EQ(Logged(Event::Play).size(), 1u);
    EXPECT_EQ(Logged(Event::Play)[0].source, "Music");
}

TEST_F(AudioSourceTest, DestroyedSourceFallsSilentWithoutLogging) {
    source.clip = voice;
    source.loop = true;
    source.Play();
    source.PlayOneShot(click, 1);
    {
        Scene other;  // its objects go with it, without a frame's end
        auto& gone = other.CreateObject("Gone").AddComponent<AudioSource>();
        gone.PlayOneShot(click, 1);
    }
    // The only stop is for the voice of the destroyed source. The looping source plays on, and the
    // log gets no Stop entry.
    EXPECT_EQ(output->Of("stop").size(), 1u);
    EXPECT_EQ(Logged(Event::Stop).size(), 0u);
}

// The keys come in alphabetical order, and "delay" appears only for a delayed play. That entry
// carries the time of the call, 0.0, and not the time the sound is due.
TEST_F(AudioSourceTest, LogReadsAsJsonLines) {
    source.PlayOneShot(click, 0.3f);
    source.clip = voice;
    source.PlayDelayed(0.5f);
    EXPECT_EQ(mixer.log.ToJsonLines(),
              "{\"clip\":\"Audio_FX/sfx_click\",\"event\":\"oneShot\",\"source\":\"Sound/Speaker\","
              "\"time\":0.0,\"volume\":0.3}\n"
              "{\"clip\":\"Audio_FX/Voices/hello\",\"delay\":0.5,\"event\":\"playDelayed\","
              "\"source\":\"Sound/Speaker\",\"time\":0.0,\"volume\":1.0}\n");
}

TEST_F(AudioSourceTest, PauseAllReachesTheOutput) {
    mixer.PauseAll(true);
    EXPECT_TRUE(mixer.IsPaused());
    mixer.PauseAll(false);
    EXPECT_FALSE(mixer.IsPaused());
    // Taking the constructor's call into account, the two calls made here are at 1 and 2.
    ASSERT_EQ(output->calls.size(), 3u);  // the new output learns the state first
    EXPECT_EQ(output->calls[1].what, "pause");
    EXPECT_EQ(output->calls[2].what, "resume");
}

// The page's sound arrives with the first touch, after the lobby's music
// began: that loop must be heard from then on, at its current volume; clips
// with an end are not started late.
TEST_F(AudioSourceTest, AnOutputArrivingLateStartsTheLoopsStillSounding) {
    source.clip = voice;
    source.loop = true;
    source.Play();
    source.volume = 0.5f;
    AudioSource& speech = AddSource("Speech");
    speech.clip = voice;
    speech.Play();
    speech.PlayOneShot(click);
    // The 0.2 s click and the 1.5 s speech are both still sounding at 0.1 s, so they are left out
    // below because they do not loop and not because they are over.
    scene.Advance(0.1);
    const auto music = output->Of("play")[0].voice;

    auto late = std::make_unique<RecordingOutput>();
    RecordingOutput* arrived = late.get();
    mixer.SetOutput(std::move(late));
    auto plays = arrived->Of("play");
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_TRUE(plays[0].loop);
    EXPECT_FLOAT_EQ(plays[0].volume, 0.5f);
    // The voice keeps its number on the new output, so the same number refers to the music on
    // both.
    EXPECT_EQ(plays[0].voice, music);
}
