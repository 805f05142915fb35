/*
 * Follows the intro from PlayAnimation to the moment the lobby group accepts input. The figures
 * play an opening on track 1 and then a loop, and the opening that hands over to the lobby is that
 * of the last figure in the list that has an animation. The tests step across the ends of the
 * openings, or take the animations away with Rebuild, and read the group's interactable flag.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/figure/FigureView.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/ui/CanvasGroup.h"
#include "flow/GameManager.h"
#include "flow/SkAnimation.h"
#include "tests/flow/FlowTestSetup.h"

namespace {
// Three intro figures at their own speeds: the last in the list ends its
// opening at 2 s, the others at 1.5 s and 6 s.
class IntroTest : public FlowTest {
protected:
    SkAnimation* intro = nullptr;
    CanvasGroup* missions = nullptr;
    std::vector<FigureView*> figures;

    void SetUp() override {
        FlowTest::SetUp();
        const float opening = Resources::Load<SkeletonData>("Figures/Intro")->FindAnimation("animation")->duration;
        scene.Build([&] {
            GameObject& lobby = Object("Group_Missions");
            missions = &lobby.AddComponent<CanvasGroup>();
            missions->alpha = 0;
            Object("GameManager").AddComponent<GameManager>().missionGroup = *missions;
            GameObject& root = Object("Intro");
            intro = &root.AddComponent<SkAnimation>();
            for (float seconds : {6.0f, 1.5f, 2.0f}) {
                auto& figure = Object("Figure", &root).AddComponent<FigureView>();
                figure.skeletonData = Resources::Load<SkeletonData>("Figures/Intro");
                // The opening's own length divided by the wanted seconds: an opening of 3 s would
                // run at 0.5 to last 6 s, and at 2 to last 1.5 s.
                figure.timeScale = opening / seconds;
                figure.freeze = true;
                figures.push_back(&figure);
            }
        });
        // One frame passes before the test body, which is why the intro sound is logged at time
        // Step and not at 0.
        scene.Frame(Step);
    }
};
}  // namespace

TEST_F(IntroTest, TheLobbyComesAliveOnceWhenTheLastFigureEndsItsOpening) {
    EXPECT_FALSE(missions->interactable) << "dead until the intro ends";
    intro->PlayAnimation();
    for (FigureView* figure : figures) EXPECT_FALSE(figure->freeze);
    EXPECT_EQ(Heard(AudioLog::Event::OneShot),
              (std::vector<std::pair<double, std::string>>{{Step, "Audio_FX/Pimo_gameIntro"}}));

    // 1.9 s lies after the 1.5 s figure's end and before the 2 s one's; the next 0.2 s crosses the
    // latter.
    scene.Advance(1.9);
    EXPECT_FALSE(missions->interactable) << "the second figure's end is not the intro's end";
    EXPECT_EQ(figures[1]->GetAnimationState().GetCurrent(1)->animation->name, "loop");
    scene.Advance(0.2);
    EXPECT_TRUE(missions->interactable);
    EXPECT_EQ(figures[2]->GetAnimationState().GetCurrent(1)->animation->name, "loop");

    // Later ends (the first figure's opening, every "loop" cycle) call nothing again.
    missions->interactable = false;
    // With the flag cleared a second hand-over would show, and 12 s takes in the slowest figure's
    // end at 6 s.
    scene.Advance(12);
    EXPECT_FALSE(missions->interactable);
    EXPECT_FLOAT_EQ(missions->alpha, 1) << "the one fade ran to its end";
    for (FigureView* figure : figures) EXPECT_EQ(figure->GetAnimationState().GetCurrent(1)->animation->name, "loop");
}

// As a figure whose file did not load: data without animations.
TEST_F(IntroTest, ALastFigureWhoseDataFailedHandsTheEndToTheOneBefore) {
    figures[2]->Rebuild(std::make_shared<SkeletonData>(), "", false);
    intro->PlayAnimation();
    scene.Advance(1.4);
    EXPECT_FALSE(missions->interactable);
    scene.Advance(0.2);
    EXPECT_TRUE(missions->interactable) << "the second figure ends its opening at 1.5 s";
}

TEST_F(IntroTest, WithNoFigureToPlayTheLobbyComesAtOnce) {
    for (FigureView* figure : figures) figure->Rebuild(std::make_shared<SkeletonData>(), "", false);
    intro->PlayAnimation();
    // Asked right after the call with no frame in between, so the hand-over has to happen inside
    // PlayAnimation.
    EXPECT_TRUE(missions->interactable);
}
