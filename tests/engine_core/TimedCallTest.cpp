/*
 * Drives delayed and repeating calls on a component against the scene's clock, with each callback
 * pushing its name into a shared list. The list then shows what ran and in what order. Advance
 * moves time by a total, while Frame passes a single long or short frame, which puts several due
 * calls into the same pass.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"

namespace {
struct Caller : Component {};

class TimedCallTest : public ::testing::Test {
protected:
    Scene scene;
    // Built from `scene`, so it must stay declared after it.
    Caller& owner = scene.CreateObject("Owner").AddComponent<Caller>();
    std::vector<std::string> fired;
};
}  // namespace

TEST_F(TimedCallTest, RunsAtItsTimeOnTheFixedClock) {
    owner.Invoke("TimeOver", 5.5f, [&] { fired.push_back("TimeOver"); });
    scene.Advance(5.49);
    EXPECT_TRUE(fired.empty());
    EXPECT_TRUE(owner.IsInvoking("TimeOver"));
    // The clock reaches 5.51, just past the due time of 5.5.
    scene.Advance(0.02);
    EXPECT_EQ(fired.size(), 1u);
    EXPECT_FALSE(owner.IsInvoking("TimeOver"));
}

TEST_F(TimedCallTest, DueCallsRunInDueTimeOrderNotCreationOrder) {
    owner.Invoke("late", 0.3f, [&] { fired.push_back("late"); });
    owner.Invoke("early", 0.1f, [&] { fired.push_back("early"); });
    // Shares its due time with "early", so creation order settles which of the two runs first.
    owner.Invoke("tie", 0.1f, [&] { fired.push_back("tie"); });
    scene.Frame(1.0);  // all due in one long frame
    EXPECT_EQ(fired, (std::vector<std::string>{"early", "tie", "late"}));
}

TEST_F(TimedCallTest, CancelByNameLeavesOthersAndUnknownNamesAreHarmless) {
    owner.Invoke("a", 0.1f, [&] { fired.push_back("a"); });
    owner.Invoke("a", 0.2f, [&] { fired.push_back("a2"); });
    owner.Invoke("b", 0.1f, [&] { fired.push_back("b"); });
    // One cancel removes both calls named "a"; a survivor would have fired by 0.5.
    owner.CancelInvoke("a");
    owner.CancelInvoke("never-scheduled");
    scene.Advance(0.5);
    EXPECT_EQ(fired, (std::vector<std::string>{"b"}));
}

TEST_F(TimedCallTest, RepeatingCallRunsEveryIntervalUntilCancelled) {
    owner.InvokeRepeating("tick", 0.5f, 1.0f, [&] { fired.push_back("tick"); });
    scene.Advance(0.49);
    EXPECT_EQ(fired.size(), 0u);
    scene.Advance(2.02);  // 0.5, 1.5, 2.5
    EXPECT_EQ(fired.size(), 3u);
    // The clock stands at 2.51. The next run would fall at 3.5, well inside the 3 s that follow,
    // so a cancel without effect would raise the count.
    owner.CancelInvoke("tick");
    scene.Advance(3);
    EXPECT_EQ(fired.size(), 3u);
}

TEST_F(TimedCallTest, ACallCancelledByAnEarlierCallOfTheSameFrameDoesNotRun) {
    owner.Invoke("first", 0.1f, [&] {
        fired.push_back("first");
        // "second" is already due when this runs, since the frame spans 1.0 s, so the cancel has
        // to reach calls waiting in the same pass.
        owner.CancelInvoke("second");
    });
    owner.Invoke("second", 0.2f, [&] { fired.push_back("second"); });
    scene.Frame(1.0);
    EXPECT_EQ(fired, (std::vector<std::string>{"first"}));
}

TEST_F(TimedCallTest, CallsAddedWhileDueCallsRunWaitForTheNextFrame) {
    owner.Invoke("outer", 0, [&] {
        fired.push_back("outer");
        // With no delay this is due at once. Were it run in the same pass, a call that schedules
        // itself with no delay could keep a frame from ending.
        owner.Invoke("inner", 0, [&] { fired.push_back("inner"); });
    });
    scene.Frame(0.016);
    EXPECT_EQ(fired, (std::vector<std::string>{"outer"}));
    scene.Frame(0.016);
    EXPECT_EQ(fired, (std::vector<std::string>{"outer", "inner"}));
}

TEST_F(TimedCallTest, CallsDieWithTheirOwner) {
    owner.Invoke("never", 1.0f, [&] { fired.push_back("never"); });
    Destroy(owner.Owner());
    scene.Advance(2);
    EXPECT_TRUE(fired.empty());
}
