/*
 * Plays whole missions headless, from the lobby button through the launcher's dialogue and the
 * quiz to the win and back to the lobby, and checks background, music, sounds and the back key's
 * questions on the way. The fixture adds lookups of launcher, message box and touch images to the
 * shared play fixture. A test starts the game first; after that, game time moves only through
 * script commands and waits. Times taken with Now() mark where in the audio log a later check
 * begins, so earlier sounds don't count.
 */
#include <array>
#include <ostream>
#include <string>

#include "dialogs/MessageBox.h"
#include "engine/audio/AudioClip.h"
#include "engine/ui/Image.h"
#include "flow/ConvertBackground.h"
#include "flow/MissionLauncher.h"
#include "flow/TouchImage.h"
#include "tests/play/PlayFixture.h"

namespace {
using Event = AudioLog::Event;

// Questions per mission: match 26, hard words 5, numbers 10, easy words 6.
constexpr std::array<int, 4> Questions{26, 5, 10, 6};

std::string Voice(const std::string& clip) { return "Audio_FX/Voices/English/Missions/" + clip; }
// Read from the clip itself, so the expected times follow the recordings. The path has to name a
// clip that loads.
float Length(const std::string& path) { return Resources::Load<AudioClip>(path)->length; }
}  // namespace

class MissionFlowTest : public PlayTest {
protected:
    MissionLauncher& Launcher() { return *GameScene().FindObjectOfType<MissionLauncher>(); }
    MessageBox& Box() { return *MessageBox::Instance(); }
    // Empty while the box is closed, so a match with a non-empty text also shows that the box is
    // open.
    std::string BoxText() { return Box().IsOn() ? Box().txt_msg->GetText() : ""; }

    // Compares the sprite shown with the entry at this index in the component's own list. Index 1
    // serves both the lobby and mission 1, so after mission 1 this check can't tell the two apart.
    bool ShowsBackground(int number) {
        auto* background = GameScene().Find("Image_Background")->GetComponent<ConvertBackground>();
        return background->Owner().GetComponent<Image>()->sprite == background->backgrounds.at(number);
    }

    // The first touch image that is both drawn and open to taps, or null. Tests wait for it as the
    // sign that the win has come.
    TouchImage* ShownTouchImage() {
        for (TouchImage* touch : GameScene().FindObjectsOfType<TouchImage>())
            if (auto* image = touch->Owner().GetComponent<Image>(); image && image->IsEnabled() && image->raycastTarget)
                return touch;
        return nullptr;
    }

    // From the lobby button to the first question.
    void StartMission(int number) {
        // Needs the lobby on screen, since the button is dereferenced unchecked. A quiz that
        // doesn't come is recorded as a failure but does not end the test, so callers check
        // CurrentQuiz() before using it.
        TapAt(*MissionButton(number));
        WaitUntil([&] { return CurrentQuiz() != nullptr; }, 30, "the quiz");
    }

    void Answer(const std::string& button) { play->Tap(button); }

    // The white fade back, then the lobby as it was before the mission.
    void ExpectBackInTheLobby(int number) {
        // Just past the half second after which the screen changes under the white. The second
        // wait below lets the white fade out, as it takes the taps meant for the lobby until then.
        play->Wait(0.55);
        EXPECT_EQ(GameScene().FindObjectOfType<Mission>(), nullptr);
        EXPECT_EQ(Music(), std::make_pair(std::string("Audio_FX/BGM/bgm_lobby"), 0.5f));
        EXPECT_TRUE(ShowsBackground(1));
        EXPECT_FALSE(GameScene().Find("Particle_Ending"));
        play->Wait(0.5);
        EXPECT_TRUE(LobbyTakesTaps(number));
    }
};

struct MissionCase {
    int number;
    bool effects;
    // GoogleTest finds this by argument lookup and prints the case in words instead of raw bytes.
    friend void PrintTo(const MissionCase& c, std::ostream* out) {
        *out << "mission " << c.number << (c.effects ? ", effects on" : ", effects off");
    }
};

