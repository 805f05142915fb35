/*
 * Drives buttons, triggers, images and canvas groups with queued pointer events and checks who
 * reacts. Down and Up each queue one event and run one frame, so an assertion after them sees the
 * event already handled. Listeners add to local counters or lists held by reference. The tests
 * change state between press and release to show that a click depends on both moments.
 */
#include <string>
#include <vector>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Text.h"
#include "tests/engine_ui/UiTestScene.h"

namespace {
class PointerEventsTest : public UiTestScene {};
}  // namespace

TEST_F(PointerEventsTest, ClicksOnlyWhenReleasedOnTheSameButton) {
    struct Case {
        const char* what;
        Vec2 release;
        int clicksA, clicksB;
    };
    const Case cases[] = {
        {"released inside", {50, 50}, 1, 0},
        {"released on its label", {20, 20}, 1, 0},
        {"released on another button", {250, 50}, 0, 0},
        {"released outside", {600, 600}, 0, 0},
    };
    // The counters live for one pass and the listeners hold references to them, so the buttons
    // must be gone before the pass ends.
    for (const Case& c : cases) {
        int clicksA = 0, clicksB = 0;
        Button& a = CountingButton("A", {0, 0}, {100, 100}, clicksA);
        CountingButton("B", {200, 0}, {100, 100}, clicksB);
        // The label is a child of A, so a release that lands on it still counts as a release on A.
        scene.CreateObject("Label", &a.Owner()).AddComponent<Text>();  // centred on A's corner
        Down({50, 50});
        EXPECT_EQ(clicksA, 0) << c.what << ": nothing on press";
        Up(c.release);
        EXPECT_EQ(clicksA, c.clicksA) << c.what;
        EXPECT_EQ(clicksB, c.clicksB) << c.what;
        // Clears what this case built but keeps the fixture's event system, which later cases
        // still need. The frame afterwards completes the destruction, so old buttons cannot catch
        // the next press.
        for (GameObject* root : scene.Roots())
            if (root->name != "EventSystem") Destroy(*root);
        scene.Frame(Clock::DefaultStep);
    }
}

TEST_F(PointerEventsTest, PressAndReleaseInOneFrameClick) {
    int clicks = 0;
    CountingButton("Button", {0, 0}, {100, 100}, clicks);
    // Both events are queued before the one frame runs. Down and Up would spread them over two
    // frames and miss this case.
    scene.input.QueuePointer({Input::PointerEvent::Kind::Down, {50, 50}});
    scene.input.QueuePointer({Input::PointerEvent::Kind::Up, {50, 50}});
    scene.Frame(Clock::DefaultStep);
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerEventsTest, PointerDownFiresOnPressOnTheNearestTrigger) {
    std::vector<std::string> heard;
    GameObject& outer = Box("Outer", {0, 0}, {300, 300});
    outer.AddComponent<EventTrigger>().AddPointerDown(&outer, [&] { heard.push_back("outer"); });
    GameObject& inner = Box("Inner", {0, 0}, {100, 100}, &outer);
    inner.AddComponent<EventTrigger>().AddPointerDown(&inner, [&] { heard.push_back("inner"); });
    // Plain has an image but no trigger, so it catches the press and the search climbs to its
    // parent Inner. It stops there: Outer does not hear this press.
    Box("Plain", {0, 0}, {50, 50}, &inner);
    Down({20, 20});
    EXPECT_EQ(heard, std::vector<std::string>{"inner"}) << "heard on press, before any release";
    Up({20, 20});
    // This point is outside Inner's 100x100 but inside Outer's 300x300, so Outer is now the
    // nearest trigger.
    Down({200, 200});
    EXPECT_EQ(heard, (std::vector<std::string>{"inner", "outer"}));
}

TEST_F(PointerEventsTest, ImageOnTopBlocksTheButtonBelow) {
    int clicks = 0;
    Button& button = CountingButton("Button", {0, 0}, {100, 100}, clicks);
    // White is created after the button and so lies over it. Zero alpha hides it but does not stop
    // it from catching presses.
    GameObject& white = Box("White", {0, 0}, {1920, 1080});
    Image& whiteImage = *white.GetComponent<Image>();
    whiteImage.color.a = 0;
    Tap({50, 50});
    EXPECT_EQ(clicks, 0);

    Down({50, 50});
    // The button is uncovered while the pointer is down. The release then lands on the button, but
    // the press belonged to White, so no click follows.
    whiteImage.raycastTarget = false;
    Up({50, 50});
    EXPECT_EQ(clicks, 0) << "a blocked press stays blocked when the blocker goes";
    Tap({50, 50});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button.IsPressed(), false);
}

