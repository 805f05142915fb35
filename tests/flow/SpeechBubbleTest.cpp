/*
 * Plays the mission dialogue and the praise bubble against the scene clock and checks text,
 * voices, animation and the end callback. In a dialogue, Set shows line one and schedules its
 * voice after 2 s; line two follows 1 s after that voice ends, and the callback 1 s after the
 * second voice. Expected times are worked out from the lengths of the loaded clips, and a line
 * without a voice stays for 5 s. What was played, and when, is read from the audio log. BubbleTest
 * builds the widget that both kinds of bubble need.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "content/LocalizationManager.h"
#include "content/Localization_UIText.h"
#include "content/Narration_Manager.h"
#include "content/SaveConstData.h"
#include "content/SettingInfo.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/time/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "flow/SpeechBubble_Ending.h"
#include "flow/SpeechBubble_Starting.h"
#include "tests/flow/FlowTestSetup.h"

namespace {
// The bubble component goes on last, when the image, label and button it works with are already
// there. Image and text start with alpha 0, so the fade-in has something to change.
template <class Bubble>
class BubbleTest : public FlowTest {
protected:
    Bubble* bubble = nullptr;
    Text* line = nullptr;
    GameObject* next = nullptr;

    void SetUp() override {
        FlowTest::SetUp();
        scene.Build([&] {
            GameObject& root = Object("Bubble");
            root.AddComponent<Image>().color = {1, 1, 1, 0};
            GameObject& label = Object("Text_Bubble", &root);
            line = &label.AddComponent<Text>();
            line->color = Color::FromHex(0x3A3A55, 0);
            label.AddComponent<Localization_UIText>();
            next = &Object("Button_Next", &root);
            next->AddComponent<Image>();
            next->AddComponent<Button>();
            bubble = &root.AddComponent<Bubble>();
        });
    }

    static std::string TextOf(std::string_view key) { return LocalizationManager::Instance().Get(key); }
};

class LauncherDialogueTest : public BubbleTest<SpeechBubble_Starting> {
protected:
    int ended = 0;

    // The base part has to run first, as it creates the bubble and the button used here. The
    // language is fixed to Korean, so tests that don't set another can name the voice folder
    // outright.
    void SetUp() override {
        BubbleTest::SetUp();
        bubble->button_next = next->GetComponent<Button>();
        bubble->audioSource = bubble->Owner().AddComponent<AudioSource>();
        LocalizationManager::Instance().SetCurLanguage(LocalizationManager::Korean);
    }

    void Start(int mission) {
        bubble->Set(mission, [this] { ++ended; });
    }

    static std::string Voice(const std::string& folder, int mission, int line) {
        return "Audio_FX/Voices/" + folder + "/Missions/Mission_00" + std::to_string(mission) + "_" +
               std::to_string(line);
    }
    static float Length(const std::string& path) { return Resources::Load<AudioClip>(path)->length; }
};

struct DialogueCase {
    const char* name;
    DeviceLanguage language;
    int mission;
    const char* folder;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of the
// struct's raw bytes.
void PrintTo(const DialogueCase& c, std::ostream* os) { *os << c.name; }

class LauncherDialogue : public LauncherDialogueTest, public ::testing::WithParamInterface<DialogueCase> {};
}  // namespace

TEST_P(LauncherDialogue, SpeaksBothLinesWithTheirVoicesAndEndsOnce) {
    const DialogueCase& c = GetParam();
    LocalizationManager::Instance().SetCurLanguage(c.language);
    std::string first = Voice(c.folder, c.mission, 1), second = Voice(c.folder, c.mission, 2);

    Start(c.mission);
    // A mission owns two neighbouring keys, 2m and 2m + 1: mission 3 reads keys 6 and 7.
    EXPECT_EQ(line->GetText(), TextOf(SaveConstData::key_UI_TextStarting[2 * c.mission]));
    EXPECT_TRUE(next->ActiveSelf());
    auto& entry = AudioMixer::Instance().log.Entries().back();
    EXPECT_EQ(entry.event, AudioLog::Event::PlayDelayed);
    EXPECT_EQ(entry.clip, first);
    EXPECT_FLOAT_EQ(entry.delay, 2.0f);

    // The second line comes 1 s after the first voice has ended.
    double secondAt = 2.0 + Length(first) + 1.0;
    // Checked 0.05 s before and after the change, which allows for the clock moving in whole
    // frames.
    scene.Advance(secondAt - 0.05);
    EXPECT_EQ(line->GetText(), TextOf(SaveConstData::key_UI_TextStarting[2 * c.mission]));
    scene.Advance(0.1);
    EXPECT_EQ(line->GetText(), TextOf(SaveConstData::key_UI_TextStarting[2 * c.mission + 1]));
    EXPECT_FALSE(next->ActiveSelf());
    auto plays = Heard(AudioLog::Event::Play);
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_EQ(plays[0].second, first);
    EXPECT_NEAR(plays[0].first, 2.0, 1e-6);
    EXPECT_EQ(plays[1].second, second);
    EXPECT_NEAR(plays[1].first, secondAt, Step + 1e-6);

    // The dialogue ends 1 s after the second voice.
    double endAt = plays[1].first + Length(second) + 1.0;
    // Counted from the logged start of the second voice, so up to one frame of delay there doesn't
    // shift this check.
    scene.Advance(endAt - scene.clock.Time() - 0.05);
    EXPECT_EQ(ended, 0);
    scene.Advance(0.1);
    EXPECT_EQ(ended, 1);
    scene.Advance(10);
    EXPECT_EQ(ended, 1);
}

// The cases take each mission from 0 to 3 once. Language 20 is expected to speak with the English
// voices.
INSTANTIATE_TEST_SUITE_P(Missions, LauncherDialogue,
                         ::testing::Values(DialogueCase{"NumberInKorean", 23, 2, "Korean"},
                                           DialogueCase{"MatchInEnglish", 10, 0, "English"},
                                           DialogueCase{"WordEasyInIndonesian", 20, 3, "English"},
                                           DialogueCase{"WordHardInKorean", 23, 1, "Korean"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LauncherDialogueTest, WithSoundEffectsOffEachLineStaysFiveSecondsInSilence) {
    SettingInfo::Instance().Save_AudioFXState(false);
    Start(1);
    // Line two comes at 5 s and the end at 10 s, so the checks fall at 4.95, 5.05, 9.95 and 10.05
    // s.
    scene.Advance(4.95);
    EXPECT_EQ(line->GetText(), TextOf("UIText_Dialog1_WordHard"));
    scene.Advance(0.1);
    EXPECT_EQ(line->GetText(), TextOf("UIText_Dialog2_WordHard"));
    scene.Advance(4.9);
    EXPECT_EQ(ended, 0);
    scene.Advance(0.1);
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(AudioMixer::Instance().log.Entries().empty());
}

TEST_F(LauncherDialogueTest, TheNextButtonShowsTheSecondLineAtOnceAndTheLaterTimedCallChangesNothing) {
    Start(2);
    scene.Advance(0.5);
    bubble->ShowNextDialog();
    EXPECT_EQ(line->GetText(), TextOf("UIText_Dialog2_Number"));
    EXPECT_FALSE(next->ActiveSelf());
    std::string second = Voice("Korean", 2, 2);
    // The button starts the second voice at once, at 0.5 s, without the 2 s wait of the first
    // line.
    double endAt = 0.5 + Length(second) + 1.0;

    scene.Advance(2.0 + Length(Voice("Korean", 2, 1)) + 1.0);  // past the first line's own timed call
    auto plays = Heard(AudioLog::Event::Play);
    ASSERT_EQ(plays.size(), 1u);  // the first voice was cut before its start
    EXPECT_EQ(plays[0].second, second);
    EXPECT_NEAR(plays[0].first, 0.5, 1e-6);
    scene.Advance(std::max(0.0, endAt - scene.clock.Time()) + 5);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(line->GetText(), TextOf("UIText_Dialog2_Number"));
}

TEST_F(LauncherDialogueTest, RemoveSilencesAndDropsThePendingSecondLineButNotThePendingEnd) {
    Start(0);
    scene.Advance(1);
    bubble->Remove();
    EXPECT_EQ(AudioMixer::Instance().log.Entries().back().event, AudioLog::Event::Stop);
    // An unchanged scale 20 s later shows that the pulse has stopped too.
    Vec2 scale = bubble->Transform().localScale;
    scene.Advance(20);
    EXPECT_EQ(line->GetText(), TextOf("UIText_Dialog1_Match"));
    EXPECT_EQ(bubble->Transform().localScale, scale);
    // The end is only scheduled with the second line, and that line never came.
    EXPECT_EQ(ended, 0);

    // Closed during the second line, the dialogue's end action still runs.
    Start(0);
    bubble->ShowNextDialog();
    bubble->Remove();
    scene.Advance(Length(Voice("Korean", 0, 2)) + 1.1);
    EXPECT_EQ(ended, 1);
}

TEST_F(LauncherDialogueTest, ASecondSetStartsAfreshAndTheFirstRunsStepsDoNothing) {
    SettingInfo::Instance().Save_AudioFXState(false);
    Start(0);
    scene.Advance(6);  // the first run's second line is showing, its end due at 10 s
    int firstEnded = 0;
    // Despite its name, firstEnded counts the end of the second dialogue; ended counts the first
    // one's and must stay 0. Set at 6 s, the new run shows line two at 11 s and ends at 16 s,
    // while the old end at 10 s falls into the 4.9 s wait.
    bubble->Set(3, [&] { ++firstEnded; });
    EXPECT_EQ(line->GetText(), TextOf("UIText_Dialog1_WordEasy"));
    EXPECT_TRUE(next->ActiveSelf());
    scene.Advance(4.9);
    EXPECT_EQ(line->GetText(), TextOf("UIText_Dialog1_WordEasy"));
    EXPECT_EQ(ended + firstEnded, 0);
    scene.Advance(5.2);
    EXPECT_EQ(line->GetText(), TextOf("UIText_Dialog2_WordEasy"));
    scene.Advance(5);
    EXPECT_EQ(firstEnded, 1);
    EXPECT_EQ(ended, 0);
}

TEST_F(LauncherDialogueTest, TheBubblePulsesBetweenItsTwoSizes) {
    Start(3);
    EXPECT_FLOAT_EQ(bubble->Transform().localScale.x, 0.48f);
    // One leg of the pulse takes 0.5 s: down to 0.39, then back up to 0.48.
    scene.Advance(0.5);
    EXPECT_NEAR(bubble->Transform().localScale.x, 0.39f, 1e-3);
    scene.Advance(0.5);
    EXPECT_NEAR(bubble->Transform().localScale.x, 0.48f, 1e-3);
}

TEST_F(LauncherDialogueTest, AMissingVoiceIsReportedAndItsLineStaysFiveSeconds) {
    std::filesystem::path empty = dataFolder / "no-voices";
    std::filesystem::create_directories(empty);
    Resources::SetRoot(empty);
    Start(1);
    scene.Advance(5.05);
    EXPECT_EQ(line->GetText(), TextOf("UIText_Dialog2_WordHard"));
    scene.Advance(5);
    EXPECT_EQ(ended, 1);
    bool reported = false;
    for (auto& logged : Log::Lines()) reported |= logged.text.find("Mission_001_1") != std::string::npos;
    EXPECT_TRUE(reported);
}

using PraiseBubbleTest = BubbleTest<SpeechBubble_Ending>;

TEST_F(PraiseBubbleTest, DrawsEachPraiseLineAboutEquallyOftenAndShowsTheOneDrawn) {
    Random::Seed(7);
    std::array<int, 4> counts{};
    // With a fixed seed the 800 draws repeat exactly; four lines give 200 each on average, and 150
    // to 250 is accepted.
    for (int i = 0; i < 800; ++i) {
        bubble->ShowSpeechBubble();
        int index = bubble->PraiseIndex();
        ASSERT_GE(index, 0);
        ASSERT_LT(index, 4);
        ++counts[index];
        EXPECT_EQ(line->GetText(), TextOf(SaveConstData::key_UI_TextEnding[index]));
    }
    for (int count : counts) EXPECT_NEAR(count, 200, 50);
}

TEST_F(PraiseBubbleTest, FadesInOverHalfASecondThenPulsesAndSways) {
    bubble->ShowSpeechBubble();
    scene.Advance(0.5);
    EXPECT_EQ(bubble->SpeechBubbleImg()->color, (Color{1, 1, 1, 1}));
    Color ink = Color::FromHex(0x3A3A55);
    EXPECT_NEAR(line->color.r, ink.r, 1e-4);
    EXPECT_NEAR(line->color.a, 1, 1e-4);
    EXPECT_NEAR(bubble->Transform().localScale.x, 0.95f, 1e-3);
    scene.Advance(0.25);
    EXPECT_NEAR(bubble->Transform().localRotation, 3, 1e-3);
    // Now 1.5 s in: the scale has done three legs of 0.5 s, down, up and down, and the sway two of
    // 0.75 s, out to 3 and back.
    scene.Advance(0.75);
    EXPECT_NEAR(bubble->Transform().localRotation, 0, 1e-3);
    EXPECT_NEAR(bubble->Transform().localScale.x, 0.95f, 1e-3);  // on its second way down
}

TEST_F(PraiseBubbleTest, TheSuccessVoiceSpeaksTheLineOnScreen) {
    LocalizationManager::Instance().SetCurLanguage(LocalizationManager::English);
    std::array<bool, 4> seen{};
    // 39 seeds give enough draws for all four lines to turn up, which seen checks at the end.
    for (std::uint64_t seed = 1; seed < 40; ++seed) {
        Random::Seed(seed);
        AudioMixer::Instance().log.Clear();
        bubble->ShowSpeechBubble();
        // Must follow ShowSpeechBubble, as the voice is expected to take the number that the
        // bubble has just drawn.
        Narration_Manager::Instance()->PlaySuccessNarration(PimoCharacter::KOBI);
        auto heard = Heard(AudioLog::Event::OneShot);
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_EQ(heard[0].second,
                  "Audio_FX/Voices/English/Success/KOBI/KOBI_Success" + std::to_string(bubble->PraiseIndex()));
        seen[bubble->PraiseIndex()] = true;
    }
    EXPECT_EQ(seen, (std::array<bool, 4>{true, true, true, true}));
}
