/*
 * Checks the life of a particle system: when it emits, how particles move, age and fade, and what
 * Play, Stop and deactivation do. Tests make a quiet system, change its settings, start it and
 * either advance the scene clock or call Simulate for one exact step, then count or read the
 * particles. Settings are read while the system runs, so they may be changed after the component
 * is added. Timed checks keep clear of the exact moment of an event, and rates allow one particle
 * of difference.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/time/Random.h"

namespace {
class ParticleSystemTest : public ::testing::Test {
protected:
    Scene scene;
    GameObject& object = scene.CreateObject("Fx");

    // A quiet system: nothing emits until the test says how.
    ParticleSystem& Make(GameObject* on = nullptr) {
        // A null pointer means the fixture's own object. The component starts playing when it is
        // added, but nothing is emitted before time moves, so the settings below still apply.
        auto& system = (on ? *on : object).AddComponent<ParticleSystem>();
        system.playOnAwake = false;
        system.rateOverTime = 0;
        // Outlasts the time the counting tests advance, so unless a test shortens it, the particle
        // count equals the number emitted so far.
        system.startLifetime = {10, 10};
        return system;
    }
};
}  // namespace

TEST_F(ParticleSystemTest, BurstsFireAtTheirTimeInEveryCycle) {
    struct Case {
        float burstTime;
        bool looping;
        double advance;
        int expected;
    };
    // With a cycle of 1 s and a burst at 0.5 s, a looping system fires at 0.5 and 1.5: 12
    // particles after 1.45 s and 24 after 1.55 s. Without looping it stays at 12.
    const Case cases[] = {
        {0.0f, false, 0.01, 12}, {0.5f, false, 0.45, 0},  {0.5f, false, 0.55, 12}, {0.5f, true, 1.45, 12},
        {0.5f, true, 1.55, 24},  {0.5f, false, 1.55, 12}, {1.5f, true, 3.0, 0},  // past the cycle: never fires
    };
    for (const Case& c : cases) {
        // Every case has its own object. Systems of earlier cases go on running in the scene, but
        // only this one is counted.
        auto& system = Make(&scene.CreateObject("Case"));
        system.duration = 1;
        system.looping = c.looping;
        system.bursts = {{c.burstTime, 12}};
        system.Play();
        scene.Advance(c.advance);
        EXPECT_EQ(system.ParticleCount(), c.expected)
            << "burst at " << c.burstTime << (c.looping ? " looping" : "") << " after " << c.advance;
    }
}

TEST_F(ParticleSystemTest, RateOverTimeEmitsRateTimesSeconds) {
    auto& system = Make();
    system.rateOverTime = 30;
    system.Play();
    scene.Advance(2.0);
    EXPECT_NEAR(system.ParticleCount(), 60, 1);
}

TEST_F(ParticleSystemTest, StartDelayPostponesEmission) {
    auto& system = Make();
    system.startDelay = 1;
    system.rateOverTime = 10;
    system.bursts = {{0, 5}};
    system.Play();
    // Still inside the 1 s delay, during which the system already counts as playing.
    scene.Advance(0.95);
    EXPECT_TRUE(system.IsPlaying());
    EXPECT_EQ(system.ParticleCount(), 0);
    scene.Advance(0.1);
    // 0.05 s after the delay the rate has earned only half a particle, so exactly the 5 of the
    // burst exist. One second later the rate has added about 10.
    EXPECT_EQ(system.ParticleCount(), 5);
    scene.Advance(1.0);
    EXPECT_NEAR(system.ParticleCount(), 15, 1);
}

TEST_F(ParticleSystemTest, SettingsMadeAfterPlayOnAwakeStillCount) {
    // The component plays as soon as it is added; the caller sets it up after.
    auto& system = object.AddComponent<ParticleSystem>();
    EXPECT_TRUE(system.IsPlaying());
    system.startDelay = 2;
    system.rateOverTime = 50;
    // Short of the 2 s delay. Without the later setting, 50 per second would have produced about
    // 75 particles by now.
    scene.Advance(1.5);
    EXPECT_EQ(system.ParticleCount(), 0);
}

TEST_F(ParticleSystemTest, NonLoopingStopsEmittingAfterItsDuration) {
    auto& system = Make();
    system.duration = 1;
    system.looping = false;
    system.rateOverTime = 20;
    system.Play();
    scene.Advance(1.5);
    // Playing ends with the emission after 1 s, while the system stays alive as long as particles
    // remain.
    EXPECT_FALSE(system.IsPlaying());
    EXPECT_TRUE(system.IsAlive());
    int count = system.ParticleCount();
    EXPECT_NEAR(count, 20, 1);
    scene.Advance(1.0);
    EXPECT_EQ(system.ParticleCount(), count);
}

TEST_F(ParticleSystemTest, PlayWhilePlayingKeepsTheCycleAndPlayAfterTheEndRestarts) {
    auto& system = Make();
    system.duration = 1;
    system.looping = false;
    system.bursts = {{0, 3}};
    system.Play();
    scene.Advance(0.5);
    // If this call restarted the cycle, the burst at time 0 would fire again and the count would
    // be 6 instead of 3.
    system.Play();
    scene.Advance(0.1);
    EXPECT_EQ(system.ParticleCount(), 3);
    scene.Advance(1.0);
    // At 1.6 s the single cycle is over, so this Play begins a new one. Its burst adds 3 to the
    // first 3, which live for 10 s.
    system.Play();
    scene.Advance(0.1);
    EXPECT_EQ(system.ParticleCount(), 6);
}

TEST_F(ParticleSystemTest, StopEndsEmissionAndLivingParticlesFadeOut) {
    auto& system = Make();
    system.rateOverTime = 50;
    system.stopFadeTime = 0.5f;
    system.Play();
    scene.Advance(1.0);
    int count = system.ParticleCount();
    ASSERT_GT(count, 0);
    system.Stop();
    EXPECT_FALSE(system.IsPlaying());
    EXPECT_TRUE(system.IsAlive());
    scene.Advance(0.25);
    EXPECT_EQ(system.ParticleCount(), count);
    // Halfway through the fade of 0.5 s the alpha is about one half; the tolerance leaves room for
    // the clock's steps.
    EXPECT_NEAR(system.ColorOf(system.Particles().front()).a, 0.5f, 0.05f);
    // 0.55 s after Stop the fade is over, and the particles are gone although their own lifetime
    // is 10 s.
    scene.Advance(0.3);
    EXPECT_EQ(system.ParticleCount(), 0);
    EXPECT_FALSE(system.IsAlive());
}

TEST_F(ParticleSystemTest, StopLetsShortLivedParticlesFinishTheirLife) {
    auto& system = Make();
    system.startLifetime = {1, 1};
    // The fade is longer than the half second these particles have left, so it must neither dim
    // them at once nor change their end: 10 are alive at 0.95 s and none at 1.05 s.
    system.stopFadeTime = 5;
    system.bursts = {{0, 10}};
    system.Play();
    scene.Advance(0.5);
    system.Stop();
    EXPECT_EQ(system.ColorOf(system.Particles().front()).a, 1.0f);
    scene.Advance(0.45);
    EXPECT_EQ(system.ParticleCount(), 10);
    scene.Advance(0.1);
    EXPECT_EQ(system.ParticleCount(), 0);
}

TEST_F(ParticleSystemTest, MaxParticlesCapsBurstsAndRate) {
    auto& system = Make();
    system.maxParticles = 10;
    system.bursts = {{0, 50}};
    system.rateOverTime = 100;
    system.Play();
    scene.Advance(1.0);
    EXPECT_EQ(system.ParticleCount(), 10);
    // A direct Emit obeys the same limit as bursts and rate.
    system.Emit(5);
    EXPECT_EQ(system.ParticleCount(), 10);
}

TEST_F(ParticleSystemTest, SameSeedGivesTheSameParticles) {
    auto run = [this](std::uint64_t seed) {
        auto& system = Make(&scene.CreateObject("Run"));
        system.rateOverTime = 30;
        system.startSpeed = {50, 300};
        system.startSize = {5, 30};
        system.startLifetime = {1, 3};
        system.shape = ParticleSystem::Shape::Circle;
        system.shapeRadius = 40;
        system.startColors = {Color::FromHex(0xFF7A59), Color::FromHex(0x8FD3FF)};
        system.gravity = 200;
        // The random source is shared, so it is seeded just before emission starts and nothing
        // else may draw from it during the run.
        Random::Seed(seed);
        system.Play();
        scene.Advance(1.0);
        // The values are copied out because Clear removes the particles before the next run.
        std::vector<float> state;
        for (const auto& p : system.Particles())
            state.insert(state.end(), {p.position.x, p.position.y, p.size, p.lifetime, p.color.r});
        system.Stop();  // a finished run must not draw from the random source any more
        system.Clear();
        return state;
    };
    std::vector<float> first = run(7);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first, run(7));
    EXPECT_NE(first, run(8));
}

TEST_F(ParticleSystemTest, ParticlesMoveAlongTheirDirectionUnderGravity) {
    auto& system = Make();
    system.startSpeed = {100, 100};
    system.directionAngle = 0;
    system.directionSpread = 0;
    system.gravity = 50;
    system.Emit(1);
    // One step of a full second changes the velocity first and then moves the particle with it:
    // the vertical speed becomes -50 and so does y, where the exact curve would give -25.
    system.Simulate(1.0f);
    const auto& particle = system.Particles().front();
    EXPECT_NEAR(particle.position.x, 100, 1e-3);
    EXPECT_NEAR(particle.position.y, -50, 1e-3);  // pulled down; semi-implicit Euler in one step
    system.directionAngle = 90;
    system.gravity = 0;
    system.Emit(1);
    system.Simulate(1.0f);
    // The newest particle is at the back; the one from the first half is still alive at the front.
    EXPECT_NEAR(system.Particles().back().position.y, 100, 1e-3);  // 90 degrees is up
}

TEST_F(ParticleSystemTest, WorldSpaceParticlesStayWhereTheyWereBorn) {
    object.Transform().localPosition = {500, 300};
    auto& world = Make();
    world.simulationSpace = ParticleSystem::Space::World;
    world.startSpeed = {0, 0};
    // A child at its parent's origin: it has the same world position, yet its particle is stored
    // at (0, 0) because local space is the default here.
    auto& local = Make(&scene.CreateObject("Local", &object));
    local.startSpeed = {0, 0};
    world.Emit(1);
    local.Emit(1);
    EXPECT_EQ(world.Particles().front().position, object.Transform().WorldPosition());
    EXPECT_EQ(object.Transform().WorldPosition(), (Vec2{960 + 500, 540 + 300})) << "from the canvas's centre, y up";
    EXPECT_EQ(local.Particles().front().position, (Vec2{0, 0}));  // follows its object
}

TEST_F(ParticleSystemTest, ShapesKeepBirthPointsInsideTheirArea) {
    object.Transform().size = {200, 100};
    // With the pivot in the lower left corner the rectangle runs from 0 to 200 and 0 to 100 in
    // local units. The circle is measured from the pivot instead.
    object.Transform().pivot = {0, 0};
    auto& system = Make();
    system.startSpeed = {0, 0};
    system.shapeRadius = 30;
    for (auto shape : {ParticleSystem::Shape::Circle, ParticleSystem::Shape::Rect, ParticleSystem::Shape::RectEdge}) {
        // Removes the points of the shape before, which would fail the checks of the next one.
        system.Clear();
        system.shape = shape;
        system.Emit(200);
        for (const auto& p : system.Particles()) {
            if (shape == ParticleSystem::Shape::Circle) {
                EXPECT_LE(p.position.Length(), 30.001f);
                continue;
            }
            EXPECT_TRUE(p.position.x >= 0 && p.position.x <= 200 && p.position.y >= 0 && p.position.y <= 100);
            if (shape == ParticleSystem::Shape::RectEdge) {
                // The smallest distance to the four sides is close to zero only for a point on the
                // border.
                bool onEdge = std::min({p.position.x, 200 - p.position.x, p.position.y, 100 - p.position.y}) < 1e-3f;
                EXPECT_TRUE(onEdge) << p.position.x << "," << p.position.y;
            }
        }
    }
}

TEST_F(ParticleSystemTest, SizeAndColourFollowTheLifetime) {
    auto& system = Make();
    system.startLifetime = {2, 2};
    system.startSize = {10, 10};
    system.sizeOverLifetime = {1, 3};
    system.startColors = {Color{1, 0.5f, 1, 1}};
    system.colorOverLifetime = {Color{1, 1, 1, 1}, Color{0, 1, 1, 0}};
    system.Emit(1);
    // Half of the 2 s lifetime: the size factor is midway between 1 and 3, so 10 becomes 20. Red
    // is 1 times 0.5, green 0.5 times 1 and alpha 1 times 0.5.
    system.Simulate(1.0f);
    const auto& particle = system.Particles().front();
    EXPECT_FLOAT_EQ(system.SizeOf(particle), 20);
    Color color = system.ColorOf(particle);
    EXPECT_FLOAT_EQ(color.r, 0.5f);
    EXPECT_FLOAT_EQ(color.g, 0.5f);
    EXPECT_FLOAT_EQ(color.a, 0.5f);
    system.Simulate(1.0f);
    EXPECT_EQ(system.ParticleCount(), 0);
}

TEST_F(ParticleSystemTest, PlayAndStopReachTheEffectsBelow) {
    auto& parent = Make();
    GameObject& childObject = scene.CreateObject("Child", &object);
    auto& child = Make(&childObject);
    child.rateOverTime = 10;
    parent.Play();
    EXPECT_TRUE(child.IsPlaying());
    scene.Advance(0.5);
    parent.Stop();
    EXPECT_FALSE(child.IsPlaying());
    // The argument limits Play to this system, so the child stopped by the line before stays
    // stopped.
    parent.Play(false);
    EXPECT_FALSE(child.IsPlaying());
}

TEST_F(ParticleSystemTest, DeactivatingClearsAndReactivatingPlaysOnAwakeAgain) {
    auto& system = object.AddComponent<ParticleSystem>();
    system.rateOverTime = 20;
    scene.Advance(0.5);
    ASSERT_GT(system.ParticleCount(), 0);
    object.SetActive(false);
    EXPECT_FALSE(system.IsAlive());
    object.SetActive(true);
    EXPECT_TRUE(system.IsPlaying());
    // The flag is read again at each activation, so the same object now comes back silent.
    system.playOnAwake = false;
    object.SetActive(false);
    object.SetActive(true);
    EXPECT_FALSE(system.IsPlaying());
}