TEST_F(PointerEventsTest, GroupsSwitchOffButtonsBelowButNotPressCatching) {
    struct Case {
        const char* what;
        bool interactable, blocksRaycasts;
        int clicks, heardBelow;
    };
    const Case cases[] = {
        {"plain group", true, true, 1, 0},
        {"not interactable: the press is caught but does nothing", false, true, 0, 0},
        {"not blocking: the press reaches what lies below", true, false, 0, 1},
    };
    for (const Case& c : cases) {
        int clicks = 0, heardBelow = 0;
        GameObject& below = Box("Below", {0, 0}, {100, 100});
        below.AddComponent<EventTrigger>().AddPointerDown(&below, [&] { ++heardBelow; });
        // The panel has no image of its own, so within it the button alone can catch a press. When
        // the group stops blocking, the tap goes through to Below.
        GameObject& panel = ScreenRect(scene, "Panel", {0, 0}, {1920, 1080});
        CanvasGroup& group = panel.AddComponent<CanvasGroup>();
        group.interactable = c.interactable;
        group.blocksRaycasts = c.blocksRaycasts;
        Button& button = CountingButton("Button", {0, 0}, {100, 100}, clicks, &panel);
        // The button's own flag is untouched here, so the answer comes from the group above it.
        // Blocking plays no part: the third case is interactable although no press reaches the
        // button.
        EXPECT_EQ(button.IsInteractable(), c.interactable) << c.what;
        Tap({50, 50});
        EXPECT_EQ(clicks, c.clicks) << c.what;
        EXPECT_EQ(heardBelow, c.heardBelow) << c.what;
        for (GameObject* root : scene.Roots())
            if (root->name != "EventSystem") Destroy(*root);
        scene.Frame(Clock::DefaultStep);
    }
}

TEST_F(PointerEventsTest, NonInteractableButtonNeitherClicksNorDarkens) {
    int clicks = 0;
    Button& button = CountingButton("Button", {0, 0}, {100, 100}, clicks);
    button.interactable = false;
    Down({50, 50});
    EXPECT_FALSE(button.IsPressed());
    Up({50, 50});
    EXPECT_EQ(clicks, 0);
}

TEST_F(PointerEventsTest, ButtonTurnedOffWhilePressedDoesNotClick) {
    int clicks = 0;
    Button& button = CountingButton("Button", {0, 0}, {100, 100}, clicks);
    Down({50, 50});
    // The press was accepted while the button was still interactable, so the state has to be
    // checked again on release.
    button.interactable = false;
    Up({50, 50});
    EXPECT_EQ(clicks, 0);
}

TEST_F(PointerEventsTest, PressedButtonDarkensItsGraphicUntilRelease) {
    int clicks = 0;
    Button& button = CountingButton("Button", {0, 0}, {100, 100}, clicks);
    Image& image = *button.Owner().GetComponent<Image>();
    // Red is FF, which is 1 as a float, so the drawn red on a press equals the darkening factor: 1
    // x 0.85.
    image.color = Color::FromHex(0xFF7A59);
    Down({50, 50});
    EXPECT_TRUE(button.IsPressed());
    EXPECT_FLOAT_EQ(image.DrawColor().r, 0.85f);
    EXPECT_FLOAT_EQ(image.DrawColor().a, 1) << "alpha is not darkened";
    EXPECT_EQ(image.color, Color::FromHex(0xFF7A59)) << "the colour itself is left alone";
    Up({600, 600});
    EXPECT_FALSE(button.IsPressed());
    EXPECT_FLOAT_EQ(image.DrawColor().r, 1);

    GameObject& other = Box("Target", {0, 0}, {10, 10}, &button.Owner());
    other.GetComponent<Image>()->raycastTarget = false;
    // With a target graphic set, the press darkens that graphic and leaves the button's own image
    // at full colour.
    button.targetGraphic = other.GetComponent<Image>();
    Down({50, 50});
    EXPECT_FLOAT_EQ(other.GetComponent<Image>()->DrawColor().g, 0.85f);
    EXPECT_FLOAT_EQ(image.DrawColor().r, 1);
    // No release is sent here. Deactivation itself has to end the press, or the target would stay
    // dark.
    button.Owner().SetActive(false);
    EXPECT_FLOAT_EQ(other.GetComponent<Image>()->DrawColor().g, 1) << "deactivating ends the press";
}

TEST_F(PointerEventsTest, ListenerMayDestroyItsButton) {
    int clicks = 0;
    Button& button = CountingButton("Button", {0, 0}, {100, 100}, clicks);
    // This listener runs while onClick is still calling its listeners, so the event must survive
    // the loss of its own button. The counting listener was added first, and the click is still
    // counted once.
    button.onClick.AddListener(&button, [&] { Destroy(button.Owner()); });
    Tap({50, 50});
    EXPECT_EQ(clicks, 1);
    // The frame run by the release has finished the destruction, so the lookup by name finds
    // nothing.
    EXPECT_EQ(scene.Find("Button"), nullptr);
    Tap({50, 50});
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerEventsTest, InstallIsOncePerScene) {
    // The fixture has already installed the system, so a second call has to return that same
    // object. A second system would handle each event again and count two clicks.
    EXPECT_EQ(&EventSystem::Install(scene), &events);
    int clicks = 0;
    CountingButton("Button", {0, 0}, {100, 100}, clicks);
    Tap({50, 50});
    EXPECT_EQ(clicks, 1) << "one event system, one click";
    events.SetEnabled(false);
    Tap({50, 50});
    EXPECT_EQ(clicks, 1);
}
