/*
 * Pins down how the two singleton bases find, make and give up their instance. MonoSingleton looks
 * in the active scene for a component and, failing that, puts one on an object named after the
 * type; Singleton hands out a plain shared object. Both depend on the current Engine, which is why
 * the fixture has one per test and the last test makes twenty in a row. A quit turns a
 * MonoSingleton off until the next engine.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "flow/MonoSingleton.h"
#include "flow/Singleton.h"

namespace {
struct SoundBoard : MonoSingleton<SoundBoard> {};
struct QuitWatcher : MonoSingleton<QuitWatcher> {};

class SettingsLike : public Singleton<SettingsLike> {
public:
    int changes = 0;

protected:
    SettingsLike() = default;
};

class OpenToAll : public Singleton<OpenToAll> {
public:
    OpenToAll() = default;
};

class MonoSingletonTest : public ::testing::Test {
protected:
    Engine engine;
    Scene& scene = engine.ActiveScene();
};
}  // namespace

TEST_F(MonoSingletonTest, FindsTheOneInTheSceneAndCreatesNothing) {
    auto& placed = scene.CreateObject("Managers").AddComponent<SoundBoard>();
    EXPECT_EQ(SoundBoard::Instance(), &placed);
    // Still one root object: the lookup made no carrier of its own.
    EXPECT_EQ(scene.Roots().size(), 1u);
}

TEST_F(MonoSingletonTest, TwoInTheSceneLogsOnceAndUsesTheFirst) {
    auto& first = scene.CreateObject("A").AddComponent<SoundBoard>();
    scene.CreateObject("B").AddComponent<SoundBoard>();
    EXPECT_EQ(SoundBoard::Instance(), &first);
    // Asked twice, so that a warning repeated on each access would show in the count below.
    EXPECT_EQ(SoundBoard::Instance(), &first);
    int lines = 0;
    for (auto& line : Log::Lines())
        if (line.text == "There is more than one SoundBoard in the scene.") ++lines;
    EXPECT_EQ(lines, 1);
}

TEST_F(MonoSingletonTest, NoneInTheSceneReusesAnActiveObjectNamedAfterTheType) {
    GameObject& carrier = scene.CreateObject("SoundBoard");
    SoundBoard* made = SoundBoard::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(&made->Owner(), &carrier);
}

TEST_F(MonoSingletonTest, NoneAtAllMakesANewObjectNamedAfterTheType) {
    SoundBoard* made = SoundBoard::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Owner().name, "SoundBoard");
    EXPECT_EQ(scene.Find("SoundBoard"), &made->Owner());
}

TEST_F(MonoSingletonTest, AfterItsObjectIsDestroyedTheNextAccessFindsANewOne) {
    SoundBoard* first = SoundBoard::Instance();
    Destroy(first->Owner());
    // The frame lets the destruction take effect; the pointer in first must not be used after it.
    scene.Frame(0.016);
    auto& replacement = scene.CreateObject("Other").AddComponent<SoundBoard>();
    EXPECT_EQ(SoundBoard::Instance(), &replacement);
}

TEST_F(MonoSingletonTest, AfterQuitItGivesNoneThoughTheObjectStillExists) {
    scene.CreateObject("Q").AddComponent<QuitWatcher>();
    // An access before the quit, so the null below comes from the quit and not from a failed
    // search.
    ASSERT_NE(QuitWatcher::Instance(), nullptr);
    scene.NotifyQuit();
    EXPECT_EQ(QuitWatcher::Instance(), nullptr);
    EXPECT_NE(scene.Find("Q"), nullptr);
}

TEST(SingletonTest, HandsOutOneSharedObject) { EXPECT_EQ(&SettingsLike::Instance(), &SettingsLike::Instance()); }

TEST(SingletonTest, EveryEngineGetsFreshSingletons) {
    for (int run = 0; run < 20; ++run) {
        // The optional lets reset destroy the engine at the end of the round, before the next one
        // is made.
        std::optional<Engine> engine(std::in_place);
        EXPECT_EQ(SettingsLike::Instance().changes, 0) << "run " << run;
        // The count is 1 when the run ends, so an object carried into the next run would fail the
        // check for 0.
        ++SettingsLike::Instance().changes;

        EXPECT_EQ(engine->ActiveScene().FindObjectOfType<QuitWatcher>(), nullptr);
        QuitWatcher* watcher = QuitWatcher::Instance();
        ASSERT_NE(watcher, nullptr) << "the quit of the run before does not count, run " << run;
        engine->ActiveScene().NotifyQuit();
        EXPECT_EQ(QuitWatcher::Instance(), nullptr);
        engine.reset();
    }
}

// A class others can construct cannot become a singleton: the check is made
// when the program is built.
static_assert(HiddenConstruction<SettingsLike>);
static_assert(!HiddenConstruction<OpenToAll>);
