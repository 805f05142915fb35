#include <gtest/gtest.h>

#include "app/GameCommands.h"
#include "app/HeadlessSession.h"
#include "engine/core/Engine.h"
#include "tests/support/ScriptFixture.h"

TEST(GameCommandsTest, QuizSaysSoWhenNoQuizRuns) {
    RegisterGameCommands();
    Engine engine;
    HeadlessSession session(engine);
    ScriptFixture play(session.Runner());
    auto reply = play.Run("quiz");
    EXPECT_EQ(reply["ok"], true);
    EXPECT_TRUE(reply.contains("kind") && reply["kind"].is_null());
    EXPECT_EQ(play.Run("quiz now")["error"], "usage: quiz");
}
