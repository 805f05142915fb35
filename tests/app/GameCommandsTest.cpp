/*
 * Checks the game's own script commands, quiz, gate and progress, by their JSON replies. Each test
 * registers the commands, brings the engine into the state it needs, then opens a headless session
 * and sends lines through its runner. A command given wrong arguments must answer with its usage
 * text.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "app/GameCommands.h"
#include "app/HeadlessSession.h"
#include "content/ProgressRecord.h"
#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/resources/Resources.h"
#include "online/ParentalGate.h"
#include "scene/ParentalGateTemplate.h"
#include "scene/SceneKit.h"
#include "tests/support/ScriptFixture.h"
#include "tests/support/TempFolder.h"

TEST(GameCommandsTest, QuizSaysSoWhenNoQuizRuns) {
    // Registered before the session is made, so that its runner has the game's commands from the
    // start.
    RegisterGameCommands();
    Engine engine;
    HeadlessSession session(engine);
    ScriptFixture play(session.Runner());
    auto reply = play.Run("quiz");
    EXPECT_EQ(reply["ok"], true);
    // The key is looked for first because indexing a missing key of a non-const json adds it as
    // null, which would make the null check pass by itself.
    EXPECT_TRUE(reply.contains("kind") && reply["kind"].is_null());
    EXPECT_EQ(play.Run("quiz now")["error"], "usage: quiz");
}

TEST(GameCommandsTest, GateAnswersTheGrownUpsCheckThatIsAsking) {
    RegisterGameCommands();
    Engine engine;
    // Headless, the address that the gate lets through can be read back with `opened`.
    Application::SetHeadless(true);
    Resources::SetRoot(std::filesystem::path(PIMO_SOURCE_DIR) / "resources");
    GameObject& canvas = MakeCanvas(engine.ActiveScene());
    auto* gate = engine.ActiveScene().Instantiate(ParentalGateTemplate(), &canvas).GetComponent<ParentalGate>();
    HeadlessSession session(engine);
    ScriptFixture play(session.Runner());

    EXPECT_EQ(play.Run("gate pass")["error"], "no grown-up's check is asking");
    EXPECT_EQ(play.Run("gate open")["error"], "usage: gate pass|cancel");

    gate->Ask("https://example.org/a");
    EXPECT_EQ(play.Run("gate cancel")["passed"], false);
    gate->Ask("https://example.org/b");
    auto passed = play.Run("gate pass");
    EXPECT_EQ(passed["url"], "https://example.org/b");
    EXPECT_EQ(passed["passed"], true);
    // The list holds just the second address, which shows that the cancelled request opened
    // nothing.
    EXPECT_EQ(play.Run("opened")["addresses"], nlohmann::json::array({"https://example.org/b"}));
}

TEST(GameCommandsTest, ProgressPrintsTheRecordsSummary) {
    RegisterGameCommands();
    TempFolder data;
    Engine engine;
    Application::SetPersistentDataPath(data.path.string());
    ProgressRecord& record = ProgressRecord::Instance();
    record.MissionStarted(0);
    record.QuestionAsked("g");
    // Puts a second of scene time between the question and its answer.
    engine.ActiveScene().Advance(1.0);
    // The first tap after the question is the right one, hence both asked and right_first_time are
    // 1 below.
    record.Tapped("g", true);
    record.QuestionSolved();
    record.MissionEnded(true);
    HeadlessSession session(engine);
    ScriptFixture play(session.Runner());

    auto reply = play.Run("progress");
    EXPECT_EQ(reply["ok"], true);
    EXPECT_EQ(reply["letters"]["g"]["asked"], 1);
    EXPECT_EQ(reply["letters"]["g"]["right_first_time"], 1);
    EXPECT_TRUE(reply["words"].empty());
    EXPECT_EQ(reply["days"].size(), 1u);
    EXPECT_EQ(play.Run("progress all")["error"], "usage: progress");
}
