/*
 * Drives an Animator through states whose behaviours start skeleton animations, and checks what
 * ends up on the figure's tracks. SetTrigger only asks for a transition; the frame that follows
 * makes it, and entering the state plays the clip on the track numbered by its layer. State adds a
 * state together with its behaviour. The fixture puts the figure on a child, so the behaviour has
 * to look below the animated object to find it.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/figure/FigureView.h"
#include "engine/skeleton/SkeletonData.h"
#include "flow/OsseoAnimationBehavior.h"
#include "tests/flow/FlowTestSetup.h"

namespace {
class OsseoAnimationBehaviorTest : public FlowTest {
protected:
    Animator* animator = nullptr;
    FigureView* body = nullptr;

    // A character whose figure sits on a child of the animated object.
    void SetUp() override {
        FlowTest::SetUp();
        scene.Build([&] {
            GameObject& root = Object("Pimo");
            animator = &root.AddComponent<Animator>();
            body = &AddFigure(Object("Body", &root));
        });
    }

    FigureView& AddFigure(GameObject& object) {
        auto& figure = object.AddComponent<FigureView>();
        figure.skeletonData = Resources::Load<SkeletonData>("Figures/PIMO");
        return figure;
    }

    // The first state added is entered without any trigger, so tests that need Idle at the start
    // add it first.
    OsseoAnimationBehavior& State(const char* name, const char* clip, int layer = 0, float timeScale = 1,
                                  bool loop = false) {
        animator->AddState(name);
        auto* behaviour = animator->AddBehaviour<OsseoAnimationBehavior>(name);
        behaviour->animationClip = clip;
        behaviour->layer = layer;
        behaviour->timeScale = timeScale;
        behaviour->loop = loop;
        return *behaviour;
    }
};

struct EntryCase {
    const char* clip;
    int layer;
    float timeScale;
    bool loop;
};
class OsseoEntries : public OsseoAnimationBehaviorTest, public ::testing::WithParamInterface<EntryCase> {};
}  // namespace

TEST_P(OsseoEntries, EnteringTheStatePlaysItsAnimationOnItsTrack) {
    const EntryCase& c = GetParam();
    State("Idle", "idle", 0, 1, true);
    auto& played = State("Next", c.clip, c.layer, c.timeScale, c.loop);
    animator->AddAnyStateTransition("Go", "Next");
    scene.Frame(Step);
    animator->SetTrigger("Go");
    scene.Frame(Step);

    // The layer is the track index: the "sad" case looks at track 2, where the idle on track 0
    // cannot be mistaken for it.
    TrackEntry* entry = body->GetAnimationState().GetCurrent(c.layer);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry, played.LastEntry());
    EXPECT_EQ(entry->animation->name, c.clip);
    EXPECT_EQ(entry->loop, c.loop);
    EXPECT_FLOAT_EQ(entry->timeScale, c.timeScale);
    EXPECT_EQ(played.Figure(), body);
}

INSTANTIATE_TEST_SUITE_P(Clips, OsseoEntries,
                         ::testing::Values(EntryCase{"jump", 0, 1, false}, EntryCase{"cheer", 0, 1.5f, true},
                                           EntryCase{"sad", 2, 0.5f, false}));

TEST_F(OsseoAnimationBehaviorTest, KeepsTheFirstFigureAndFindsAnotherOnceItIsGone) {
    auto& idle = State("Idle", "idle", 0, 1, true);
    State("Joy", "joy");
    animator->AddAnyStateTransition("Joy_Start", "Joy");
    animator->AddTransition("Joy", "Emotion_End", "Idle");
    scene.Frame(Step);
    EXPECT_EQ(idle.Figure(), body);

    // Both figures are alive now; going to Joy and back enters Idle again, which must keep the
    // figure it already found.
    FigureView& second = AddFigure(Object("Spare", &animator->Owner()));
    animator->SetTrigger("Joy_Start");
    scene.Frame(Step);
    animator->SetTrigger("Emotion_End");
    scene.Frame(Step);
    EXPECT_EQ(idle.Figure(), body);

    scene.Destroy(body->Owner());
    // The same round trip with body gone: this time entering Idle must end with the spare figure
    // playing.
    animator->SetTrigger("Joy_Start");
    scene.Frame(Step);
    animator->SetTrigger("Emotion_End");
    scene.Frame(Step);
    EXPECT_EQ(idle.Figure(), &second);
    EXPECT_EQ(second.GetAnimationState().GetCurrent(0)->animation->name, "idle");
}

TEST_F(OsseoAnimationBehaviorTest, AnUnknownAnimationLeavesTheTrackAsItWas) {
    State("Idle", "idle", 0, 1, true);
    auto& broken = State("Broken", "no_such_animation");
    animator->AddAnyStateTransition("Go", "Broken");
    scene.Frame(Step);
    animator->SetTrigger("Go");
    scene.Frame(Step);
    // Nothing could be started, so the behaviour has no entry, while the idle loop from before
    // still holds track 0.
    EXPECT_EQ(broken.LastEntry(), nullptr);
    EXPECT_EQ(body->GetAnimationState().GetCurrent(0)->animation->name, "idle");
}
