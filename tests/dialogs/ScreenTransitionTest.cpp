/*
 * Plays the fade of a ScreenTransition on the scene's clock and checks when the white image shows,
 * when the half-way action runs and when presses get through again. A counting button is the
 * probe: a tap that leaves its count unchanged was blocked. Taps move the clock too, so the waits
 * between them are chosen to land just before or just after 0.5 s and 1 s.
 */
#include "flow/ScreenTransition.h"
#include "scene/ScreenTransitionTemplate.h"
#include "tests/dialogs/DialogTest.h"

namespace {
class HalfWay : public Component {
public:
    Ref<Image> white;
    int runs = 0;
    float whiteSeen = 0;  // the white image's alpha when it ran
    void Run() {
        ++runs;
        if (white) whiteSeen = white->color.a;
    }
};

class ScreenTransitionTest : public DialogTest {
protected:
    // Declaration order is build order: the listener made for below counts in presses, transition
    // and white are looked up once root is placed, and halfWay takes its reference from white.
    int presses = 0;
    Button& below = MakeCountingButton();
    GameObject& root = Place(ScreenTransitionTemplate());
    ScreenTransition& transition = *scene->FindObjectOfType<ScreenTransition>();
    Image& white = *Named("Canvas/ScreenTransition/img_white").GetComponent<Image>();
    HalfWay& halfWay = MakeHalfWay("HalfWay");

    HalfWay& MakeHalfWay(std::string name) {
        HalfWay& made = scene->CreateObject(std::move(name)).AddComponent<HalfWay>();
        made.white = white;
        return made;
    }

    Button& MakeCountingButton() {
        Button& button = MakeButton(*canvas, "Button_Below", Layout::Centered({0, 0}, {400, 200}), {});
        button.onClick.AddListener(&button, [this] { ++presses; });
        return button;
    }
    // A tap takes two frames; the time it takes is counted in.
    bool TapGetsThrough() {
        int before = presses;
        Tap(below.Owner());
        return presses > before;
    }
};
}  // namespace

TEST_F(ScreenTransitionTest, TheWhiteImageStartsOffAndLetsPressesThrough) {
    EXPECT_FALSE(white.IsEnabled());
    EXPECT_TRUE(TapGetsThrough());
}

TEST_F(ScreenTransitionTest, RunsTheHalfWayActionAfterHalfASecondAndBlocksPressesThroughout) {
    transition.PlayTransition(&halfWay, &HalfWay::Run);
    EXPECT_TRUE(white.IsEnabled());
    scene->Advance(0.2);
    EXPECT_FALSE(TapGetsThrough());  // now 0.233 s in
    scene->Advance(0.25);            // 0.483 s
    EXPECT_EQ(halfWay.runs, 0);
    EXPECT_LT(white.color.a, 1);
    scene->Advance(0.02);  // 0.503 s
    EXPECT_EQ(halfWay.runs, 1);
    EXPECT_EQ(halfWay.whiteSeen, 1) << "fully white when the action runs";
    EXPECT_FALSE(TapGetsThrough());  // 0.536 s
    scene->Advance(0.43);            // 0.966 s
    EXPECT_FALSE(TapGetsThrough());  // 1.0 s: the release lands on the last frame of the fade
    scene->Advance(0.02);
    EXPECT_TRUE(TapGetsThrough());
    EXPECT_EQ(white.color.a, 0);
    EXPECT_TRUE(white.IsEnabled()) << "stays on, clear";
    EXPECT_EQ(halfWay.runs, 1);
}

TEST_F(ScreenTransitionTest, AStartOverRunsOnlyTheNewestActionOnce) {
    HalfWay& newer = MakeHalfWay("Newer");
    transition.PlayTransition(&halfWay, &HalfWay::Run);
    scene->Advance(0.3);
    transition.PlayTransition(&newer, &HalfWay::Run);
    // This is 0.79 s after the first start but only 0.49 s after the second. The first action's
    // half second has passed without it running, and the newer one is still 0.01 s short.
    scene->Advance(0.49);
    EXPECT_EQ(newer.runs, 0);
    scene->Advance(0.02);
    EXPECT_EQ(newer.runs, 1);
    // Goes past the end of the second fade, so an old action still pending or a second run of the
    // new one would show in the counts.
    scene->Advance(1);
    EXPECT_EQ(halfWay.runs, 0);
    EXPECT_EQ(newer.runs, 1);
    EXPECT_TRUE(TapGetsThrough());
}

TEST_F(ScreenTransitionTest, WithoutAnActionOrWithAFailingOneTheScreenClearsAgain) {
    transition.PlayTransition();
    scene->Advance(1.05);
    EXPECT_TRUE(TapGetsThrough());

    HalfWay& failing = MakeHalfWay("Failing");
    // The exception must end up in the log and not stop the fade: 1.05 s later the screen has to
    // be clear as usual.
    transition.PlayTransition(&failing, [] { throw std::runtime_error("half-way failed"); });
    scene->Advance(1.05);
    EXPECT_TRUE(Log::Contains("half-way failed"));
    EXPECT_TRUE(TapGetsThrough());
}

TEST_F(ScreenTransitionTest, WithoutTheWhiteImageTheScreenStillChanges) {
    ScreenTransition& bare = scene->CreateObject("Bare").AddComponent<ScreenTransition>();
    bare.PlayTransition(&halfWay, &HalfWay::Run);
    // No time has passed since the call: with no image to fade, the action runs inside
    // PlayTransition itself.
    EXPECT_EQ(halfWay.runs, 1);
    EXPECT_TRUE(Log::Contains("Bare has no white image"));
    EXPECT_TRUE(TapGetsThrough());
}
