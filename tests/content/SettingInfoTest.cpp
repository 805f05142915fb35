/*
 * Checks how SettingInfo moves choices between the "setting" file and the two sound managers. A
 * save writes one key and applies the choice at once; a load reads the file, falls back to a
 * default and passes a sound choice on to its manager. The tests look at the disk through a
 * SaveFile of their own, so a value that only lives in memory does not pass. The last test holds
 * the folder's lock as another game would and expects saves to be dropped.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include "content/AudioFX_Manager.h"
#include "content/BGM_Manager.h"
#include "content/SettingInfo.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/storage/DataFolderLock.h"
#include "engine/storage/SaveFile.h"
#include "tests/content/ContentTestSetup.h"

namespace {
class SettingInfoTest : public ContentTest {
protected:
    // Bound when the fixture is built. After Restart the test asks Instance() again and uses that
    // reference for the new run.
    SettingInfo& settings = SettingInfo::Instance();
    // What the next run finds on disk.
    SaveFile NextRunFile() const { return SaveFile(dataFolder); }
};
}  // namespace

TEST_F(SettingInfoTest, FirstRunGivesTheDefaultsAndWritesNothing) {
    EXPECT_EQ(settings.Load_LanguageState(), 23);
    EXPECT_TRUE(settings.Load_BGMState());
    EXPECT_TRUE(settings.Load_AudioFXState());
    // Loading must not store the defaults it returns, or a later change of the device's language
    // would no longer be followed.
    EXPECT_FALSE(SettingFileExists());
    EXPECT_FALSE(NextRunFile().FileExists("setting"));
}

TEST_F(SettingInfoTest, UnknownDeviceLanguageIsReturnedAsItsOwnCode) {
    Application::SetLanguageOverride(22);  // Japanese
    EXPECT_EQ(settings.Load_LanguageState(), 22);
}

TEST_F(SettingInfoTest, EachSaveWritesOnlyItsKeyWithItsType) {
    settings.Save_AudioFXState(false);
    SaveFile file = NextRunFile();
    EXPECT_TRUE(file.KeyExists("AudioFXState", "setting"));
    EXPECT_FALSE(file.KeyExists("BGMState", "setting"));
    EXPECT_FALSE(file.KeyExists("LanguageState", "setting"));
    // LoadBool gives an optional, so a missing key would not equal false; this checks the key and
    // its type together.
    EXPECT_EQ(file.LoadBool("AudioFXState", "setting"), false);
    EXPECT_TRUE(settings.Load_BGMState());
    EXPECT_EQ(settings.Load_LanguageState(), 23);
    EXPECT_FALSE(NextRunFile().KeyExists("BGMState", "setting"));

    settings.Save_LanguageState(99);  // a code the game does not know comes back unchanged
    EXPECT_EQ(NextRunFile().LoadInt("LanguageState", "setting"), 99);
    EXPECT_EQ(settings.Load_LanguageState(), 99);
}

TEST_F(SettingInfoTest, ChoicesSurviveARestart) {
    settings.Save_BGMState(false);
    settings.Save_AudioFXState(false);
    settings.Save_LanguageState(20);
    Restart();
    SettingInfo& next = SettingInfo::Instance();
    auto clip = AudioClip::MakeSilent("music", 10);
    BGM_Manager& music = *BGM_Manager::Instance();
    // The test has not loaded any setting in this run yet, so the stored off must already hold
    // when Play is called.
    music.Play(clip, 0.5f);  // the lobby music at start-up
    EXPECT_FALSE(music.IsOn());
    EXPECT_FALSE(music.Audio().IsPlaying());
    EXPECT_FALSE(next.Load_BGMState());
    EXPECT_FALSE(music.Audio().IsPlaying());
    EXPECT_FALSE(AudioFX_Manager::Instance()->IsOn());
    EXPECT_EQ(next.Load_LanguageState(), 20);
}

TEST_F(SettingInfoTest, SoundChoicesGoToTheirManagers) {
    BGM_Manager& music = *BGM_Manager::Instance();
    AudioFX_Manager& effects = *AudioFX_Manager::Instance();
    auto clip = AudioClip::MakeSilent("music", 10);
    music.Play(clip, 0.5f);
    ASSERT_TRUE(music.Audio().IsPlaying());

    settings.Save_BGMState(false);
    EXPECT_FALSE(music.IsOn());
    EXPECT_FALSE(music.Audio().IsPlaying());
    // The clip stays installed while the music is off, which lets it start again later without
    // another Play.
    EXPECT_EQ(music.Audio().clip, clip);

    settings.Save_AudioFXState(false);
    EXPECT_FALSE(effects.IsOn());
    // Written past `settings`, so the load below can only get true from the file, and must hand it
    // to the manager.
    SaveFile(dataFolder).Save("AudioFXState", true, "setting");
    EXPECT_TRUE(settings.Load_AudioFXState());
    EXPECT_TRUE(effects.IsOn());
}

TEST_F(SettingInfoTest, LoadingMusicOnStartsAnInstalledClipThatIsNotPlaying) {
    BGM_Manager& music = *BGM_Manager::Instance();
    settings.Save_BGMState(false);
    auto clip = AudioClip::MakeSilent("music", 10);
    // With the music off, Play installs the clip but does not start it.
    music.Play(clip, 0.5f);
    ASSERT_FALSE(music.Audio().IsPlaying());
    SaveFile(dataFolder).Save("BGMState", true, "setting");
    EXPECT_TRUE(settings.Load_BGMState());
    EXPECT_TRUE(music.Audio().IsPlaying());
}

TEST_F(SettingInfoTest, ASecondGameOnTheSameFolderPlaysOnWithoutSaving) {
    // Another game holds the folder.
    const int other = ::open((dataFolder / DataFolderLock::fileName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(other, 0);
    // A flock lock belongs to the open file description, so this second open conflicts with the
    // game's even inside one process. LOCK_NB makes a taken lock fail here instead of hanging the
    // test.
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    Log::Clear();
    settings.Save_BGMState(false);
    settings.Save_AudioFXState(false);
    settings.Save_SpokenPromptState(false);
    settings.Save_PracticeState(true);
    EXPECT_FALSE(SettingFileExists());
    int told = 0;
    // A line counts when it begins with the text; the four refused saves must add up to one such
    // line.
    for (const auto& line : Log::Lines()) told += line.text.find("Another game is using the data folder") == 0;
    EXPECT_EQ(told, 1) << "said once";
    ::close(other);
}
