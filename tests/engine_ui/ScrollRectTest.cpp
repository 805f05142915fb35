/*
 * Checks how a scroll view moves its content, both by normalized position and by dragging. The
 * fixture hangs 900 units of content in a 300-unit view whose top is at 100, which leaves 600
 * units of travel. Position 1 shows the top of the content and 0 the bottom.
 */
#include "engine/ui/ScrollRect.h"
#include "tests/engine_ui/UiTestScene.h"

namespace {
class ScrollRectTest : public UiTestScene {
protected:
    // Members are initialised in this order: scroll and content both need view to exist first.
    GameObject& view = Box("View", {100, 100}, {400, 300});
    ScrollRect& scroll = view.AddComponent<ScrollRect>();
    GameObject& content = Box("Content", {0, 0}, {400, 900}, &view);

    void SetUp() override { scroll.content = &content; }
    // OnScreen gives the pivot's position. That is the top edge only while the pivot is at the
    // top, as Box leaves it.
    float ContentTop() const { return OnScreen(content).y; }
    void Move(Vec2 at) { Pointer(Input::PointerEvent::Kind::Move, at); }
};
}  // namespace

TEST_F(ScrollRectTest, NormalizedPositionMovesTheContent) {
    struct Case {
        float position, contentTop, readBack;
    };
    const Case cases[] = {
        {1, 100, 1}, {0, 100 - 600, 0}, {0.5f, 100 - 300, 0.5f}, {2, 100, 1}, {-1, 100 - 600, 0},
    };
    for (const Case& c : cases) {
        scroll.SetVerticalNormalizedPosition(c.position);
        EXPECT_FLOAT_EQ(ContentTop(), c.contentTop) << c.position;
        EXPECT_FLOAT_EQ(scroll.GetVerticalNormalizedPosition(), c.readBack) << c.position;
    }
}

TEST_F(ScrollRectTest, WorksWithAScaledViewAndACentredContentPivot) {
    view.Transform().localScale = {2, 2};
    content.Transform().pivot = {0.5f, 0.5f};
    scroll.SetVerticalNormalizedPosition(0);
    // The pivot is now the middle of the content, 450 above its bottom. With the bottoms aligned
    // it sits at 300 - 450 = -150 in the view, doubled by the scale: 100 - 300 = -200 on screen.
    EXPECT_FLOAT_EQ(OnScreen(content).y, 100 + 2 * (300 - 450));
    scroll.SetVerticalNormalizedPosition(1);
    EXPECT_FLOAT_EQ(OnScreen(content).y, 100 + 2 * 450);
}

TEST_F(ScrollRectTest, ShortContentStaysAtTheTop) {
    content.Transform().size.y = 200;
    scroll.SetVerticalNormalizedPosition(0);
    EXPECT_FLOAT_EQ(ContentTop(), 100);
    // With nothing to scroll, the position reads 1 even after 0 was set.
    EXPECT_FLOAT_EQ(scroll.GetVerticalNormalizedPosition(), 1);
}

TEST_F(ScrollRectTest, DragScrollsWithinTheEndsAndCancelsTheClick) {
    int clicks = 0;
    CountingButton("Entry", {0, 0}, {400, 100}, clicks, &content);
    Down({300, 150});
    Move({300, 145});
    EXPECT_FLOAT_EQ(ContentTop(), 100) << "below the drag threshold";
    // The drag begins here, at y 130, and not at the press. The next move goes 100 further up, so
    // the top ends at 100 - 100 = 0; measured from the press at 150 it would be -20.
    Move({300, 130});
    Move({300, 30});
    EXPECT_FLOAT_EQ(ContentTop(), 0) << "follows from where the drag began";
    Move({300, -900});
    EXPECT_FLOAT_EQ(scroll.GetVerticalNormalizedPosition(), 0) << "stops at the bottom end";
    Up({300, -900});
    EXPECT_EQ(clicks, 0);
    Move({300, 900});
    EXPECT_FLOAT_EQ(scroll.GetVerticalNormalizedPosition(), 0) << "moves without a press do nothing";
}

TEST_F(ScrollRectTest, SmallMovesStillClick) {
    int clicks = 0;
    CountingButton("Entry", {0, 0}, {400, 100}, clicks, &content);
    Down({300, 150});
    Move({303, 153});
    Up({303, 153});
    EXPECT_EQ(clicks, 1);
}
