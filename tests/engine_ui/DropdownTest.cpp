/*
 * Drives a dropdown with three options through its value, its caption and its pop-up list. The
 * fixture builds the control and records each reported value; tests then set values in code or tap
 * at screen positions and compare the record, the caption and the list objects found by name in
 * the scene. The positions follow from the control's box and its 80-high rows, so changing that
 * box means changing the taps as well.
 */
#include <vector>

#include "engine/ui/Dropdown.h"
#include "tests/engine_ui/UiTestScene.h"

namespace {
class DropdownTest : public UiTestScene {
protected:
    // Initialized in order: MakeDropdown runs first, then caption takes its label. The listener's
    // target, reported, is not yet constructed at that point, so nothing in MakeDropdown may
    // report a value.
    Dropdown& dropdown = MakeDropdown();
    Text& caption = *dropdown.captionText;
    std::vector<int> reported;

    Dropdown& MakeDropdown() {
        // Covers x 100 to 400 and y 100 to 180, which is why a tap at (200, 140) hits the control.
        GameObject& object = Box("Language", {100, 100}, {300, 80});
        Dropdown& made = object.AddComponent<Dropdown>();
        made.options = {"Korean", "English", "Indonesian"};
        made.captionText = scene.CreateObject("Label", &object).AddComponent<Text>();
        made.onValueChanged.AddListener(&made, [this](int value) { reported.push_back(value); });
        made.RefreshShownValue();
        return made;
    }
};
}  // namespace

// The request is compared with the current value before it is clamped. From 2, asking for 2
// reports nothing, but asking for 3 differs from 2, is clamped to 2 and is reported.
TEST_F(DropdownTest, SetValueIgnoresNoChangeAndClampsTheRest) {
    struct Case {
        int start, requested;
        int value;
        std::vector<int> reported;
    };
    const Case cases[] = {
        {0, 0, 0, {}},                    // the current option again
        {0, 1, 1, {1}},  {0, 3, 2, {2}},  // one past the end clamps to the last
        {1, -5, 0, {0}},                  // below the start clamps to the first
        {2, 3, 2, {2}},                   // clamps onto the current option: still reported
        {0, -1, 0, {0}},                  // clamps onto the current option: still reported
    };
    for (const Case& c : cases) {
        dropdown.SetValue(c.start);
        // Drops what reaching the start value may have reported, leaving just the effect of the
        // second call.
        reported.clear();
        dropdown.SetValue(c.requested);
        EXPECT_EQ(dropdown.GetValue(), c.value) << c.start << " -> " << c.requested;
        EXPECT_EQ(reported, c.reported) << c.start << " -> " << c.requested;
        EXPECT_EQ(caption.GetText(), dropdown.options[c.value]);
    }
}

TEST_F(DropdownTest, WithoutOptionsNothingChanges) {
    dropdown.options.clear();
    dropdown.SetValue(1);
    EXPECT_EQ(dropdown.GetValue(), 0);
    EXPECT_TRUE(reported.empty());
    // The caption is brought up to date here, after the options were emptied directly, and has no
    // option left to show.
    dropdown.RefreshShownValue();
    EXPECT_EQ(caption.GetText(), "");
}

TEST_F(DropdownTest, ClickOpensTheListAndAChoiceClosesIt) {
    Tap({200, 140});
    ASSERT_TRUE(dropdown.IsExpanded());
    GameObject* item = scene.Find("Dropdown List/Item 2: Indonesian");
    ASSERT_NE(item, nullptr);
    // The control ends at 180 and the rows follow at 180, 260 and 340, so the third starts at 100
    // + 80 * 3 = 340.
    EXPECT_EQ(OnScreen(*item), (Vec2{100, 100 + 80 * 3})) << "third row below the control";
    EXPECT_EQ(item->FindChild("Item Label")->GetComponent<Text>()->GetText(), "Indonesian");

    Tap(CanvasToScreen(item->Transform().WorldCenter()));
    EXPECT_EQ(dropdown.GetValue(), 2);
    EXPECT_EQ(reported, std::vector<int>{2});
    EXPECT_EQ(caption.GetText(), "Indonesian");
    EXPECT_FALSE(dropdown.IsExpanded());
    EXPECT_EQ(scene.Find("Dropdown List"), nullptr);
}

