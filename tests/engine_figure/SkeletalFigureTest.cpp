/*
 * Checks how a figure component follows the scene clock, keeps or changes its pose, and swaps its
 * data, animations and attachments. The fixture loads two shipped data sets and gives the first to
 * a FigureView in a scene; the tests then start animations, step time with scene.Advance and read
 * back tracks, bones, slots and log lines. Completion counts come from a listener on the current
 * animation state, so it has to be registered again after that state is rebuilt.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/figure/FigureView.h"
#include "engine/figure/WorldFigure.h"
#include "tests/engine_figure/ShippedFigures.h"

namespace {
class SkeletalFigureTest : public ::testing::Test {
protected:
    void SetUp() override {
        pimo = LoadFigure("PIMO");
        nuva = LoadFigure("NUVA");
        ASSERT_TRUE(pimo && nuva);
        // The data arrives after the component is added, and several tests call SetAnimation with
        // no Initialize before it, so they rely on the figure picking its data up by itself.
        figure = &scene.CreateObject("Pimo").AddComponent<FigureView>();
        figure->skeletonData = pimo;
        // Cleared last, so that log checks see only what the test itself causes and not messages
        // from loading.
        Log::Clear();
    }

    // Counts from zero what the figure's current animation state completes.
    void CountCompletions() {
        completions = 0;
        // The listener sits on the state that exists at this moment. It must be added after
        // Initialize or Rebuild, and only once per state, or completions would be missed or
        // counted twice.
        figure->GetAnimationState().AddCompleteListener([this](TrackEntry&) { ++completions; });
    }

    Scene scene;
    std::shared_ptr<SkeletonData> pimo, nuva;
    FigureView* figure = nullptr;
    int completions = 0;
};

float BoneY(SkeletalFigure& figure, const char* bone) { return figure.GetSkeleton().FindBone(bone)->y; }
}  // namespace

// "jump" lasts 0.6 s; the amounts of time keep clear of its ends.
TEST_F(SkeletalFigureTest, CompletesOncePerEndOnTheSceneClock) {
    // Expected counts are played time over 0.6 s, rounded down: 1.5 s looping gives 2, figure
    // scale 2 over 1.4 s plays 2.8 s and gives 4, entry scale 0.5 plays 0.7 s and gives 1. Without
    // looping the count stops at 1.
    struct Case {
        bool loop;
        float figureScale, entryScale, seconds;
        int completions;
    } cases[] = {
        {true, 1, 1, 1.5f, 2},    {false, 1, 1, 1.5f, 1}, {true, 2, 1, 1.4f, 4},
        {true, 1, 0.5f, 1.4f, 1}, {false, 1, 1, 0.5f, 0}, {true, 0, 1, 1.5f, 0},
    };
    for (const Case& c : cases) {
        // Gives each case a fresh animation state, so neither the track nor the listener of the
        // case before adds to this count.
        figure->Initialize(true);
        CountCompletions();
        figure->timeScale = c.figureScale;
        TrackEntry* entry = figure->SetAnimation(0, "jump", c.loop);
        ASSERT_NE(entry, nullptr);
        entry->timeScale = c.entryScale;
        scene.Advance(c.seconds);
        EXPECT_EQ(completions, c.completions)
            << c.loop << " " << c.figureScale << " " << c.entryScale << " " << c.seconds;
    }
}

TEST_F(SkeletalFigureTest, FrozenFigureKeepsItsTrackTimeButShowsItsPose) {
    TrackEntry* entry = figure->SetAnimation(0, "jump", true);
    scene.Advance(0.2f);
    // Taken from the track rather than written as 0.2, so the later equality does not depend on
    // how the clock divides the time into steps.
    const float played = entry->trackTime;
    EXPECT_GT(played, 0);

    figure->freeze = true;
    CountCompletions();
    // Long enough for a 0.6 s loop to complete at least once if the freeze let time through.
    scene.Advance(1.0f);
    EXPECT_EQ(entry->trackTime, played);
    EXPECT_EQ(completions, 0);

    // The dust puff is set back to its start while frozen and must show it.
    entry = figure->SetAnimation(0, "jump", false);
    entry->trackTime = 0.38f;  // the top of the hop
    scene.Advance(0.1f);
    EXPECT_EQ(entry->trackTime, 0.38f);
    // The frozen step still applies the pose for the time set by hand, although it leaves that
    // time unchanged.
    EXPECT_FLOAT_EQ(BoneY(*figure, "hop"), 40);

    figure->freeze = false;
    scene.Advance(0.1f);
    EXPECT_GT(entry->trackTime, 0.38f);
}

TEST_F(SkeletalFigureTest, StartingAnimationPlaysFromAwake) {
    WorldFigure* built = nullptr;
    // The fields are filled in inside the callback because the figure must be valid and already
    // playing when Build returns, with no clock step in between.
    scene.Build([&] {
        built = &scene.CreateObject("Built").AddComponent<WorldFigure>();
        built->skeletonData = nuva;
        built->startingAnimation = "idle";
        built->startingLoop = true;
    });
    ASSERT_TRUE(built->IsValid());
    TrackEntry* entry = built->GetAnimationState().GetCurrent(0);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->animation->name, "idle");
    EXPECT_TRUE(entry->loop);
}

TEST_F(SkeletalFigureTest, RebuildSwitchesDataAndStartsTheAnimationWithItsLoop) {
    // Each pass begins with the first data set, which the Rebuild at the end of the pass restores.
    for (bool loop : {true, false}) {
        figure->SetAnimation(1, "jump", true);
        int oldHeard = 0;
        figure->GetAnimationState().AddCompleteListener([&](TrackEntry&) { ++oldHeard; });
        figure->Rebuild(nuva, "sad", loop);

        EXPECT_EQ(figure->GetSkeleton().Data(), nuva);
        EXPECT_EQ(figure->GetAnimationState().Data(), nuva);
        EXPECT_EQ(figure->GetAnimationState().GetCurrent(1), nullptr);  // the old tracks are gone
        TrackEntry* entry = figure->GetAnimationState().GetCurrent(0);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->animation, nuva->FindAnimation("sad"));
        EXPECT_EQ(entry->loop, loop);

        CountCompletions();
        // 4.5 s is two and a quarter rounds of 2 s: a loop completes twice, a single run once.
        scene.Advance(4.5f);  // "sad" lasts 2 s
        EXPECT_EQ(completions, loop ? 2 : 1) << loop;
        EXPECT_EQ(oldHeard, 0);  // listeners went with the old figure
        figure->Rebuild(pimo, "", false);
        EXPECT_EQ(figure->GetAnimationState().GetCurrent(0), nullptr);
    }
}

TEST_F(SkeletalFigureTest, SlotTakesAnAttachmentOfOtherDataAndKeepsItWhileAnimating) {
    figure->SetAnimation(0, "jump", true);
    ASSERT_TRUE(figure->SetSlotAttachment("tuft_M", *nuva, "star/star"));
    // One second takes "jump" past its 0.6 s loop point, so an attachment reset by the animation
    // would show here.
    scene.Advance(1.0f);
    EXPECT_EQ(figure->GetSkeleton().FindSlot("tuft_M")->attachment, nuva->FindAttachment("star/star"));
    EXPECT_FALSE(Log::Contains("no attachment"));
}

TEST_F(SkeletalFigureTest, MissingBorrowedPartsAreReportedAndChangeNothing) {
    // The message names the data that lacks the part: the lender for an attachment, the figure's
    // own data for a slot. A path without its second half counts as a missing attachment.
    struct Case {
        const char* slot;
        const char* path;
        const char* error;
    } cases[] = {
        {"tuft_M", "star/comet", "Skeleton \"Figures/NUVA\" has no attachment \"star/comet\""},
        {"tuft_M", "star", "Skeleton \"Figures/NUVA\" has no attachment \"star\""},
        {"horn", "star/star", "Skeleton \"Figures/PIMO\" has no slot \"horn\""},
    };
    const auto own = pimo->FindAttachment("tuft_M/tuft_M");
    for (const Case& c : cases) {
        // Without this, a message left by an earlier case could satisfy the check of a later one.
        Log::Clear();
        EXPECT_FALSE(figure->SetSlotAttachment(c.slot, *nuva, c.path)) << c.path;
        EXPECT_TRUE(Log::Contains(c.error)) << c.error;
        EXPECT_EQ(figure->GetSkeleton().FindSlot("tuft_M")->attachment, own);
    }
}

TEST_F(SkeletalFigureTest, FigureWithoutDataIsEmptyAndSaysSo) {
    auto& empty = scene.CreateObject("Empty").AddComponent<FigureView>();
    scene.Advance(0.1f);
    EXPECT_TRUE(Log::Contains("Skeletal figure \"Empty\" has no skeleton data"));
    EXPECT_TRUE(empty.GetSkeleton().slots.empty());
    EXPECT_EQ(empty.SetAnimation(0, "idle", true), nullptr);
}
