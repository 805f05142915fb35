/*
 * Checks where the vertical and horizontal layout groups put a list's children and how a content
 * size fitter resizes the list. A test fills the list, runs the layout with LayoutNow or a whole
 * frame, then compares corners measured from the list's own corner. Expected values are written
 * out as sums of padding, sizes and spacing.
 */
#include <vector>

#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "tests/engine_ui/UiTestScene.h"

namespace {
class LayoutTest : public UiTestScene {
protected:
    GameObject& list = Box("List", {100, 100}, {400, 1000});

    // Where an object's top-left corner is, right and down from the list's.
    Vec2 InList(const GameObject& object) { return ScreenTopLeft(object) - ScreenTopLeft(list); }
    std::vector<Vec2> Corners() {
        std::vector<Vec2> corners;
        for (GameObject* child : list.Children()) corners.push_back(InList(*child));
        return corners;
    }
};
}  // namespace

TEST_F(LayoutTest, VerticalStacksActiveChildrenWithPaddingAndSpacing) {
    auto& group = list.AddComponent<VerticalLayoutGroup>();
    group.padding = {10, 20, 30, 40};
    group.spacing = 5;
    scene.CreateObject("A", &list).Transform().size = {100, 50};  // centred pivot
    // B adds neither its height nor a gap: C starts at 30 + 50 + 5 = 85, straight after A.
    Box("B", {0, 0}, {200, 60}, &list).SetActive(false);
    Box("C", {0, 0}, {200, 70}, &list);
    group.LayoutNow();
    EXPECT_EQ(Corners(), (std::vector<Vec2>{{10, 30}, {0, 0}, {10, 85}})) << "inactive B keeps its place";
    // The padding order is left, right, top, bottom, so the width is 10 + 200 + 20 = 230.
    EXPECT_EQ(group.PreferredSize(), (Vec2{230, 30 + 50 + 5 + 70 + 40}));
}

TEST_F(LayoutTest, AlignmentSharesOutTheSpareRoom) {
    struct Case {
        TextAnchor alignment;
        std::vector<Vec2> corners;
    };
    // A row of 100 + 10 + 100 in a 400x1000 box.
    const Case cases[] = {
        {TextAnchor::UpperLeft, {{0, 0}, {110, 0}}},
        {TextAnchor::MiddleCenter, {{95, 475}, {205, 450}}},
        {TextAnchor::LowerRight, {{190, 950}, {300, 900}}},
    };
    auto& group = list.AddComponent<HorizontalLayoutGroup>();
    group.spacing = 10;
    Box("A", {0, 0}, {100, 50}, &list);
    Box("B", {0, 0}, {100, 100}, &list);
    for (const Case& c : cases) {
        group.childAlignment = c.alignment;
        group.LayoutNow();
        // The row leaves 400 - 210 = 190 spare across, so centring starts at 95. Down the box each
        // child is aligned by its own height: A gets (1000 - 50) / 2 = 475, B gets 450.
        EXPECT_EQ(Corners(), c.corners) << static_cast<int>(c.alignment);
    }
}

TEST_F(LayoutTest, LaysOutEveryFrame) {
    list.AddComponent<VerticalLayoutGroup>();
    Box("A", {0, 0}, {100, 50}, &list);
    GameObject& b = Box("B", {300, 300}, {100, 50}, &list);
    scene.Frame(Clock::DefaultStep);
    EXPECT_EQ(InList(b), (Vec2{0, 50}));
}

TEST_F(LayoutTest, FitterSizesTheContentToItsEntriesAndSkipsDestroyedOnes) {
    auto& group = list.AddComponent<VerticalLayoutGroup>();
    group.padding.top = group.padding.bottom = 10;
    group.spacing = 20;
    auto& fitter = list.AddComponent<ContentSizeFitter>();
    fitter.verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    Box("Old", {0, 0}, {300, 100}, &list);
    // Destroyed children stay in the child list until a frame has run, so Old still holds index 0
    // below and Child(3) is the third entry.
    for (GameObject* old : list.Children()) Destroy(*old);
    for (int i = 0; i < 3; ++i) Box("Entry", {0, 0}, {300, 100}, &list);
    group.LayoutNow();  // same frame as the destruction, as a list rebuild does it
    EXPECT_EQ(list.Transform().size, (Vec2{400, 10 + 3 * 100 + 2 * 20 + 10})) << "width is not fitted";
    EXPECT_EQ(InList(list.Child(3)), (Vec2{0, 10 + 2 * 120}));
}