// The first press beside the list is used up by closing it, although it lies on the other button.
// The same press again must reach that button, which proves that the position was right.
TEST_F(DropdownTest, PressBesideTheListClosesItAndReachesNothingElse) {
    int clicks = 0;
    CountingButton("Other", {1000, 500}, {200, 200}, clicks);
    Tap({200, 140});
    Tap({1100, 600});
    EXPECT_FALSE(dropdown.IsExpanded());
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(reported.empty());
    Tap({1100, 600});
    EXPECT_EQ(clicks, 1);
}

TEST_F(DropdownTest, ListOpensAboveWithoutRoomBelow) {
    // The control now ends at 980, and three rows of 80 would reach down to 1220. Opened upwards,
    // the list starts at 900 - 240 = 660 with option 0 still on top.
    PlaceFromTopLeft(dropdown.Transform(), {100, 900});
    Tap({200, 940});
    GameObject* first = scene.Find("Dropdown List/Item 0: Korean");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(OnScreen(*first), (Vec2{100, 900 - 80 * 3}));
}

TEST_F(DropdownTest, DisablingClosesTheList) {
    Tap({200, 140});
    dropdown.Owner().SetActive(false);
    // Gives the removal of the list a frame to take effect.
    scene.Frame(Clock::DefaultStep);
    EXPECT_EQ(scene.Find("Dropdown List"), nullptr);
}

TEST_F(DropdownTest, OpeningTheListIsReportedOnceItIsThere) {
    std::vector<bool> opened;
    // Records whether the list can be found at the moment of the call, so a report sent too early
    // would show up as false.
    dropdown.onListOpened.AddListener(&dropdown, [&] { opened.push_back(scene.Find("Dropdown List") != nullptr); });
    Tap({200, 140});
    EXPECT_EQ(opened, std::vector<bool>{true});
    Tap({200, 140});  // on the list's blocker: closes, opens nothing
    EXPECT_FALSE(dropdown.IsExpanded());
    dropdown.options.clear();
    dropdown.Show();
    EXPECT_EQ(opened.size(), 1u) << "no list without options";
}

TEST_F(DropdownTest, ValueSetWithoutNotifyIsShownAndClampedButNotReported) {
    // Pairs of requested and resulting value: 7 is clamped to the last option, 2, and -1 to the
    // first, 0.
    const std::pair<int, int> cases[] = {{2, 2}, {0, 0}, {7, 2}, {-1, 0}};
    for (auto [requested, value] : cases) {
        dropdown.SetValueWithoutNotify(requested);
        EXPECT_EQ(dropdown.GetValue(), value) << requested;
        EXPECT_EQ(caption.GetText(), dropdown.options[value]);
    }
    EXPECT_TRUE(reported.empty());
}

TEST_F(DropdownTest, ListPictureLiesBehindTheRowsWhichStayClearButTheChosenOne) {
    dropdown.listSprite = std::make_shared<Sprite>();
    dropdown.listSprite->region = {0, 0, 340, 260};
    // The part of the picture that the rows cover. The rows start at (100, 180), so the picture
    // has to start 20 further left and 10 higher, at (80, 170), and keeps its full 340 by 260.
    dropdown.listSpriteArea = {20, 10, 300, 240};  // exactly the three 300x80 rows
    dropdown.SetValueWithoutNotify(1);
    Tap({200, 140});
    GameObject* backdrop = scene.Find("Dropdown List/List Backdrop");
    ASSERT_NE(backdrop, nullptr);
    EXPECT_EQ(ScreenTopLeft(*backdrop), (Vec2{80, 170}));
    EXPECT_EQ(backdrop->Transform().RectSize(), (Vec2{340, 260}));
    // The picture is larger than the rows and must not catch taps.
    EXPECT_FALSE(backdrop->GetComponent<Image>()->raycastTarget);
    EXPECT_EQ(backdrop->SiblingIndex(), 0) << "drawn before the rows";

    for (int i = 0; i < 3; ++i) {
        GameObject* item = scene.Find("Dropdown List/Item " + std::to_string(i) + ": " + dropdown.options[i]);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->GetComponent<Image>()->color.a, 0) << i;
        // Option 1 was chosen above, so the highlight belongs to that row and to no other.
        EXPECT_EQ(item->FindChild("Item Highlight") != nullptr, i == 1) << i;
    }
    // The clear rows still take the choice.
    Tap({200, 180 + 80 * 2 + 40});
    // The tap was at y 380, in the middle of the third row, which spans 340 to 420. The value set
    // without notice beforehand is missing from the record, as it should be.
    EXPECT_EQ(reported, std::vector<int>{2});
}
