/*
 * Moves and scales one object's transform with tweens and reads the result back after the scene's
 * clock has advanced. A tween is set up by chained calls, starts without an explicit Play, and is
 * then steered through its handle. Positions in mid-flight are compared with a tolerance of 0.5,
 * end positions as exact floats.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.h"

namespace {
class TweenTest : public ::testing::Test {
protected:
    Scene scene;
    GameObject& target = scene.CreateObject("Target");
    float X() const { return target.Transform().localPosition.x; }
};
}  // namespace

TEST_F(TweenTest, MovesWithEaseOutQuadAndCompletesOnce) {
    int completed = 0;
    // No ease is set, so the default applies: 1 - (1 - 0.5)² = 0.75 of the way at half time, hence
    // 75.
    target.Transform().LocalMoveXTo(100, 1.0f).OnComplete(&target, [&] { ++completed; });
    scene.Advance(0.5);
    EXPECT_NEAR(X(), 75, 0.5) << "ease-out-quad at half time";
    scene.Advance(0.5);
    EXPECT_FLOAT_EQ(X(), 100);
    EXPECT_EQ(completed, 1);
    // Time past the end shows that the callback does not fire again.
    scene.Advance(1);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, YoyoLoopsRunBackAndEndWhereTheLastLoopEnds) {
    struct Case {
        int loops;
        float endX;
    };
    // An even count of yoyo loops ends back at the start, an odd one at the target.
    for (Case c : {Case{2, 0}, Case{3, 100}}) {
        target.Transform().localPosition.x = 0;
        int completed = 0;
        target.Transform()
            .LocalMoveXTo(100, 1.0f)
            .SetEase(Ease::Linear)
            .SetLoops(c.loops, LoopType::Yoyo)
            .OnComplete(&target, [&] { ++completed; });
        scene.Advance(1.5);
        EXPECT_NEAR(X(), 50, 0.5) << "half way back in the second loop";
        // Runs out the remaining loops with 0.1 s to spare: 0.6 s for two loops, 1.6 s for three.
        scene.Advance(c.loops - 1.5 + 0.1);
        EXPECT_FLOAT_EQ(X(), c.endX) << c.loops << " loops";
        EXPECT_EQ(completed, 1);
    }
}

TEST_F(TweenTest, EndlessLoopsNeverComplete) {
    bool completed = false;
    Tween tween = target.Transform().LocalMoveXTo(100, 0.5f).SetLoops(-1, LoopType::Yoyo).OnComplete(&target, [&] {
        completed = true;
    });
    // Long enough for 40 loops of 0.5 s.
    scene.Advance(20);
    EXPECT_FALSE(completed);
    EXPECT_TRUE(tween.IsActive());
}

TEST_F(TweenTest, PauseRewindRestartAndKill) {
    Tween tween = target.Transform().LocalMoveXTo(100, 1.0f).SetEase(Ease::Linear);
    scene.Advance(0.5);
    tween.Pause();
    scene.Advance(0.5);
    EXPECT_NEAR(X(), 50, 0.5);
    tween.Play();
    // Paused time does not count: 0.5 s before the pause and 0.25 s after it give 75.
    scene.Advance(0.25);
    EXPECT_NEAR(X(), 75, 0.5);

    tween.Rewind();
    EXPECT_FLOAT_EQ(X(), 0);
    scene.Advance(0.5);
    EXPECT_FLOAT_EQ(X(), 0) << "rewind leaves it paused";

    tween.Restart();
    scene.Advance(0.5);
    EXPECT_NEAR(X(), 50, 0.5);

    bool completed = false;
    tween.OnComplete(&target, [&] { completed = true; });
    // Stops the tween where it stands, neither jumping to 100 nor calling OnComplete.
    tween.Kill();
    scene.Advance(1);
    EXPECT_NEAR(X(), 50, 0.5);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, StartValueIsReadWhenTheTweenStartsNotWhenMade) {
    Tween tween = target.Transform().LocalMoveXTo(100, 1.0f).SetEase(Ease::Linear).SetDelay(1.0f);
    target.Transform().localPosition.x = 60;
    // The delay ends at 1 s, when x is 60, and half of the way from 60 to 100 is 80. A start value
    // read at creation would give 50.
    scene.Advance(1.5);
    EXPECT_NEAR(X(), 80, 0.5);
}

TEST_F(TweenTest, ATweenDiesWithItsTarget) {
    bool completed = false;
    Tween tween = target.Transform().ScaleTo(2.0f, 1.0f).OnComplete(&target, [&] { completed = true; });
    Destroy(target);
    scene.Advance(2);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(tween.IsActive());
}