class EveryMission : public MissionFlowTest, public ::testing::WithParamInterface<MissionCase> {};

TEST_P(EveryMission, FromItsLobbyButtonThroughTheLauncherAndTheQuizBackToTheLobby) {
    const auto [number, effects] = GetParam();
    const std::string n = std::to_string(number);
    Launch(10, effects);

    const double tapped = Now();
    TapAt(*MissionButton(number));
    // Compared with the setting, so it checks both ways: the voice is logged with effects on and
    // absent with them off.
    EXPECT_EQ(HeardClip(Event::OneShot, Voice("Mission_00" + n), tapped), effects);
    // Half-way through the white transition the launcher opens on the mission's background.
    ASSERT_TRUE(WaitUntil([&] { return Launcher().IsOn(); }, 2, "the launcher"));
    const double opened = Now();
    // With steps of 1/60 s this accepts about 0.5 to 0.567 s after the tap.
    EXPECT_NEAR(opened - tapped, 0.5 + 2 * Clock::DefaultStep, 2 * Clock::DefaultStep);
    EXPECT_EQ(Launcher().Number(), number);
    EXPECT_TRUE(ShowsBackground(number));
    EXPECT_EQ(Music(), std::make_pair(std::string("Audio_FX/BGM/bgm_launcher"), 0.75f));
    // The starting texts come in pairs, so mission n has entries 2n and 2n + 1: mission 3 has 6
    // and 7.
    EXPECT_EQ(play->State("Text_Dialog")["text"],
              LocalizationManager::Instance().Get(SaveConstData::key_UI_TextStarting.at(2 * number)));

    // Two lines, each with its voice; 5 s each without sound effects.
    const double secondLine = effects ? 2 + Length(Voice("Mission_00" + n + "_1")) + 1 : 5;
    // With effects, voices of 4 s and 3 s would put the second line at 2 + 4 + 1 = 7 s and the end
    // at 7 + 3 + 1 = 11 s after the opening.
    const double dialogue = effects ? secondLine + Length(Voice("Mission_00" + n + "_2")) + 1 : 10;
    // Stops 0.05 s before the change of line, less the time already gone since the opening. The
    // 0.1 s wait then lands 0.05 s after it, so without effects the text is read at about 4.95 s
    // and 5.05 s.
    play->Wait(secondLine - (Now() - opened) - 0.05);
    EXPECT_EQ(play->State("Text_Dialog")["text"],
              LocalizationManager::Instance().Get(SaveConstData::key_UI_TextStarting.at(2 * number)));
    play->Wait(0.1);
    EXPECT_EQ(play->State("Text_Dialog")["text"],
              LocalizationManager::Instance().Get(SaveConstData::key_UI_TextStarting.at(2 * number + 1)));
    ASSERT_TRUE(WaitUntil([&] { return CurrentQuiz() != nullptr; }, 30, "the quiz"));
    EXPECT_NEAR(Now() - opened, dialogue, 2 * Clock::DefaultStep);
    EXPECT_EQ(HeardClip(Event::PlayDelayed, Voice("Mission_00" + n + "_1"), opened), effects);
    EXPECT_FALSE(Launcher().IsOn());
    EXPECT_FALSE(GameScene().Find("Launcher"));
    EXPECT_EQ(Music(), std::make_pair("Audio_FX/BGM/bgm_mission" + n, 0.5f));
    // The cast relies on the quiz types being numbered in the order of the missions.
    EXPECT_EQ(CurrentQuiz()->CurrentView().kind, static_cast<Quiz::Type>(number));

    EXPECT_EQ(SolveQuiz(), Questions[number]);
    const double won = Now();
    EXPECT_TRUE(GameScene().Find("Particle_Ending"));
    ASSERT_NE(ShownTouchImage(), nullptr);
    // SolveQuiz looks at the quiz every 3 frames, or 0.05 s, so the win may have sounded shortly
    // before `won`; the search starts 0.1 s earlier to include it.
    EXPECT_EQ(HeardClip(Event::OneShot, "Audio_FX/Win_fx", won - 0.1), effects);
    play->Wait(3);
    EXPECT_EQ(HeardClip(Event::OneShot, "Audio_FX/sfx_firework4", won), effects);

    TapAt(ShownTouchImage()->Owner());
    ExpectBackInTheLobby(number);
}

