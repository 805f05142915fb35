/*
 * Checks the effects and music managers by what they leave behind: events in the mixer's log and
 * the state of their audio sources. A test sets the on/off choice, either in the save file before
 * a manager is first used or through SettingInfo while it is live, then calls the manager and
 * compares log entries. Time passes through scene->Advance, so clip lengths and logged times can
 * be checked against exact numbers. The effects half deals with overlapping sounds and the music
 * half with one installed clip that outlives switching off.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/AudioFX_Manager.h"
#include "content/BGM_Manager.h"
#include "content/SettingInfo.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/storage/SaveFile.h"
#include "tests/content/ContentTestSetup.h"

namespace {
using Event = AudioLog::Event;

class AudioManagersTest : public ContentTest {
protected:
    // The lengths are chosen against the Advance steps below. The 2 s voice outlasts a step of 1 s
    // but not one of 2.5 s, and the 30 s music outlasts steps of 2 and 3 s, so music found silent
    // was stopped by a call and did not simply end.
    std::shared_ptr<AudioClip> voice = AudioClip::MakeSilent("voice", 2);
    std::shared_ptr<AudioClip> other = AudioClip::MakeSilent("other", 2);
    std::shared_ptr<AudioClip> music = AudioClip::MakeSilent("music", 30);

    // A choice stored by an earlier run.
    void Stored(const char* key, bool value) { SaveFile(dataFolder).Save(key, value, "setting"); }

    // Keeps the log's order, so index 0 is the oldest event of that kind. The entries are copies
    // taken now; call again to see later events. Check the size before indexing, as the tests do
    // with ASSERT_EQ.
    static std::vector<AudioLog::Entry> Logged(Event event) {
        std::vector<AudioLog::Entry> found;
        for (const auto& entry : AudioMixer::Instance().log.Entries())
            if (entry.event == event) found.push_back(entry);
        return found;
    }
    // Counts events of every kind, so 0 also rules out a stray Stop.
    static std::size_t LogSize() { return AudioMixer::Instance().log.Entries().size(); }

    // Null until the effects manager has had something to play, because its AudioSource is made
    // late. Tests that dereference it must play a sound first.
    static AudioSource* EffectsSource() { return AudioFX_Manager::Instance()->Owner().GetComponent<AudioSource>(); }
    static std::size_t SoundingEffects() {
        AudioSource* source = EffectsSource();
        // No source yet counts as nothing sounding.
        return source ? AudioMixer::Instance().SoundingVoices(*source) : 0;
    }
};
}  // namespace

TEST_F(AudioManagersTest, EffectsOffFromTheStartPlayNothingButVoicesStillTellTheirLength) {
    // Must come before the manager is used: the stored switch is read once, and a later write to
    // the file is not noticed.
    Stored("AudioFXState", false);
    AudioFX_Manager& effects = *AudioFX_Manager::Instance();
    effects.PlayButton_FX();
    effects.PlayOneShot(voice, 1);
    effects.Play(voice);
    effects.PlayLoop(voice);
    float length = effects.PlayVoice("Audio_FX/sfx_click");
    EXPECT_GT(length, 0.0f);
    effects.AudioStop();  // the end of a mission
    EXPECT_EQ(LogSize(), 0u);
    // Not even the component was made, so with the switch off none of these calls gets as far as
    // creating a source.
    EXPECT_EQ(EffectsSource(), nullptr);
}

TEST_F(AudioManagersTest, EffectsSwitchedOffLetTheVoiceFinishAndRefuseTheNextClick) {
    AudioFX_Manager& effects = *AudioFX_Manager::Instance();
    EXPECT_EQ(effects.PlayVoice("Audio_FX/sfx_click"), Resources::Load<AudioClip>("Audio_FX/sfx_click")->length);
    effects.PlayOneShot(voice, 0.3f);
    // PlayVoice is logged as a one-shot just like PlayOneShot: entry 0 is the click, entry 1 the 2
    // s voice.
    ASSERT_EQ(Logged(Event::OneShot).size(), 2u);
    EXPECT_EQ(Logged(Event::OneShot)[0].clip, "Audio_FX/sfx_click");
    EXPECT_FLOAT_EQ(Logged(Event::OneShot)[1].volume, 0.3f);

    // Saving through SettingInfo reaches the live manager; the test never calls SetIsOn itself,
    // yet the click below is refused.
    SettingInfo::Instance().Save_AudioFXState(false);
    // Both one-shots began at time 0. One second later a count of 1 means the click has run out
    // and the voice has 1 s left.
    scene->Advance(1);
    EXPECT_EQ(SoundingEffects(), 1u);  // the 2 s voice is still sounding
    effects.PlayButton_FX();
    EXPECT_EQ(Logged(Event::OneShot).size(), 2u);
    EXPECT_TRUE(Logged(Event::Stop).empty());
}

TEST_F(AudioManagersTest, EffectsPlayDoesNotRestartAPlayingClipButPlayLoopDoes) {
    AudioFX_Manager& effects = *AudioFX_Manager::Instance();
    effects.Play(voice);
    effects.Play(voice);
    EXPECT_EQ(Logged(Event::Play).size(), 1u);
    EXPECT_FALSE(EffectsSource()->loop);

    effects.PlayLoop(voice);
    effects.PlayLoop(voice);
    // One entry from Play plus one from each PlayLoop: 1 + 2 = 3, although the clip was the same
    // each time.
    EXPECT_EQ(Logged(Event::Play).size(), 3u);
    EXPECT_TRUE(EffectsSource()->loop);

    // 2.5 s is past the clip's 2 s, so without the loop it would have ended by now.
    scene->Advance(2.5);  // looping, so still installed and playing: Play leaves it alone
    effects.Play(voice);
    EXPECT_EQ(Logged(Event::Play).size(), 3u);
}

TEST_F(AudioManagersTest, EffectsStopOnlyStopsTheInstalledClipAndAudioStopSilencesAll) {
    AudioFX_Manager& effects = *AudioFX_Manager::Instance();
    effects.AudioStop();  // nothing made yet: nothing to do
    EXPECT_EQ(EffectsSource(), nullptr);
    EXPECT_EQ(LogSize(), 0u);

    effects.Play(voice);
    // Stop compares its argument with the installed clip, and a different clip leaves the source
    // playing.
    effects.Stop(other);
    EXPECT_TRUE(EffectsSource()->IsPlaying());
    effects.Stop(voice);
    EXPECT_FALSE(EffectsSource()->IsPlaying());

    effects.Play(voice);
    effects.PlayOneShot(other, 1);
    effects.PlayOneShot(other, 1);
    // The played clip and two one-shots of the same other clip: one-shots overlap, they replace
    // neither each other nor the installed clip.
    EXPECT_EQ(SoundingEffects(), 3u);
    effects.AudioStop();
    EXPECT_EQ(SoundingEffects(), 0u);
}

TEST_F(AudioManagersTest, VoiceOfAPathWithoutAClipIsSilentAndZeroLong) {
    AudioFX_Manager& effects = *AudioFX_Manager::Instance();
    EXPECT_EQ(effects.PlayVoice("Audio_FX/Voices/English/NoSuchVoice"), 0.0f);
    effects.PlayOneShot(nullptr, 1);
    EXPECT_EQ(LogSize(), 0u);
}

TEST_F(AudioManagersTest, EffectsSwitchIsReadOnceAndSettingItStoresNothing) {
    Stored("AudioFXState", false);
    AudioFX_Manager& effects = *AudioFX_Manager::Instance();
    EXPECT_FALSE(effects.IsOn());
    Stored("AudioFXState", true);
    EXPECT_FALSE(effects.IsOn());
    effects.SetIsOn(true);
    EXPECT_TRUE(effects.IsOn());
    EXPECT_EQ(SaveFile(dataFolder).LoadBool("AudioFXState", "setting"), true);
    // The file now holds the opposite of what SetIsOn is given. If SetIsOn wrote to it, the value
    // would turn true; the earlier check could not show this, since both values were true there.
    Stored("AudioFXState", false);
    effects.SetIsOn(true);
    EXPECT_EQ(SaveFile(dataFolder).LoadBool("AudioFXState", "setting"), false);
}

TEST_F(AudioManagersTest, SourcesAreSetUpWhenMade) {
    BGM_Manager& bgm = *BGM_Manager::Instance();
    EXPECT_TRUE(bgm.Audio().loop);
    EXPECT_FALSE(bgm.Audio().playOnAwake);
    EXPECT_FLOAT_EQ(bgm.Audio().volume, 1);
    EXPECT_FALSE(bgm.Audio().IsPlaying());
    // The music source can be inspected right away, but the effects source exists only after a
    // first sound, hence this click.
    AudioFX_Manager::Instance()->PlayButton_FX();
    ASSERT_NE(EffectsSource(), nullptr);
    EXPECT_FALSE(EffectsSource()->loop);
    EXPECT_FLOAT_EQ(EffectsSource()->volume, 1);
}

// Music off, a screen asks for its music at its volume (the lobby 0.5, the
// launcher 0.75): switched on, it plays at that volume, never louder.
TEST_F(AudioManagersTest, MusicOffInstallsTheClipAndSwitchingOnPlaysItAtTheVolumeAskedFor) {
    for (float asked : {0.5f, 0.75f}) {
        SCOPED_TRACE(asked);
        SettingInfo::Instance().Save_BGMState(false);
        BGM_Manager& bgm = *BGM_Manager::Instance();
        // Both passes share one manager, so the second would find the music still installed, and
        // Play of an installed clip ignores the new volume. Stop uninstalls it, and clearing the
        // log lets each pass expect exactly one Play.
        bgm.Stop();
        AudioMixer::Instance().log.Clear();
        bgm.Play(music, asked);
        EXPECT_TRUE(Logged(Event::Play).empty());
        EXPECT_EQ(bgm.Audio().clip, music);

        SettingInfo::Instance().Save_BGMState(true);
        ASSERT_EQ(Logged(Event::Play).size(), 1u);
        EXPECT_EQ(Logged(Event::Play)[0].clip, "music");
        EXPECT_FLOAT_EQ(Logged(Event::Play)[0].volume, asked);
        EXPECT_TRUE(bgm.Audio().IsPlaying());
    }
}

TEST_F(AudioManagersTest, MusicPlayOfTheInstalledClipChangesNothing) {
    BGM_Manager& bgm = *BGM_Manager::Instance();
    bgm.Play(music, 0.75f);
    bgm.Play(music, 0.5f);
    ASSERT_EQ(Logged(Event::Play).size(), 1u);
    EXPECT_FLOAT_EQ(Logged(Event::Play)[0].volume, 0.75f);
    EXPECT_FLOAT_EQ(bgm.Audio().volume, 0.75f);

    // Stops the source directly, which leaves the clip installed, unlike bgm.Stop(), which also
    // removes it.
    bgm.Audio().Stop();  // installed but not playing: still nothing
    bgm.Play(music);
    EXPECT_FALSE(bgm.Audio().IsPlaying());
}

TEST_F(AudioManagersTest, MusicStopUninstallsSoTheSameClipPlaysAgainFromItsStart) {
    BGM_Manager& bgm = *BGM_Manager::Instance();
    bgm.Play(music, 0.5f);
    scene->Advance(3);
    bgm.Stop();
    EXPECT_EQ(bgm.Audio().clip, nullptr);
    EXPECT_FALSE(bgm.Audio().IsPlaying());
    bgm.Play(music, 0.5f);
    auto plays = Logged(Event::Play);
    ASSERT_EQ(plays.size(), 2u);
    // The restart is logged at the 3 s already advanced.
    EXPECT_NEAR(plays[1].time, 3.0, 1e-6);
    EXPECT_TRUE(bgm.Audio().IsPlaying());
}

TEST_F(AudioManagersTest, MusicChangeStopsTheOldClipAndPlaysTheNewAtItsVolume) {
    BGM_Manager& bgm = *BGM_Manager::Instance();
    auto lobby = AudioClip::MakeSilent("lobby", 30);
    bgm.Play(lobby, 0.5f);
    bgm.Play(music, 0.75f);
    auto plays = Logged(Event::Play);
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_EQ(plays[1].clip, "music");
    EXPECT_FLOAT_EQ(plays[1].volume, 0.75f);
    EXPECT_EQ(bgm.Audio().clip, music);
    bgm.SetVolume(0.2f);
    EXPECT_FLOAT_EQ(bgm.Audio().volume, 0.2f);
}

TEST_F(AudioManagersTest, MusicSwitchedOffStopsAtOnceAndOnRestartsTheInstalledClip) {
    BGM_Manager& bgm = *BGM_Manager::Instance();
    bgm.Play(music, 0.5f);
    scene->Advance(2);
    SettingInfo::Instance().Save_BGMState(false);
    EXPECT_FALSE(bgm.Audio().IsPlaying());
    // Switching off keeps the clip, where Stop would drop it; that is what lets switching on start
    // it again.
    EXPECT_EQ(bgm.Audio().clip, music);
    SettingInfo::Instance().Save_BGMState(true);
    EXPECT_TRUE(bgm.Audio().IsPlaying());
    auto plays = Logged(Event::Play);
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_NEAR(plays[1].time, 2.0, 1e-6);
    bgm.SetIsOn(true);  // already playing: not restarted
    EXPECT_EQ(Logged(Event::Play).size(), 2u);
}
