/*
 * Drives the message box by adding messages and tapping its buttons, and compares what it shows
 * and which answers come back. Messages wait in line, oldest first; a press answers the one shown
 * and brings up the next, or hides the box when none is left. Asker keeps the answers in the order
 * they arrive, so one list proves order, value and count together. Further tests cover what can go
 * wrong in between: a shut box, an asker or a subject destroyed while its message waits, and an
 * answer that throws.
 */
#include <string>
#include <utility>
#include <vector>

#include "content/SettingInfo.h"
#include "dialogs/MessageBox.h"
#include "scene/MessageBoxTemplate.h"
#include "tests/dialogs/DialogTest.h"

namespace {
// Records every answer with the message it belongs to.
class Asker : public Component {
public:
    // In the order given, so a double or late answer shows up as a difference.
    std::vector<std::pair<std::string, bool>> answers;

    Callback<bool> For(std::string msg) {
        // The callback is tied to this component: once the asker is destroyed, a press no longer
        // runs the lambda, which would use a dead `this`.
        return Callback<bool>(this, [this, msg](bool yes) { answers.emplace_back(msg, yes); });
    }
};

class MessageBoxTest : public DialogTest {
protected:
    // Must stay above `box`. Members are initialised in the order of declaration, and Instance()
    // can only find the box once the template is placed.
    GameObject& root = Place(MessageBoxTemplate());
    MessageBox& box = *MessageBox::Instance();
    Asker& asker = scene->CreateObject("Asker").AddComponent<Asker>();

    void Ask(const std::string& msg, MessageBox::Type type) { box.AddMessage(msg, type, asker.For(msg)); }
    std::string Shown() { return Named("Canvas/MessageBox/Image_Card/Text_Message").GetComponent<Text>()->GetText(); }
    // Find sees active objects only, so a result means that the group is showing.
    bool GroupShown(const char* group) {
        return scene->Find(std::string("Canvas/MessageBox/Image_Card/") + group) != nullptr;
    }
    void Press(const char* button) {
        // The two groups are never shown together, and pressing a button of the hidden one throws
        // in Named. A test thus fails when the box shows the wrong kind of message.
        std::string group = std::string(button) == "Button_OK" ? "Group_OK/" : "Group_YesNo/";
        Tap("Canvas/MessageBox/Image_Card/" + group + button);
    }
};
}  // namespace

TEST_F(MessageBoxTest, IsTheOneInTheSceneAndStartsHidden) {
    EXPECT_EQ(&box, root.GetComponent<MessageBox>());
    EXPECT_FALSE(box.IsOn());
    EXPECT_EQ(scene->FindObjectsOfType<MessageBox>().size(), 1u);
}

TEST_F(MessageBoxTest, ShowsOneMessageAtATimeOldestFirstWithItsButtons) {
    Ask("quit?", MessageBox::Type::YESorNO);
    Ask("update!", MessageBox::Type::OK);
    Ask("leave?", MessageBox::Type::YESorNO);
    Ask("leave?", MessageBox::Type::YESorNO);  // the same text again is its own message

    struct Step {
        const char* shown;
        bool yesNo;
        const char* press;
        bool answer;
    };
    // OK answers true just like Yes; only No gives false.
    const Step steps[] = {{"quit?", true, "Button_Yes", true},
                          {"update!", false, "Button_OK", true},
                          {"leave?", true, "Button_No", false},
                          {"leave?", true, "Button_Yes", true}};
    std::vector<std::pair<std::string, bool>> expected;
    for (const Step& step : steps) {
        ASSERT_TRUE(box.IsOn()) << step.shown;
        EXPECT_EQ(Shown(), step.shown);
        EXPECT_EQ(GroupShown("Group_YesNo"), step.yesNo) << step.shown;
        EXPECT_EQ(GroupShown("Group_OK"), !step.yesNo) << step.shown;
        Press(step.press);
        expected.emplace_back(step.shown, step.answer);
        // The whole list is compared after each press, which also catches an answer given to the
        // wrong message.
        EXPECT_EQ(asker.answers, expected) << "answered once, right away";
    }
    EXPECT_FALSE(box.IsOn());
    EXPECT_EQ(Clicks(), 4);

    Ask("again", MessageBox::Type::OK);  // an idle box shows it at once
    EXPECT_TRUE(box.IsOn());
    EXPECT_EQ(Shown(), "again");
}

TEST_F(MessageBoxTest, AQuestionAskedByAnAnswerWaitsBehindTheOthers) {
    // The answer runs while "second" is already waiting, so its own question joins the line behind
    // it.
    box.AddMessage("first", MessageBox::Type::YESorNO, &asker,
                   [this](bool) { Ask("asked by the answer", MessageBox::Type::OK); });
    Ask("second", MessageBox::Type::OK);
    Press("Button_Yes");
    EXPECT_EQ(Shown(), "second");
    Press("Button_OK");
    EXPECT_EQ(Shown(), "asked by the answer");
}

TEST_F(MessageBoxTest, ShutHidesTheBoxAndKeepsTheLine) {
    Ask("shut away", MessageBox::Type::YESorNO);
    Ask("older", MessageBox::Type::OK);
    Ask("newer", MessageBox::Type::OK);
    // Drops only the message being shown. "older" and "newer" keep their places, but nothing
    // brings them up until another message is added.
    box.Shut();
    EXPECT_FALSE(box.IsOn());
    scene->Advance(1);
    EXPECT_FALSE(box.IsOn()) << "the waiting ones come only with the next message";

    // Adding to a hidden box restarts the line at its oldest message, so "older" shows first and
    // "newest" last.
    Ask("newest", MessageBox::Type::OK);
    for (const char* expected : {"older", "newer", "newest"}) {
        EXPECT_EQ(Shown(), expected);
        Press("Button_OK");
    }
    EXPECT_FALSE(box.IsOn());
    for (const auto& [msg, yes] : asker.answers) EXPECT_NE(msg, "shut away") << "a shut message is never answered";
    EXPECT_EQ(asker.answers.size(), 3u);
}

