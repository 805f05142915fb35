#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/SkeletonDrawList.h"

namespace {
struct Extent {
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    int vertices = 0;
};

Extent Measure(const Skeleton& skeleton) {
    SkeletonDrawList list;
    list.Build(skeleton, {});
    Extent extent;
    for (const auto& batch : list.batches)
        for (const auto& v : batch.vertices) {
            extent.minX = std::min(extent.minX, v.x), extent.maxX = std::max(extent.maxX, v.x);
            extent.minY = std::min(extent.minY, v.y), extent.maxY = std::max(extent.maxY, v.y);
            ++extent.vertices;
        }
    return extent;
}

std::shared_ptr<SkeletonData> LoadFigure(const std::string& path) {
    Resources::SetRoot("resources");
    Log::SetEcho(false);
    auto data = Resources::Load<SkeletonData>(path);
    EXPECT_TRUE(data) << path;
    return data;
}

TEST(Figures, TheFourFriendsStandAbout300UnitsTallWithEveryAnimation) {
    for (const char* name : {"Figures/PIMO", "Figures/NUVA", "Figures/KOBI", "Figures/DALU"}) {
        auto data = LoadFigure(name);
        if (!data) continue;
        for (const char* animation : {"idle", "jump", "joy", "sad", "cheer"})
            EXPECT_NE(data->FindAnimation(animation), nullptr) << name << " " << animation;
        EXPECT_NEAR(data->FindAnimation("jump")->duration, 0.6f, 0.1f) << name;

        Skeleton skeleton(data);
        Extent extent = Measure(skeleton);
        EXPECT_GT(extent.maxY - extent.minY, 250) << name;
        EXPECT_LT(extent.maxY, 340) << name;
        EXPECT_GT(extent.minY, -10) << name;  // standing on the origin, or floating above it
        EXPECT_LT(extent.maxX - extent.minX, 400) << name;
    }
}

TEST(Figures, IntroPlaysOnceThenLoops) {
    auto data = LoadFigure("Figures/Intro");
    ASSERT_TRUE(data);
    ASSERT_NE(data->FindAnimation("animation"), nullptr);
    ASSERT_NE(data->FindAnimation("loop"), nullptr);
    EXPECT_GT(data->FindAnimation("animation")->duration, 1.0f);
}

// The game freezes the dust on its first frame between landings and lets it
// run out after them, so both ends must show nothing.
TEST(Figures, DustShowsNothingAtItsStartAndEnd) {
    auto data = LoadFigure("Figures/dust_effect");
    ASSERT_TRUE(data);
    Skeleton skeleton(data);
    AnimationState state(data);
    for (const char* name : {"dust_effect", "animation"}) {
        TrackEntry* entry = state.SetAnimation(1, name, false);
        ASSERT_NE(entry, nullptr) << name;
        state.Apply(skeleton);
        skeleton.UpdateWorldTransform();
        EXPECT_EQ(Measure(skeleton).vertices, 0) << name;
        entry->trackTime = entry->animation->duration * 0.5f;
        state.Apply(skeleton);
        skeleton.UpdateWorldTransform();
        EXPECT_GT(Measure(skeleton).vertices, 0) << name;
        state.Update(entry->animation->duration);
        state.Apply(skeleton);
        skeleton.UpdateWorldTransform();
        EXPECT_EQ(Measure(skeleton).vertices, 0) << name;
    }
}
}  // namespace

// The feet stay on the ground line: no pose of any animation reaches below
// it, or below the rest pose where the feet's outline already does (the
// intro's four friends grow from their feet, never up from under the ground).
TEST(Figures, NoPoseSinksBelowTheRestPose) {
    for (const char* name : {"Figures/PIMO", "Figures/NUVA", "Figures/KOBI", "Figures/DALU", "Figures/Intro"}) {
        auto data = LoadFigure(name);
        if (!data) continue;
        Skeleton skeleton(data);
        skeleton.UpdateWorldTransform();
        const float ground = std::min(Measure(skeleton).minY, 0.0f);  // NUVA floats above the line
        AnimationState state(data);
        for (const SkeletalAnimation& animation : data->animations)
            for (float time = 0; time <= animation.duration; time += 1.0f / 60) {
                state.SetAnimation(0, animation.name, false)->trackTime = time;
                state.Apply(skeleton);
                skeleton.UpdateWorldTransform();
                Extent extent = Measure(skeleton);
                if (extent.vertices > 0) {
                    EXPECT_GE(extent.minY, ground - 1) << name << " " << animation.name << " at " << time << " s";
                }
            }
    }
}
