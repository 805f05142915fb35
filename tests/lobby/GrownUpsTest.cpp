/*
 * Fills the progress record directly, then opens the grown-ups' corner through the settings and
 * the numeral check, and compares what it shows with what was recorded. The record has to be made
 * before the corner is opened, since the tests read the panel as it stands after opening. The same
 * panel is then used to clear the record and to flip two switches, whose choices are read back
 * from the settings store.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "content/ProgressRecord.h"
#include "content/SettingInfo.h"
#include "dialogs/Panel_GrownUps.h"
#include "online/ParentalGate.h"
#include "tests/lobby/LobbyFixture.h"

namespace {

class GrownUpsTest : public LobbyTest {
protected:
    // A made-up record: "b" known (right first in three of four), "C"
    // practising, two words spelled, six minutes today.
    void MakeRecord() {
        ProgressRecord& record = ProgressRecord::Instance();
        record.MissionStarted(0);
        // Four questions for "b": in the second the wrong "d" is tapped before "b", so it is
        // solved but not right first, which gives three of four.
        for (bool right : {true, false, true, true}) {
            record.QuestionAsked("b");
            if (!right) record.Tapped("d", false);
            record.Tapped("b", true);
            record.QuestionSolved();
        }
        record.QuestionAsked("C");
        record.Tapped("C", true);
        record.QuestionSolved();
        // The mission is open while the clock moves 360 seconds, which makes the six minutes of
        // today's bar. The word mission below passes no game time and so adds none.
        GameScene().Advance(360);
        record.MissionEnded(true);
        record.MissionStarted(1);
        for (const char* word : {"cat", "three"}) {
            record.QuestionAsked(word);
            record.Tapped("x", true);
            record.QuestionSolved();
        }
        record.MissionEnded(true);
    }

    // Settings, the corner's button, the check passed.
    void OpenCorner() {
        // An ASSERT here ends just this helper, not the test that called it, so a caller that
        // depends on the corner being open must check that itself. The numerals are tapped in the
        // order the gate lists them.
        play->Tap("Button_Setting");
        play->Tap("Button_GrownUps");
        ParentalGate* gate = GameScene().FindObjectOfType<ParentalGate>();
        ASSERT_TRUE(gate->IsAsking());
        EXPECT_EQ(State("Panel_GrownUps")["alpha"], 0.0) << "not before the check";
        for (int numeral : gate->Asked()) play->Tap("Button_Numeral" + std::to_string(numeral));
        EXPECT_FALSE(gate->IsAsking());
    }
};

}  // namespace

TEST_F(GrownUpsTest, TheCornerShowsTheRecordBehindTheCheck) {
    Launch();
    ToLobby();
    MakeRecord();
    OpenCorner();
    ASSERT_EQ(State("Panel_GrownUps")["alpha"], 1.0);

    Panel_GrownUps& corner = *GameScene().FindObjectOfType<Panel_GrownUps>();
    struct Case {
        int cell;  // 0-25 upper case, 26-51 lower case
        Color expected;
    };
    // Upper and lower case are counted apart: cell 27 is "b" and known while cell 1, "B", was
    // never asked; cell 2 is "C" and practising while cell 28, "c", was not. Cell 0, "A", appears
    // in neither case.
    const Case cases[] = {{26 + 1, Panel_GrownUps::KnownColor()},
                          {2, Panel_GrownUps::PractisingColor()},
                          {1, Panel_GrownUps::NeverSeenColor()},
                          {26 + 2, Panel_GrownUps::NeverSeenColor()},
                          {0, Panel_GrownUps::NeverSeenColor()}};
    for (const Case& test : cases) {
        const Color shown = corner.img_letters[test.cell]->color;
        EXPECT_TRUE(std::abs(shown.r - test.expected.r) < 1e-3 && std::abs(shown.g - test.expected.g) < 1e-3 &&
                    std::abs(shown.b - test.expected.b) < 1e-3)
            << "cell " << test.cell;
    }
    // The words, the last spelled first, with their pictures.
    EXPECT_TRUE(corner.img_words[0]->Owner().ActiveSelf());
    // Slot 0 belongs to "three" and slot 1 to "cat"; with two words spelled, slot 2 must stay
    // hidden.
    EXPECT_TRUE(corner.img_words[1]->Owner().ActiveSelf());
    EXPECT_FALSE(corner.img_words[2]->Owner().ActiveSelf());
    EXPECT_NE(corner.img_words[0]->sprite, nullptr);
    EXPECT_NE(corner.img_words[1]->sprite, nullptr);
    // Today's bar is the week's tallest; the days before are slivers.
    EXPECT_EQ(corner.txt_minutes[6]->GetText(), "6");
    // Index 6 is today, the last of the seven days. Bars are scaled to the week's largest day, so
    // six minutes is enough for the full height.
    EXPECT_FLOAT_EQ(corner.img_bars[6]->Owner().Transform().size.y, Panel_GrownUps::barHeight);
    EXPECT_LT(corner.img_bars[0]->Owner().Transform().size.y, 10);

    // A picture of the filled corner is written just when the variable names a file; it has to
    // come before the record is cleared below.
    if (const char* shot = std::getenv("PIMO_GROWNUPS_SHOT")) play->Run(std::string("screenshot ") + shot);

    // Start again, after a yes: everything is never seen again.
    play->Tap("Button_StartAgain");
    // A no must leave the one win of mission 0 in place, so the zero after the yes can come from
    // nothing but the clearing.
    play->Tap("Button_No");
    EXPECT_EQ(ProgressRecord::Instance().Wins(0), 1);
    play->Tap("Button_StartAgain");
    play->Tap("Button_Yes");
    EXPECT_EQ(ProgressRecord::Instance().Wins(0), 0);
    // The corner is still open, so this also checks that the cells and words are redrawn at once,
    // without reopening it.
    const Color cleared = corner.img_letters[26 + 1]->color;
    EXPECT_NEAR(cleared.g, Panel_GrownUps::NeverSeenColor().g, 1e-3);
    EXPECT_FALSE(corner.img_words[0]->Owner().ActiveSelf());

    // The back key closes the corner, then the settings.
    play->Run("back");
    EXPECT_EQ(State("Panel_GrownUps")["alpha"], 0.0);
    EXPECT_EQ(State("Panel_Popup_Setting")["alpha"], 1.0);
}

TEST_F(GrownUpsTest, TheSwitchesKeepTheirChoices) {
    Launch();
    ToLobby();
    OpenCorner();
    // Both toggles have a child called Switch_On, so the full path is needed to tell them apart.
    EXPECT_EQ(State("Canvas/Panel_GrownUps/Image_Sheet/Toggle_SpokenPrompt/Switch_On")["active"], true)
        << "the prompt is on by default";
    EXPECT_EQ(State("Canvas/Panel_GrownUps/Image_Sheet/Toggle_Practice/Switch_On")["active"], false)
        << "practice is off by default";
    // One switch goes from on to off and the other from off to on, so a store that kept a fixed
    // value for both would fail.
    play->Tap("Toggle_SpokenPrompt");
    play->Tap("Toggle_Practice");
    EXPECT_FALSE(SettingInfo::Instance().Load_SpokenPromptState());
    EXPECT_TRUE(SettingInfo::Instance().Load_PracticeState());
}
