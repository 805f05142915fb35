/*
 * Checks Skeleton's own state: how bones combine into world transforms, and which attachment a
 * slot holds after direct changes, animations and a reset. Local bone values are set first and
 * reach the world transforms through UpdateWorldTransform. Attachments can be set by name or by
 * pointer, even from another figure's data.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/skeleton/AnimationState.h"
#include "tests/engine_skeleton/TestFigure.h"

namespace {
TEST(Skeleton, WorldTransformFollowsTheParents) {
    auto data = LoadTestFigure();
    Skeleton skeleton(data);
    skeleton.FindBone("root")->y = 100;
    skeleton.FindBone("arm")->rotation = 90;  // counter-clockwise, Y up
    skeleton.UpdateWorldTransform();
    auto hand = skeleton.FindBone("hand")->world;
    // The hand lies 5 along the arm, and the arm's quarter turn makes that 5 upwards: 100 + 5 =
    // 105.
    auto origin = hand.Apply({0, 0});
    EXPECT_NEAR(origin.x, 10, 1e-4f);  // the arm sits at (10, 100) and points up
    EXPECT_NEAR(origin.y, 105, 1e-4f);
    auto tip = hand.Apply({1, 0});  // the hand's own scale of 2 applies on top
    EXPECT_NEAR(tip.x, 10, 1e-4f);
    EXPECT_NEAR(tip.y, 107, 1e-4f);
}

TEST(Skeleton, BorrowedAttachmentOutlastsAnimationsUntilSetupPose) {
    auto data = LoadTestFigure();
    auto donor = LoadTestFigure("Donor");
    Skeleton skeleton(data);
    AnimationState state(data);

    auto borrowed = donor->FindAttachment("body/square");
    ASSERT_NE(borrowed, nullptr);
    EXPECT_TRUE(skeleton.SetAttachment("body", borrowed));
    EXPECT_EQ(skeleton.FindSlot("body")->attachment, borrowed);

    state.SetAnimation(0, "blink", true);
    // Animations reset what they key, so this checks that a slot without keys keeps its borrowed
    // shape.
    state.Update(0.1f);
    state.Apply(skeleton);
    EXPECT_EQ(skeleton.FindSlot("body")->attachment, borrowed);  // blink keys only the hand
    EXPECT_EQ(skeleton.FindSlot("hand")->attachment, data->FindAttachment("hand", "open"));

    skeleton.SetToSetupPose();
    EXPECT_EQ(skeleton.FindSlot("body")->attachment, data->FindAttachment("body", "round"));
}

TEST(Skeleton, SetAttachmentReportsMissingSlotsAndNames) {
    auto data = LoadTestFigure();
    Skeleton skeleton(data);
    EXPECT_FALSE(skeleton.SetAttachment("tail", data->FindAttachment("body", "round")));
    // The explicit std::string picks the lookup by name; the failed call leaves the slot as it
    // was.
    EXPECT_FALSE(skeleton.SetAttachment("body", std::string("nothing")));
    EXPECT_EQ(skeleton.FindSlot("body")->attachment, data->FindAttachment("body", "round"));
    EXPECT_TRUE(skeleton.SetAttachment("body", std::string("square")));
    // An empty pointer is a valid value that clears the slot, so the call succeeds, unlike an
    // unknown name.
    EXPECT_TRUE(skeleton.SetAttachment("body", std::shared_ptr<const SkeletonAttachment>()));
    EXPECT_EQ(skeleton.FindSlot("body")->attachment, nullptr);
    EXPECT_EQ(data->FindAttachment("body"), nullptr);  // a path without a slash names nothing
    EXPECT_EQ(data->FindAttachment("nope/round"), nullptr);
}
}  // namespace