INSTANTIATE_TEST_SUITE_P(OnAndOff, EveryMission,
                         ::testing::Values(MissionCase{0, true}, MissionCase{1, true}, MissionCase{2, true},
                                           MissionCase{3, true}, MissionCase{0, false}, MissionCase{1, false},
                                           MissionCase{2, false}, MissionCase{3, false}),
                         [](const auto& info) {
                             // Gives names such as Mission0EffectsOn, made of letters and digits
                             // because GoogleTest refuses spaces and punctuation in them.
                             return "Mission" + std::to_string(info.param.number) +
                                    (info.param.effects ? "EffectsOn" : "EffectsOff");
                         });

TEST_F(MissionFlowTest, TheNextButtonShowsTheSecondLineAndTheLauncherClosesOnceItsDialogueEnds) {
    Launch();
    TapAt(*MissionButton(2));
    ASSERT_TRUE(WaitUntil([&] { return Launcher().IsOn(); }, 2, "the launcher"));
    // The white still fading out would take the tap meant for the button.
    play->Wait(0.5);
    play->Tap("Button_Next");
    const double next = Now();
    EXPECT_EQ(play->State("Text_Dialog")["text"], LocalizationManager::Instance().Get("UIText_Dialog2_Number"));
    ASSERT_TRUE(WaitUntil([&] { return CurrentQuiz() != nullptr; }, 30, "the quiz"));
    // Counted from the tap, only the second voice and its closing second remain, however much of
    // the first line was skipped.
    EXPECT_NEAR(Now() - next, Length(Voice("Mission_002_2")) + 1, 3 * Clock::DefaultStep);
    // The first line's timed step, due later, places no second mission.
    play->Wait(10);
    EXPECT_EQ(GameScene().FindObjectsOfType<Mission>().size(), 1u);
}

TEST_F(MissionFlowTest, BackKeyInTheLauncherAsksToQuitAndDuringTheMissionAsksToLeaveIt) {
    // Without effects the dialogue lasts a fixed 10 s, which leaves the launcher open for the back
    // key.
    Launch(10, false);
    TapAt(*MissionButton(3));
    ASSERT_TRUE(WaitUntil([&] { return Launcher().IsOn(); }, 2, "the launcher"));
    play->Wait(0.5);  // the white fades out, taking presses until it is gone
    play->Run("back");
    EXPECT_EQ(BoxText(), LocalizationManager::Instance().Get("UIText_AppQuit"));
    Answer("Button_No");
    EXPECT_FALSE(Box().IsOn());

    // Refusing to quit leaves the launcher running, and the quiz follows without another tap.
    ASSERT_TRUE(WaitUntil([&] { return CurrentQuiz() != nullptr; }, 30, "the quiz"));
    play->Run("back");
    EXPECT_EQ(BoxText(), LocalizationManager::Instance().Get("UIText_ExitMission"));
    Answer("Button_No");
    play->Wait(1);
    EXPECT_NE(CurrentQuiz(), nullptr) << "no keeps the mission";
    EXPECT_TRUE(Missions().curMission);

    play->Run("back");
    Answer("Button_Yes");
    ExpectBackInTheLobby(3);

    // A second mission's quiz is found afresh.
    StartMission(1);
    ASSERT_NE(CurrentQuiz(), nullptr);
    EXPECT_EQ(CurrentQuiz()->CurrentView().kind, Quiz::Type::WORDHARD);
}

