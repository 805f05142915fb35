/*
 * Checks when coroutines owned by a component resume, and when they must not. Speaker notes the
 * scene clock after waits of 1.0 s and 1.5 s, so an undisturbed run speaks at 1.0 and 2.5. The
 * tests move that clock by hand with Advance and Frame; advancing 3 s would be enough for both
 * words, so silence after it shows that a routine really stopped.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/time/Task.h"

namespace {
struct Speaker : Component {
    std::vector<double> spokeAt;
    Routine SpeakWord() {
        co_await Wait(1.0);
        spokeAt.push_back(OwnerScene().clock.Time());
        co_await Wait(1.5);
        spokeAt.push_back(OwnerScene().clock.Time());
    }
};

class RoutineTest : public ::testing::Test {
protected:
    Scene scene;
    // Has to be declared after `scene`, because members are initialized in order and the speaker
    // is made inside it.
    Speaker& speaker = scene.CreateObject("Speaker").AddComponent<Speaker>();
};
}  // namespace

TEST_F(RoutineTest, WaitsExactlyOnTheFixedClock) {
    RoutineHandle running = speaker.StartRoutine(speaker.SpeakWord());
    scene.Advance(0.99);
    EXPECT_TRUE(speaker.spokeAt.empty());
    scene.Advance(0.01);
    ASSERT_EQ(speaker.spokeAt.size(), 1u);
    EXPECT_NEAR(speaker.spokeAt[0], 1.0, 1e-6);
    scene.Advance(1.5);
    ASSERT_EQ(speaker.spokeAt.size(), 2u);
    EXPECT_NEAR(speaker.spokeAt[1], 2.5, 1e-6);
    // The body ends right after the second word, so the handle reports the end within the same
    // Advance.
    EXPECT_FALSE(running.IsRunning());
}

TEST_F(RoutineTest, RunsAtOnceUpToItsFirstWaitAndNextFrameWaitsOneFrame) {
    std::vector<int> steps;
    auto routine = [&]() -> Routine {
        steps.push_back(1);
        co_await NextFrame();
        steps.push_back(2);
    };
    speaker.StartRoutine(routine());
    EXPECT_EQ(steps, (std::vector<int>{1}));
    scene.Frame(0.016);
    EXPECT_EQ(steps, (std::vector<int>{1, 2}));
}

TEST_F(RoutineTest, StoppedRoutineAndRoutinesOfADestroyedOwnerNeverResume) {
    RoutineHandle stopped = speaker.StartRoutine(speaker.SpeakWord());
    speaker.StopRoutine(stopped);
    EXPECT_FALSE(stopped.IsRunning());
    scene.Advance(3);
    EXPECT_TRUE(speaker.spokeAt.empty());

    speaker.StartRoutine(speaker.SpeakWord());
    Destroy(speaker.Owner());
    scene.Advance(3);
    // The speaker is gone by now, so its list cannot be read to prove the point; a routine that
    // resumed would write into a destroyed object.
    SUCCEED() << "a destroyed owner's routine must not touch it";
}

TEST_F(RoutineTest, AwaitsARoutineAndABackgroundTask) {
    TaskCompletion<int> completion(scene.mainThread);
    std::vector<std::string> steps;
    auto routine = [&]() -> Routine {
        co_await speaker.SpeakWord();
        steps.push_back("spoken");
        int value = co_await completion.GetTask();
        steps.push_back("task " + std::to_string(value));
    };
    speaker.StartRoutine(routine());
    scene.Advance(2.6);
    EXPECT_EQ(steps, (std::vector<std::string>{"spoken"}));
    std::thread worker([&] { completion.SetResult(42); });
    // Joining first makes sure the result has been set before the next frame. That frame delivers
    // it at its end, and the one after resumes the routine.
    worker.join();
    scene.Frame(0.016);  // the result arrives through the main-thread queue at the end of the frame
    EXPECT_EQ(steps, (std::vector<std::string>{"spoken"}));
    scene.Frame(0.016);
    EXPECT_EQ(steps, (std::vector<std::string>{"spoken", "task 42"}));
}

TEST_F(RoutineTest, StoppingAParentStopsTheRoutineItAwaits) {
    // A named lambda: a coroutine keeps a reference to its closure.
    auto speak = [&]() -> Routine { co_await speaker.SpeakWord(); };
    RoutineHandle parent = speaker.StartRoutine(speak());
    // The inner SpeakWord is already waiting, so stopping the outer routine alone would still let
    // it speak at 1.0.
    speaker.StopRoutine(parent);
    scene.Advance(3);
    EXPECT_TRUE(speaker.spokeAt.empty());
}

TEST_F(RoutineTest, ARoutineMayStopItself) {
    RoutineHandle self;
    int after = 0;
    auto stopSelf = [&]() -> Routine {
        // StartRoutine runs the body up to its first wait before it returns the handle, so `self`
        // is set only after this wait.
        co_await NextFrame();
        // The routine is still running here, so its coroutine frame must not be destroyed under
        // it. It goes on to the next wait and is not resumed from there.
        speaker.StopRoutine(self);
        co_await NextFrame();
        ++after;
    };
    self = speaker.StartRoutine(stopSelf());
    scene.Advance(0.1);
    EXPECT_EQ(after, 0);
    EXPECT_FALSE(self.IsRunning());
}
