/*
 * Checks how panels show and hide themselves and how the shared stack of open panels follows. Open
 * shows a hidden panel and stacks it, Close hides it and takes it off, and CloseLastPanel closes
 * the newest one. The stack is static and not part of a scene, so panels that are destroyed or
 * lost with their scene must leave it too, or the back key would reach a dead panel.
 */
#include <vector>

#include "dialogs/Panel.h"
#include "tests/dialogs/DialogTest.h"

namespace {
class PanelTest : public DialogTest {
protected:
    // A hidden panel as the scene authors one; without a group when asked.
    Panel& MakePanel(const std::string& name, bool withGroup = true) {
        GameObject& object = MakeRect(*canvas, name, Layout::Fill());
        if (withGroup) {
            // Alpha 0 together with blocked raycasts off is the hidden state that Open starts
            // from.
            CanvasGroup& group = object.AddComponent<CanvasGroup>();
            group.alpha = 0;
            group.blocksRaycasts = false;
        }
        return object.AddComponent<Panel>();
    }
    // Needs a panel with a group; the pointer is not checked, so do not call it for one made
    // without.
    static bool Shown(const Panel& panel) {
        const CanvasGroup* group = panel.Owner().GetComponent<CanvasGroup>();
        return group->alpha == 1 && group->blocksRaycasts;
    }
    // Returned by value, so the result is a snapshot that later calls do not change.
    static std::vector<Panel*> Stack() { return Panel::openPanels(); }
};
}  // namespace

TEST_F(PanelTest, TheBackKeyClosesTheNewestPanelFirst) {
    Panel& first = MakePanel("First");
    Panel& second = MakePanel("Second");
    Panel::CloseLastPanel();  // none open: nothing happens
    first.Open();
    second.Open();
    second.Open();  // shown already: not stacked again
    EXPECT_TRUE(Shown(first));
    EXPECT_EQ(Stack(), (std::vector<Panel*>{&first, &second}));

    Panel::CloseLastPanel();
    EXPECT_FALSE(Shown(second));
    EXPECT_TRUE(Shown(first));
    Panel::CloseLastPanel();
    EXPECT_FALSE(Shown(first));
    EXPECT_TRUE(Stack().empty());
}

TEST_F(PanelTest, AnUnstackedPanelOpensAndClosesButTheBackKeyLeavesIt) {
    Panel& free = MakePanel("Free");
    free.AddOpenPanels = false;
    free.Open();
    EXPECT_TRUE(Shown(free));
    EXPECT_TRUE(Stack().empty());
    // The stack is empty, so the back key finds nothing to close.
    Panel::CloseLastPanel();
    EXPECT_TRUE(Shown(free));
    free.Close();
    EXPECT_FALSE(Shown(free));
}

TEST_F(PanelTest, ClosingAPanelOffTheStackOnlyHidesIt) {
    Panel& stacked = MakePanel("Stacked");
    Panel& visible = MakePanel("Visible");
    CanvasGroup& group = *visible.Owner().GetComponent<CanvasGroup>();
    group.alpha = 1;  // authored shown: Open finds it shown and does not stack it
    visible.Open();
    stacked.Open();
    visible.Close();
    EXPECT_FALSE(Shown(visible));
    // Closing a panel that was never stacked must not take another one off in its place.
    EXPECT_EQ(Stack(), std::vector<Panel*>{&stacked});
}

TEST_F(PanelTest, APanelWithoutAGroupIsNeverStacked) {
    Panel& bare = MakePanel("Bare", false);
    bare.Open();
    EXPECT_TRUE(Stack().empty());
    bare.Close();
    EXPECT_TRUE(Stack().empty());
}

TEST_F(PanelTest, ADestroyedOrUnloadedPanelLeavesTheStack) {
    Panel& first = MakePanel("First");
    Panel& second = MakePanel("Second");
    first.Open();
    second.Open();
    scene->Destroy(second.Owner());
    // The frame lets the destruction finish before the stack is looked at.
    scene->Frame(Clock::DefaultStep);
    EXPECT_EQ(Stack(), std::vector<Panel*>{&first});
    // The old panels end here, so `first` and `second` must not be used below this line.
    StartSession();  // the whole scene goes
    EXPECT_TRUE(Stack().empty());
}