TEST_F(MissionFlowTest, LeavingAWonMissionByTheLeaveQuestionStopsTheCelebration) {
    Launch();
    StartMission(3);
    ASSERT_NE(CurrentQuiz(), nullptr);
    SolveQuiz();
    ASSERT_TRUE(GameScene().Find("Particle_Ending"));
    play->Wait(2);
    play->Run("back");
    EXPECT_EQ(BoxText(), LocalizationManager::Instance().Get("UIText_ExitMission"));
    Answer("Button_Yes");
    const double left = Now();
    ExpectBackInTheLobby(3);
    // In a celebration left to run, this firework is heard within 3 s of the win. Here the player
    // leaves after about 2 s, and the log from then on, some 6 s of it, must not contain it.
    play->Wait(5);
    EXPECT_FALSE(HeardClip(Event::OneShot, "Audio_FX/sfx_firework4", left)) << "the fireworks fell silent";
}

TEST_F(MissionFlowTest, LeaveQuestionsStillWaitingGoWithTheirMission) {
    Launch(10, false);
    StartMission(3);
    ASSERT_NE(CurrentQuiz(), nullptr);
    // Returns as soon as no question is left but before the quiz has ended, which is the gap this
    // test needs.
    SolveQuiz(true);
    // Between the last answer and the win: one question shown, one waiting.
    play->Run("back");
    play->Run("back");
    EXPECT_EQ(BoxText(), LocalizationManager::Instance().Get("UIText_ExitMission"));
    ASSERT_TRUE(WaitUntil([&] { return ShownTouchImage() != nullptr; }, 10, "the touch images"));
    // Neither question was answered: the shown one has closed with the win and the waiting one has
    // not taken its place.
    EXPECT_FALSE(Box().IsOn());
    TapAt(ShownTouchImage()->Owner());
    ExpectBackInTheLobby(3);

    play->Run("back");
    EXPECT_EQ(BoxText(), LocalizationManager::Instance().Get("UIText_AppQuit"))
        << "the lobby's back key asks to quit, not to leave a mission that is gone";
    // One answer has to empty the box; a leave question still queued behind this one would open it
    // again.
    Answer("Button_No");
    EXPECT_FALSE(Box().IsOn());

    // A yes leaves at once: the second press's question is not asked after it.
    StartMission(1);
    play->Run("back");
    play->Run("back");
    Answer("Button_Yes");
    EXPECT_FALSE(Box().IsOn());
    ExpectBackInTheLobby(1);
}

TEST_F(MissionFlowTest, StartedInAMissionItIsTheMissionScreenOfTheRealFlow) {
    // Builds the mission's stage directly, without the lobby button or the launcher's dialogue,
    // and does not wait for anything to take taps.
    LaunchInMission(2);
    play->Wait(0.5);
    ASSERT_NE(CurrentQuiz(), nullptr);
    EXPECT_TRUE(CurrentQuiz()->CurrentView().takesTaps) << "the first question at once";
    EXPECT_TRUE(ShowsBackground(2));
    EXPECT_EQ(Music(), std::make_pair(std::string("Audio_FX/BGM/bgm_mission2"), 0.5f));
    GameObject* home = GameScene().Find("Canvas/Canvas_IngameUI/Button_Home");
    ASSERT_NE(home, nullptr);
    // Checks that a press at the button's centre would hit it, which fails if something lies on
    // top.
    EXPECT_TRUE(Reachable(*home));

    const double start = Now();
    SolveQuiz();
    ASSERT_TRUE(WaitUntil([&] { return ShownTouchImage() != nullptr; }, 10, "the touch images"));
    EXPECT_TRUE(HeardClip(Event::OneShot, "Audio_FX/Win_fx", start));
    EXPECT_TRUE(Log::Contains("Mission 2 complete"));
    EXPECT_FALSE(GameScene().Find("Canvas/Canvas_IngameUI/Button_Home")) << "the home button goes at the win";
    TapAt(ShownTouchImage()->Owner());
    // The lobby is there behind a mission started directly as well, and its button takes taps once
    // the white has gone.
    ExpectBackInTheLobby(2);
}
