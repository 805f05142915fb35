#include <stdexcept>
#include <string>

#include "app/AutoPlayer.h"
#include "tests/play/PlayFixture.h"

namespace {
// The error a run ends with, or "" when it was played to the end.
std::string Failure(AutoPlayer& player) {
    try {
        player.Play();
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return "";
}
}  // namespace

// A game that gets stuck is a failure, not a success, whichever step it sticks at.
TEST_F(PlayTest, AutoplayFailsOnAStuckGame) {
    engine.emplace();
    Log::SetEcho(false);
    session.emplace(*engine);
    AutoPlayer noLobby(GameScene(), session->Runner(), {});
    EXPECT_NE(Failure(noLobby).find("the lobby's button of mission 0 did not happen within 60 s"), std::string::npos);

    Launch();
    AutoPlayer::Settings settings;
    settings.missions = {0};
    settings.count = 1;
    settings.missionSeconds = 20;  // far too short for 26 questions
    AutoPlayer tooSlow(GameScene(), session->Runner(), settings);
    EXPECT_NE(Failure(tooSlow).find("mission 0 was not won within 20 s of game time"), std::string::npos);
}
