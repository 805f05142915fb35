/*
 * Checks which clip path a spoken line leads to and what is then heard. The fixture moves the
 * resource root to a folder of the test's own, each test puts in the clips it needs, and the
 * one-shot entries of the audio mixer's log tell what was played. The language has to be set
 * before speaking, because it picks the voice folder: Korean for 23, English for the other
 * languages tried here. Check lines for "Right" and "Wrong" draw a random variant, while success
 * lines take their number from the ending bubble in the scene.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "content/AudioFX_Manager.h"
#include "content/LocalizationManager.h"
#include "content/Narration_Manager.h"
#include "content/PraiseLineSource.h"
#include "content/SettingInfo.h"
#include "engine/audio/AudioMixer.h"
#include "engine/time/Random.h"
#include "tests/content/ContentTestSetup.h"

namespace {
// Lets a test choose the praise line. The index is asked for each time a success line is spoken,
// so it can be changed between two calls.
class FakeEndingBubble : public Component, public PraiseLineSource {
public:
    int index = 0;
    void ShowSpeechBubble() override {}
    int PraiseIndex() const override { return index; }
};

// Only the clips a test provides exist, so a voice is heard only when its
// path is exactly the one expected.
class Narration_ManagerTest : public ContentTest {
protected:
    std::filesystem::path voices;
    // Instance() returns a pointer here, and it is dereferenced while the fixture is constructed,
    // so it must not be null by then.
    Narration_Manager& narration = *Narration_Manager::Instance();

    void SetUp() override {
        ContentTest::SetUp();
        voices = dataFolder / "resources";
        Resources::SetRoot(voices);
    }

    // Takes the path as the game names it, without the extension. Each clip is a copy of the same
    // click, since only the path matters, and overwriting lets a test provide one path twice.
    void Provide(const std::string& path) {
        std::filesystem::path file = voices / (path + ".ogg");
        std::filesystem::create_directories(file.parent_path());
        std::filesystem::copy_file(SourceResources() / "Audio_FX/sfx_click.ogg", file,
                                   std::filesystem::copy_options::overwrite_existing);
    }

    // Gives the clips in the order of the log, with repeats: a clip played twice is listed twice.
    // Other kinds of log entries are left out.
    static std::vector<std::string> Heard() {
        std::vector<std::string> clips;
        for (const auto& entry : AudioMixer::Instance().log.Entries())
            if (entry.event == AudioLog::Event::OneShot) clips.push_back(entry.clip);
        return clips;
    }
};

// The path serves twice: as the only clip provided and as the one that must be heard.
struct PathCase {
    const char* name;
    DeviceLanguage language;
    std::function<void(Narration_Manager&)> speak;
    std::string path;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PathCase. Without it a failure would print the raw bytes of the case.
void PrintTo(const PathCase& c, std::ostream* os) { *os << c.name; }

// Uses WithParamInterface because the fixture already derives from testing::Test; TestWithParam
// would bring in a second Test base.
class NarrationPaths : public Narration_ManagerTest, public ::testing::WithParamInterface<PathCase> {};
}  // namespace

TEST_P(NarrationPaths, BuildsThePathOfTheLine) {
    const PathCase& c = GetParam();
    Provide(c.path);
    LocalizationManager::Instance().SetCurLanguage(c.language);
    c.speak(narration);
    // Compares the whole list, so a wrong path, which finds no clip, fails as an empty list, and a
    // line spoken twice fails too.
    EXPECT_EQ(Heard(), std::vector<std::string>{c.path});
}

// The letter keeps its case, so "Q" ends in DALU_Q. The last case is "right" in lower case, which
// is not the "Right" with random variants and so gets the fixed number 0. Names must be unique and
// made of letters and digits, as GoogleTest builds the test names from them.
INSTANTIATE_TEST_SUITE_P(
    Lines, NarrationPaths,
    ::testing::Values(PathCase{"LetterInEnglish", 10,
                               [](Narration_Manager& n) { n.PlayAlphabetTTS(PimoCharacter::PIMO, "a"); },
                               "Audio_FX/Voices/English/AlphabetTTS/PIMO/PIMO_a"},
                      PathCase{"UpperCaseLetterInKorean", 23,
                               [](Narration_Manager& n) { n.PlayAlphabetTTS(PimoCharacter::DALU, "Q"); },
                               "Audio_FX/Voices/Korean/AlphabetTTS/DALU/DALU_Q"},
                      PathCase{"IndonesianUsesEnglishVoices", 20,
                               [](Narration_Manager& n) { n.PlayAlphabetTTS(PimoCharacter::KOBI, "z"); },
                               "Audio_FX/Voices/English/AlphabetTTS/KOBI/KOBI_z"},
                      PathCase{"AnyOtherLanguageUsesEnglishVoices", 22,
                               [](Narration_Manager& n) { n.PlayNarration(PimoCharacter::NUVA, "Hello"); },
                               "Audio_FX/Voices/English/NUVA/Hello"},
                      PathCase{"NarrationInKorean", 23,
                               [](Narration_Manager& n) { n.PlayNarration(PimoCharacter::PIMO, "Intro"); },
                               "Audio_FX/Voices/Korean/PIMO/Intro"},
                      PathCase{"CheckOfAnyOtherTextHasVariantZero", 23,
                               [](Narration_Manager& n) { n.PlayCheckNarration(PimoCharacter::NUVA, "right"); },
                               "Audio_FX/Voices/Korean/Check/NUVA/right/NUVA_right0"}),
    [](const ::testing::TestParamInfo<PathCase>& info) { return std::string(info.param.name); });

TEST_F(Narration_ManagerTest, CheckVariantsCoverTheirRangeAndNoMore) {
    LocalizationManager::Instance().SetCurLanguage(23);
    const std::string prefix = "Audio_FX/Voices/Korean/Check/NUVA/";
    // Provides more variants than may be drawn. A draw of 4 for "Right" or 5 for "Wrong" is then
    // heard and fails the test, instead of being lost for want of a clip.
    for (int n = 0; n < 8; ++n) {
        Provide(prefix + "Right/NUVA_Right" + std::to_string(n));
        Provide(prefix + "Wrong/NUVA_Wrong" + std::to_string(n));
    }
    // A fixed seed makes the draws the same in each run, so whether all variants turn up does not
    // depend on luck.
    Random::Seed(1234);
    for (int i = 0; i < 200; ++i) {
        narration.PlayCheckNarration(PimoCharacter::NUVA, "Right");
        narration.PlayCheckNarration(PimoCharacter::NUVA, "Wrong");
    }
    std::set<std::string> right, wrong;
    // The last character is the variant number, which works only while the numbers have one digit.
    for (const std::string& clip : Heard())
        (clip.find("/Right/") != std::string::npos ? right : wrong).insert(clip.substr(clip.size() - 1));
    EXPECT_EQ(right, (std::set<std::string>{"0", "1", "2", "3"}));
    EXPECT_EQ(wrong, (std::set<std::string>{"0", "1", "2", "3", "4"}));
    // Two lines in each of 200 turns: none was silent and none was played twice.
    EXPECT_EQ(Heard().size(), 400u);
}

TEST_F(Narration_ManagerTest, SuccessSpeaksThePraiseLineTheEndingBubbleShows) {
    LocalizationManager::Instance().SetCurLanguage(10);
    for (int n = 0; n < 4; ++n) Provide("Audio_FX/Voices/English/Success/KOBI/KOBI_Success" + std::to_string(n));
    auto& bubble = scene->CreateObject("SpeechBubble_Ending").AddComponent<FakeEndingBubble>();
    bubble.index = 2;
    narration.PlaySuccessNarration(PimoCharacter::KOBI);
    bubble.index = 0;
    narration.PlaySuccessNarration(PimoCharacter::KOBI);
    EXPECT_EQ(Heard(), (std::vector<std::string>{"Audio_FX/Voices/English/Success/KOBI/KOBI_Success2",
                                                 "Audio_FX/Voices/English/Success/KOBI/KOBI_Success0"}));
    EXPECT_FALSE(Log::Contains("No ending speech bubble"));
}

TEST_F(Narration_ManagerTest, SuccessWithoutAnEndingBubbleSpeaksLineZeroAndSaysSo) {
    LocalizationManager::Instance().SetCurLanguage(23);
    Provide("Audio_FX/Voices/Korean/Success/PIMO/PIMO_Success0");
    narration.PlaySuccessNarration(PimoCharacter::PIMO);
    EXPECT_EQ(Heard(), std::vector<std::string>{"Audio_FX/Voices/Korean/Success/PIMO/PIMO_Success0"});
    EXPECT_TRUE(Log::Contains("No ending speech bubble in the scene"));
}

TEST_F(Narration_ManagerTest, NothingIsHeardWithEffectsOffOrWithoutAClip) {
    LocalizationManager::Instance().SetCurLanguage(10);
    narration.PlayAlphabetTTS(PimoCharacter::PIMO, "");  // an empty block
    // This clip exists, so its silence can only come from the effects being off.
    Provide("Audio_FX/Voices/English/AlphabetTTS/PIMO/PIMO_b");
    SettingInfo::Instance().Save_AudioFXState(false);
    narration.PlayAlphabetTTS(PimoCharacter::PIMO, "b");
    EXPECT_TRUE(Heard().empty());
}

// A letter shipped without its clip is silent but named in the log; an empty
// block names no clip at all.
TEST_F(Narration_ManagerTest, AMissingLetterClipIsNamedInTheLogAndAnEmptyBlockIsNot) {
    LocalizationManager::Instance().SetCurLanguage(10);
    // Cleared after the language is set, so that the log holds only what the narration writes.
    Log::Clear();
    narration.PlayAlphabetTTS(PimoCharacter::PIMO, "");
    EXPECT_TRUE(Log::Lines().empty());
    narration.PlayAlphabetTTS(PimoCharacter::PIMO, "c");
    EXPECT_TRUE(Heard().empty());
    EXPECT_TRUE(Log::Contains("\"Audio_FX/Voices/English/AlphabetTTS/PIMO/PIMO_c\""));
}

TEST(Narration_ManagerFormat, FillsEachPlaceholderWhereverItOccurs) {
    EXPECT_EQ(Narration_Manager::Format("{0}/{1}/{1}_{2}", {"a", "b", "c"}), "a/b/b_c");
    EXPECT_EQ(Narration_Manager::Format("Mission_00{0}_{1}", {"3", "2"}), "Mission_003_2");
    // Only one value is given, so {3} has none to take. It stays as written, as do {x}, which is
    // no number, and the brace that is never closed.
    EXPECT_EQ(Narration_Manager::Format("{3}{x}{", {"a"}), "{3}{x}{");
}
