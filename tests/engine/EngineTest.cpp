/*
 * Checks that the state behind the static calls, such as the log, the active scene and the
 * application settings, belongs to the Engine alive at the time. One test dirties each facility in
 * run after run and expects the next engine to know nothing of it. Others check that a Ref
 * resolves only under the engine that made its object, and that an engine made inside another
 * hides the outer state and gives it back when dropped.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/resources/Resources.h"
#include "engine/time/Random.h"

// Every run keeps its state in its engine: dropping the engine clears it, and
// the next engine starts from the defaults, many times over in one process.
namespace {
// One kind of state an engine holds. What dirty leaves in one run is judged by fresh in the next.
struct Facility {
    const char* name;
    std::function<void()> dirty;  // leaves something behind in a run
    std::function<bool()> fresh;  // true when a run starts from nothing
};

std::vector<int> Draws() {
    std::vector<int> draws;
    for (int i = 0; i < 8; ++i) draws.push_back(Random::Range(0, 1000));
    return draws;
}
}  // namespace

TEST(EngineTest, EachEngineStartsCleanAndDroppingItClearsEverything) {
    // Lives outside the engines so that draws from one run can be compared with the next. It is
    // empty in run 0, where the random check has nothing to compare and passes.
    std::optional<std::vector<int>> seededDraws;
    const Facility facilities[] = {
        {"log",
         [] {
             Log::SetEcho(true);
             Log::Error("left over");
         },
         [] { return Log::Lines().empty(); }},
        {"scene", [] { Scene::Active().CreateObject("Left over"); }, [] { return Scene::Active().Roots().empty(); }},
        {"object table", [] { Scene::Active().CreateObject("Counted"); },
         [] {
             // Slot 0 stays empty and the scene's root takes slot 1: a fresh
             // table hands out slot 2 next.
             GameObject& first = Scene::Active().CreateObject("First");
             // Needs a table in which nothing else was made in this run. The scene check stands
             // earlier in the list, so the object made here cannot upset it.
             bool freshSlot = first.Id().index == 2;
             Destroy(first);
             Scene::Active().Frame(Clock::DefaultStep);
             return freshSlot;
         }},
        {"mixer", [] { AudioMixer::Instance().log.Write({}); },
         [] { return AudioMixer::Instance().log.Entries().empty(); }},
        {"resources root", [] { Resources::SetRoot("somewhere/else"); },
         [] { return Resources::Root() == "resources"; }},
        {"application",
         [] {
             Application::SetPersistentDataPath("/tmp/pimo-engine-test");
             Application::SetLanguageOverride(20);
             // Comes before OpenURL so that the address is only recorded and no browser starts.
             Application::SetHeadless(true);
             Application::OpenURL("https://example.com/");
             Application::SetTargetFrameRate(30);
             // Leaves a request behind for QuitRequested to report; the process goes on with the
             // next facility.
             Application::Quit();
         },
         [] {
             Application::SetHeadless(true);  // so the check below opens no browser
             return !Application::QuitRequested() && Application::OpenedURLs().empty() &&
                    Application::TargetFrameRate() == 60 && Application::SystemLanguage() != 20;
         }},
        {"random source",
         [&] {
             Random::Seed(7);
             seededDraws = Draws();
         },
         [&] {
             Random::Seed(7);
             return !seededDraws || Draws() == *seededDraws;
         }},
    };
    for (int run = 0; run < 50; ++run) {
        Engine engine;
        Log::SetEcho(false);
        // All checks run before anything is dirtied. Mixed together, the scene's dirty step would
        // take slot 2 and make the object table look used.
        for (const Facility& facility : facilities) EXPECT_TRUE(facility.fresh()) << facility.name << " in run " << run;
        for (const Facility& facility : facilities) facility.dirty();
    }
}

TEST(EngineTest, ARefFromADroppedRunResolvesToNothing) {
    std::optional<Engine> first(std::in_place);
    Ref<GameObject> old = &Scene::Active().CreateObject("Old");
    ASSERT_TRUE(old);
    // The first engine is gone before the second is made, so the two never nest. "New" then takes
    // the slot "Old" had, and a Ref going by slot alone would find the wrong object.
    first.reset();
    Engine second;
    Scene::Active().CreateObject("New");
    EXPECT_FALSE(old) << "the new table does not know the old object";
}

TEST(EngineTest, AnIdNamesItsEngineHoweverManyRunsCameBetween) {
    std::optional<Engine> first(std::in_place);
    Ref<GameObject> old = &Scene::Active().CreateObject("Old");
    ObjectId oldId = old->Id();
    first.reset();
    // The same slot and generation come round again in a later run: the id
    // still names only the engine that made it.
    for (int run = 0; run < 5000; ++run) {
        Engine later;
        ObjectId reused = Scene::Active().CreateObject("New").Id();
        // This is the case looked for: index and generation both match, so only the engine's part
        // of the id can tell the objects apart. The test ends there; the runs before it check the
        // plain case.
        if (reused.index == oldId.index && reused.generation == oldId.generation) {
            EXPECT_FALSE(old) << "run " << run;
            return;
        }
        EXPECT_FALSE(old) << "run " << run;
    }
}

TEST(EngineTest, AnOuterEnginesRefDoesNotResolveInAnInnerOne) {
    Engine outer;
    Ref<GameObject> outside = &Scene::Active().CreateObject("Outside");
    {
        Engine inner;
        Scene::Active().CreateObject("Inside");
        // The outer object still exists, but the inner engine's table is the one asked. Once the
        // inner engine is dropped the same Ref resolves again.
        EXPECT_FALSE(outside);
    }
    EXPECT_TRUE(outside);
}

TEST(EngineTest, TheLogKeepsOnlyItsNewestLines) {
    Engine engine;
    Log::SetEcho(false);
    const std::size_t written = Log::KeptLines + 25;
    for (std::size_t i = 0; i < written; ++i) Log::Info("line " + std::to_string(i) + ";");
    const auto lines = Log::Lines();
    ASSERT_EQ(lines.size(), Log::KeptLines);
    EXPECT_EQ(lines.front().text, "line 25;");
    EXPECT_EQ(lines.back().text, "line " + std::to_string(written - 1) + ";");
    EXPECT_EQ(Log::DroppedLines(), 25u);
    EXPECT_FALSE(Log::Contains("line 24;"));
    Log::Clear();
    EXPECT_EQ(Log::DroppedLines(), 0u);
}

TEST(EngineTest, AnEngineMadeInsideAnotherGivesItsStateBackWhenDropped) {
    Engine outer;
    Log::SetEcho(false);
    Log::Info("outer line");
    Scene& outerScene = Scene::Active();
    {
        Engine inner;
        EXPECT_NE(&Scene::Active(), &outerScene);
        EXPECT_FALSE(Log::Contains("outer line"));
    }
    EXPECT_EQ(&Scene::Active(), &outerScene);
    EXPECT_TRUE(Log::Contains("outer line"));
}
