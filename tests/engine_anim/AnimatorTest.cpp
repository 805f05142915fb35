/*
 * Steps an Animator frame by frame, sets triggers and checks the state it ends in, the triggers
 * left over and the calls its behaviours hear. The fixture gives each test a scene with one runner
 * machine, and some tests add behaviours or further machines. Recorder behaviours write to one
 * shared list, so the order of calls across states and behaviours can be compared as a whole.
 * Nothing happens when a trigger is set; the change comes with the next frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace {
constexpr double Step = Clock::DefaultStep;

// Shared by the Recorders of a test and filled in the order they are called. It outlives the
// fixture, so SetUp empties it.
std::vector<std::string> calls;

struct Recorder : StateMachineBehaviour {
    std::string tag;
    explicit Recorder(std::string tag) : tag(std::move(tag)) {}
    void OnStateEnter(Animator&) override { calls.push_back(tag + ".Enter"); }
    void OnStateUpdate(Animator&) override { calls.push_back(tag + ".Update"); }
    void OnStateExit(Animator&) override { calls.push_back(tag + ".Exit"); }
};

// The runner character's machine: idle, a jump with its landing, emotions.
class AnimatorTest : public testing::Test {
protected:
    void SetUp() override {
        calls.clear();
        Log::SetEcho(false);
        Log::Clear();
        animator = &AddRunner("Pimo");
    }

    Animator& AddRunner(const std::string& name) {
        auto& machine = scene.CreateObject(name).AddComponent<Animator>();
        // The machine begins in the first state added, here Idle, unless SetDefaultState names
        // another.
        for (const char* state : {"Idle", "Jump", "Joy", "Sad"}) machine.AddState(state);
        machine.AddTransition("Idle", "Jump_Start", "Jump");
        machine.AddTransition("Jump", "Jump_End", "Idle");
        machine.AddAnyStateTransition("Sad_Start", "Sad");
        machine.AddAnyStateTransition("Joy_Start", "Joy");
        machine.AddTransition("Joy", "Emotion_End", "Idle");
        machine.AddTransition("Sad", "Emotion_End", "Idle");
        return machine;
    }

    void Frame() { scene.Frame(Step); }

    Scene scene;
    Animator* animator = nullptr;
};
}  // namespace

TEST_F(AnimatorTest, EntersTheDefaultStateOnceAtTheFirstUpdate) {
    animator->AddBehaviour<Recorder>("Idle", "idle");
    // Adding states enters none of them: the name stays empty until the first frame.
    EXPECT_EQ(animator->CurrentStateName(), "");
    Frame();
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    Frame();
    Frame();
    // Three frames give one Enter and three Updates, because the frame that enters a state also
    // updates it.
    EXPECT_EQ(calls, (std::vector<std::string>{"idle.Enter", "idle.Update", "idle.Update", "idle.Update"}));
}

TEST_F(AnimatorTest, SetDefaultStateChoosesWhereItBegins) {
    // Set before the first frame, while no state has been entered yet.
    animator->SetDefaultState("Sad");
    Frame();
    EXPECT_EQ(animator->CurrentStateName(), "Sad");
}

TEST_F(AnimatorTest, TriggersTakeTheTransitionsThatLeaveTheCurrentState) {
    // Triggers in path are used one per frame to reach the start state, while those in set compete
    // within a single frame. What that frame does not use must still be set afterwards.
    const struct {
        const char* name;
        std::vector<const char*> path;  // triggers to reach the start state
        std::vector<const char*> set;   // then set together, one frame run
        const char* state;              // state after that frame
        std::vector<const char*> left;  // triggers still set
    } cases[] = {
        {"from its own state", {}, {"Jump_Start"}, "Jump", {}},
        {"from any state", {"Jump_Start"}, {"Joy_Start"}, "Joy", {}},
        {"any state may re-enter itself", {"Sad_Start"}, {"Sad_Start"}, "Sad", {}},
        {"not from another state", {}, {"Jump_End"}, "Idle", {"Jump_End"}},
        {"not from another state either", {"Jump_Start"}, {"Emotion_End"}, "Jump", {"Emotion_End"}},
        {"any state goes first, one change a frame", {}, {"Jump_Start", "Sad_Start"}, "Sad", {"Jump_Start"}},
        {"unknown trigger does nothing", {}, {"Fly"}, "Idle", {"Fly"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new machine for each case, so no state or trigger carries over. The frame after it
        // enters Idle before the first trigger is set.
        auto& machine = AddRunner(c.name);
        Frame();
        for (const char* trigger : c.path) {
            machine.SetTrigger(trigger);
            Frame();
        }
        for (const char* trigger : c.set) machine.SetTrigger(trigger);
        // One frame makes at most one change. With Jump_Start and Sad_Start both set in Idle, the
        // any-state transition wins: the machine goes to Sad, Sad_Start is used up and Jump_Start
        // stays set.
        Frame();
        EXPECT_EQ(machine.CurrentStateName(), c.state);
        for (const char* trigger : {"Jump_Start", "Jump_End", "Sad_Start", "Joy_Start", "Emotion_End", "Fly"}) {
            // The string_view makes the search compare text; two plain char pointers would be
            // compared by address.
            bool expected = std::find(c.left.begin(), c.left.end(), std::string_view(trigger)) != c.left.end();
            EXPECT_EQ(machine.IsTriggerSet(trigger), expected) << trigger;
        }
    }
}

TEST_F(AnimatorTest, ATriggerStaysSetUntilAStateUsesIt) {
    Frame();
    animator->SetTrigger("Jump_End");  // early: idle has no use for it
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    animator->SetTrigger("Jump_Start");
    Frame();
    EXPECT_EQ(animator->CurrentStateName(), "Jump");
    // No new trigger is set here: the Jump_End left from before the jump is used now, one frame
    // after Jump was entered, and takes the machine back to Idle.
    Frame();
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    EXPECT_FALSE(animator->IsTriggerSet("Jump_End"));
}

TEST_F(AnimatorTest, ResetTriggerClearsIt) {
    Frame();
    animator->SetTrigger("Jump_Start");
    animator->ResetTrigger("Jump_Start");
    // Resetting a trigger that was never set must do no harm.
    animator->ResetTrigger("Never_Set");
    Frame();
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    EXPECT_FALSE(animator->IsTriggerSet("Jump_Start"));
}

TEST_F(AnimatorTest, BehavioursHearExitThenEnterInTheOrderAttached) {
    animator->AddBehaviour<Recorder>("Idle", "idle1");
    animator->AddBehaviour<Recorder>("Idle", "idle2");
    animator->AddBehaviour<Recorder>("Jump", "jump");
    animator->AddBehaviour<Recorder>("Sad", "sad1");
    animator->AddBehaviour<Recorder>("Sad", "sad2");
    // Each row builds on the state the row before left. In a frame with a change, the old state
    // hears Exit but no Update, and the new one hears Enter and then Update. Sad_Start while in
    // Sad is a full change too, with Exit and Enter for the same behaviours.
    const struct {
        std::vector<const char*> triggers;  // set before the frame
        std::vector<std::string> calls;     // heard during it
    } frames[] = {
        {{}, {"idle1.Enter", "idle2.Enter", "idle1.Update", "idle2.Update"}},
        {{}, {"idle1.Update", "idle2.Update"}},
        {{"Jump_Start"}, {"idle1.Exit", "idle2.Exit", "jump.Enter", "jump.Update"}},
        {{"Sad_Start"}, {"jump.Exit", "sad1.Enter", "sad2.Enter", "sad1.Update", "sad2.Update"}},
        {{"Sad_Start"}, {"sad1.Exit", "sad2.Exit", "sad1.Enter", "sad2.Enter", "sad1.Update", "sad2.Update"}},
        {{"Emotion_End"}, {"sad1.Exit", "sad2.Exit", "idle1.Enter", "idle2.Enter", "idle1.Update", "idle2.Update"}},
    };
    int index = 0;
    for (const auto& frame : frames) {
        SCOPED_TRACE("frame " + std::to_string(index++));
        calls.clear();
        for (const char* trigger : frame.triggers) animator->SetTrigger(trigger);
        Frame();
        EXPECT_EQ(calls, frame.calls);
    }
}

TEST_F(AnimatorTest, BehaviourSeesTheAnimatorItBelongsTo) {
    struct Jumper : StateMachineBehaviour {
        void OnStateEnter(Animator& animator) override { animator.SetTrigger("Jump_End"); }
    };
    animator->AddBehaviour<Jumper>("Jump");
    Frame();
    animator->SetTrigger("Jump_Start");
    Frame();
    // The trigger was set while Jump was being entered, and that frame has already made its one
    // change. It therefore waits for the next frame, which returns to Idle.
    EXPECT_TRUE(animator->IsTriggerSet("Jump_End"));
    Frame();
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
}

TEST_F(AnimatorTest, ExitTransitionLeavesAfterItsTimeInTheState) {
    animator->SetExitTransition("Joy", 0.5, "Idle");
    Frame();
    animator->SetTrigger("Joy_Start");
    Frame();
    ASSERT_EQ(animator->CurrentStateName(), "Joy");
    // Time in Joy counts from the end of the frame that entered it. This stops one step short of
    // 0.5 s, and the single frame that follows completes it.
    scene.Advance(0.5 - Step);
    EXPECT_EQ(animator->CurrentStateName(), "Joy");
    Frame();
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    scene.Advance(1.0);
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
}

TEST_F(AnimatorTest, UnknownStatesAreLoggedAndIgnored) {
    animator->AddTransition("Idle", "Fly_Start", "Fly");
    // An unknown state yields no behaviour, so the caller gets null and must not use the result
    // unchecked.
    EXPECT_EQ(animator->AddBehaviour<Recorder>("Fly", "fly"), nullptr);
    EXPECT_TRUE(Log::Contains("Animator on \"Pimo\": no state \"Fly\""));
    Frame();
    animator->SetTrigger("Fly_Start");
    // The transition to "Fly" was not kept, so its trigger finds nothing to take and the machine
    // stays in Idle.
    Frame();
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
}
