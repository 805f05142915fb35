/*
 * Checks how AnimationState moves track time forward, reports the ends of animations and writes
 * poses into a Skeleton. The fixture builds both from the same figure data, and a state-wide
 * listener collects the names of the animations whose ends Update crosses. Time moves through
 * Update or by setting trackTime directly, but bones and slots change when Apply runs, so a test
 * has to apply before it reads a pose. Many expected values rest on "wave", which turns the arm
 * evenly from 0 to 90 degrees in one second.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/skeleton/AnimationState.h"
#include "tests/engine_skeleton/TestFigure.h"

namespace {
class AnimationStateTest : public testing::Test {
protected:
    std::shared_ptr<SkeletonData> data = LoadTestFigure();
    Skeleton skeleton{data};
    AnimationState state{data};
    std::vector<std::string> completed;

    void SetUp() override {
        Log::SetEcho(false);
        Log::Clear();
        ASSERT_TRUE(data);
        state.AddCompleteListener([this](TrackEntry& entry) { completed.push_back(entry.animation->name); });
    }

    void Step(float seconds, int steps) {
        for (int i = 0; i < steps; ++i) state.Update(seconds);
    }

    // Reads the bone's local rotation, so Apply is enough and no world transform has to be updated
    // first.
    float ArmRotationNow() {
        state.Apply(skeleton);
        return skeleton.FindBone("arm")->rotation;
    }
};

TEST_F(AnimationStateTest, LoopCompletesAtEveryWrapWhereStepsCrossTheEnd) {
    TrackEntry* entry = state.SetAnimation(0, "wave", true);
    ASSERT_NE(entry, nullptr);
    int own = 0;
    entry->complete = [&](TrackEntry&) { ++own; };

    Step(0.3f, 3);  // 0.9
    EXPECT_EQ(own, 0);
    Step(0.3f, 1);  // 1.2: crossed the first end
    EXPECT_EQ(own, 1);
    // 1.2 s wraps to 0.2 s of the second pass, so the arm stands at 18 degrees; the tolerance
    // takes up the rounding of the summed 0.3 steps.
    EXPECT_NEAR(ArmRotationNow(), 0.2f * 90, 1e-3f);
    Step(0.3f, 3);  // 2.1
    EXPECT_EQ(own, 2);
    state.Update(2.0f);  // 4.1: two more ends inside one step
    EXPECT_EQ(own, 4);
    EXPECT_EQ(completed.size(), 4u);
}

TEST_F(AnimationStateTest, OnceCompletesOnceAndHoldsTheLastFrame) {
    state.SetAnimation(0, "wave", false);
    // 0.25 has an exact binary form, so four steps sum to 1.0 without rounding: reaching the end
    // counts, not just passing it.
    Step(0.25f, 4);  // exactly at the end
    EXPECT_EQ(completed.size(), 1u);
    Step(0.25f, 20);
    EXPECT_EQ(completed.size(), 1u);
    EXPECT_FLOAT_EQ(ArmRotationNow(), 90);
}

TEST_F(AnimationStateTest, TimeScalesOfEntryAndStateMultiply) {
    TrackEntry* entry = state.SetAnimation(0, "wave", false);
    entry->timeScale = 0.5f;
    state.timeScale = 2.0f;
    state.Update(0.5f);
    EXPECT_FLOAT_EQ(entry->trackTime, 0.5f);
    entry->timeScale = 2.0f;
    // 0.125 * 2 * 2 adds 0.5 to the 0.5 already there; the new entry scale does not rescale time
    // already played.
    state.Update(0.125f);
    EXPECT_FLOAT_EQ(entry->trackTime, 1.0f);
    EXPECT_EQ(completed.size(), 1u);
}

TEST_F(AnimationStateTest, FrozenStateDoesNotAdvance) {
    TrackEntry* entry = state.SetAnimation(0, "wave", true);
    state.frozen = true;
    Step(0.5f, 4);
    EXPECT_EQ(entry->trackTime, 0);
    EXPECT_TRUE(completed.empty());
    state.frozen = false;
    state.Update(0.5f);
    EXPECT_FLOAT_EQ(entry->trackTime, 0.5f);
}

TEST_F(AnimationStateTest, KeyframeCurves) {
    struct Case {
        float time;
        float rotation;
    };
    // The eased stretch runs from 20 at 2 s to 30 at 3 s along 0.5 - 0.5 * cos(pi * t). At 2.25 s
    // t is 0.25 and the cosine 0.7071, which gives about 21.46.
    const Case cases[] = {
        {0.0f, 0},   {0.25f, 2.5f},  // linear from 0 to 10
        {1.0f, 10},  {1.5f, 10},
        {1.99f, 10},                                                  // stepped holds 10 until the next key
        {2.0f, 20},  {2.25f, 20 + 10 * (0.5f - 0.5f * 0.70710678f)},  // ease in-out
        {2.5f, 25},  {2.75f, 20 + 10 * (0.5f + 0.5f * 0.70710678f)},
        {3.0f, 30},  {9.0f, 30},  // past the last key
    };
    for (const Case& c : cases) {
        TrackEntry* entry = state.SetAnimation(0, "curves", false);
        // Placing the entry by hand samples the curve at exactly this time, with no steps to add
        // up.
        entry->trackTime = c.time;
        EXPECT_NEAR(ArmRotationNow(), c.rotation, 1e-3f) << "at " << c.time;
    }
}

TEST_F(AnimationStateTest, HigherTrackOverridesOnlyWhatItKeys) {
    state.SetAnimation(0, "wave", false)->trackTime = 0.5f;
    state.SetAnimation(1, "lift", false);
    state.Apply(skeleton);
    EXPECT_FLOAT_EQ(skeleton.FindBone("arm")->rotation, 60);  // track 1 wins
    EXPECT_FLOAT_EQ(skeleton.FindBone("hand")->y, 7);
    EXPECT_FLOAT_EQ(skeleton.FindBone("hand")->scaleX, 1);  // 2 in the setup pose, times 0.5

    state.ClearTrack(1);
    EXPECT_FLOAT_EQ(ArmRotationNow(), 45);             // track 0 at half way
    EXPECT_FLOAT_EQ(skeleton.FindBone("hand")->y, 0);  // back to the setup pose
    state.ClearTracks();
    EXPECT_FLOAT_EQ(ArmRotationNow(), 0);
}

TEST_F(AnimationStateTest, SlotTimelinesSwapAttachmentsAndColours) {
    state.SetAnimation(0, "blink", false)->trackTime = 0.25f;
    state.Apply(skeleton);
    Skeleton::Slot* hand = skeleton.FindSlot("hand");
    EXPECT_EQ(hand->attachment, data->FindAttachment("hand", "open"));
    EXPECT_FLOAT_EQ(hand->color.a, 0.75f);
    state.GetCurrent(0)->trackTime = 0.5f;
    state.Apply(skeleton);
    EXPECT_EQ(hand->attachment, nullptr);
    state.ClearTracks();
    state.Apply(skeleton);
    EXPECT_EQ(hand->attachment, data->FindAttachment("hand", "fist"));
    EXPECT_FLOAT_EQ(hand->color.a, 1);
}

TEST_F(AnimationStateTest, UnknownAnimationGivesNullAndAnErrorLine) {
    EXPECT_EQ(state.SetAnimation(0, "dance", true), nullptr);
    EXPECT_TRUE(Log::Contains("Skeleton \"TestFigure\" has no animation \"dance\""));
    EXPECT_EQ(state.GetCurrent(0), nullptr);
}

// The intro's pattern: at the end of a one-shot entry a handler starts a loop
// on the same track, and a later listener removes itself.
TEST_F(AnimationStateTest, HandlersMayReplaceTheEntryAndRemoveThemselves) {
    // Acts on one-shot entries alone; without the loop test, each wrap of the new loop would start
    // it over.
    state.AddCompleteListener([this](TrackEntry& entry) {
        if (entry.animation->name == "wave" && !entry.loop) state.SetAnimation(entry.track, "wave", true);
    });
    int changes = 0;
    int changeId = 0;
    // The id is known only once the call returns, so the lambda captures the variable by reference
    // and reads it later, when an end is reported.
    changeId = state.AddCompleteListener([&](TrackEntry&) {
        ++changes;
        state.RemoveCompleteListener(changeId);
    });
    state.SetAnimation(1, "wave", false);
    state.Update(2.5f);  // one end of the one-shot; its replacement starts at 0
    EXPECT_EQ(changes, 1);
    ASSERT_NE(state.GetCurrent(1), nullptr);
    EXPECT_TRUE(state.GetCurrent(1)->loop);
    // The 1.5 s of the step left after the one-shot's end are not passed on to the loop.
    EXPECT_EQ(state.GetCurrent(1)->trackTime, 0);

    Step(0.5f, 5);  // the loop wraps twice more
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(completed, (std::vector<std::string>{"wave", "wave", "wave"}));
}

TEST_F(AnimationStateTest, HandlerClearingTracksStopsFurtherEndsOfThatEntry) {
    state.SetAnimation(0, "wave", true)->complete = [this](TrackEntry&) { state.ClearTracks(); };
    // 3.5 s would cross three ends. The first still reaches the state's listener, and the other
    // two are dropped because the handler has emptied the track.
    state.Update(3.5f);
    EXPECT_EQ(completed.size(), 1u);
    EXPECT_EQ(state.GetCurrent(0), nullptr);
}

TEST_F(AnimationStateTest, EmptyAnimationEndsWithoutHanging) {
    state.SetAnimation(0, "still", true);
    state.SetAnimation(1, "still", false);
    Step(1 / 60.0f, 3);
    EXPECT_EQ(completed.size(), 4u);  // the loop at every step, the one-shot once
}

TEST_F(AnimationStateTest, ApplyRefusesASkeletonOfOtherData) {
    auto other = LoadTestFigure("Other");
    Skeleton foreign(other);
    state.SetAnimation(0, "lift", false);
    EXPECT_FALSE(state.Apply(foreign));
    // At time 0 "lift" already turns the arm to 60, so a 0 here shows that the refused Apply wrote
    // nothing to it.
    EXPECT_FLOAT_EQ(foreign.FindBone("arm")->rotation, 0);
}
}  // namespace