TEST_F(MessageBoxTest, WithoutAnAnswerOrWithItsAskerGoneTheButtonsStillMoveOn) {
    box.AddMessage("nobody listens", MessageBox::Type::OK);
    Ask("asker leaves", MessageBox::Type::YESorNO);
    Press("Button_OK");
    // The question is on screen when its asker goes. The press must still click and close the box,
    // with nobody left to answer.
    scene->Destroy(asker.Owner());
    Press("Button_Yes");
    EXPECT_FALSE(box.IsOn());
    EXPECT_EQ(Clicks(), 2);
}

TEST_F(MessageBoxTest, AFailingAnswerStillLetsTheBoxMoveOn) {
    box.AddMessage("throws", MessageBox::Type::OK, &asker, [](bool) { throw std::runtime_error("broken"); });
    Ask("next", MessageBox::Type::OK);
    // The exception must end in the log and not reach the frame loop, or the box would stay stuck
    // on this message.
    Press("Button_OK");
    EXPECT_EQ(Shown(), "next");
    EXPECT_TRUE(Log::Contains("broken"));
}

TEST_F(MessageBoxTest, ButtonsAreSilentWithSoundEffectsOff) {
    SettingInfo::Instance().Save_AudioFXState(false);
    Ask("quiet", MessageBox::Type::YESorNO);
    Press("Button_No");
    // Only the sound is dropped; the answer is still given.
    EXPECT_EQ(asker.answers, (std::vector<std::pair<std::string, bool>>{{"quiet", false}}));
    EXPECT_EQ(Clicks(), 0);
}

TEST_F(MessageBoxTest, CatchesPressesOnlyWhileShown) {
    int below = 0;
    Button& button = MakeButton(*canvas, "Below", Layout::Centered({0, 0}, {1920, 1080}), {});
    button.onClick.AddListener(&button, [&below] { ++below; });
    // Puts the button beneath the box. It fills the whole canvas, so a press the box does not
    // catch lands on it.
    button.Owner().SetSiblingIndex(0);
    Ask("blocking", MessageBox::Type::OK);
    TapAt({100, 100});  // the dim, beside the card
    EXPECT_EQ(below, 0);
    Press("Button_OK");
    TapAt({100, 100});
    EXPECT_EQ(below, 1);
}

TEST_F(MessageBoxTest, AWaitingQuestionGoesWithWhatItIsAbout) {
    GameObject& mission = scene->CreateObject("Mission");
    GameObject& other = scene->CreateObject("Other");
    // A yes that leaves the mission: it is going in the very frame the next message is picked.
    box.AddMessage("leave?", MessageBox::Type::YESorNO, &asker, [&](bool yes) {
        asker.answers.emplace_back("leave?", yes);
        scene->Destroy(mission);
    });
    // The last argument ties the message to an object; when that object is gone by the message's
    // turn, the message is skipped without an answer.
    box.AddMessage("leave again?", MessageBox::Type::YESorNO, asker.For("leave again?"), mission);
    box.AddMessage("about the other", MessageBox::Type::YESorNO, asker.For("about the other"), other);
    Ask("quit?", MessageBox::Type::YESorNO);
    box.AddMessage("about the other again", MessageBox::Type::YESorNO, asker.For("about the other again"), other);
    Press("Button_Yes");
    // "leave again?" is passed over, since the answer just given destroyed its mission, while the
    // next message's object still lives.
    EXPECT_EQ(Shown(), "about the other");
    Press("Button_No");
    EXPECT_EQ(Shown(), "quit?");

    // Destroyed while "quit?" is showing and "about the other again" waits, so the No below leaves
    // nothing to show.
    scene->Destroy(other);
    scene->Advance(0.1);  // long gone by its turn
    Press("Button_No");
    EXPECT_FALSE(box.IsOn()) << "nothing left that is still about something";
    EXPECT_EQ(asker.answers, (std::vector<std::pair<std::string, bool>>{
                                 {"leave?", true}, {"about the other", false}, {"quit?", false}}));
}

TEST_F(MessageBoxTest, ATapAnywhereOnAYesOrNoQuestionFallsFarMoreOftenOnNo) {
    Ask("quit?", MessageBox::Type::YESorNO);
    scene->Frame(Clock::DefaultStep);
    int yes = 0, no = 0;
    // Samples the screen every 4 pixels from 2 on: 480 by 270, or 129600 points. The loop then
    // climbs from the object hit through its parents, so a hit on a button's label counts for the
    // button.
    for (float y = 2; y < 1080; y += 4)
        for (float x = 2; x < 1920; x += 4)
            for (GameObject* hit = EventSystem::RaycastTop(*scene, ScreenToCanvas({x, y})); hit; hit = hit->Parent()) {
                if (hit->name == "Button_Yes") ++yes;
                if (hit->name == "Button_No") ++no;
            }
    EXPECT_GT(yes, 0);
    EXPECT_GT(no, 3 * yes) << "leaving is the small answer";
}
