#include <string>
#include <vector>

#include "app/AutoPlayer.h"
#include "tests/play/PlayFixture.h"

namespace {
std::vector<std::string> Errors() {
    std::vector<std::string> errors;
    for (const auto& line : Log::Lines())
        if (line.level == Log::Level::Error) errors.push_back(line.text);
    return errors;
}
}  // namespace

// A short soak (the command plays 200): twelve missions with stray taps and
// keys on top of the right taps. Whatever a mission made, started or played
// is gone once the lobby is back, and no callback failed along the way.
TEST_F(PlayTest, SoakWithRandomTapsLeavesNothingBehindAnyMission) {
    Launch();
    play->Wait(3);  // the lobby's own fades are over
    const nlohmann::json lobby = play->Run("counts");
    const std::vector<std::string> startErrors = Errors();

    AutoPlayer::Settings settings;
    settings.count = 12;
    settings.seed = 7;
    settings.randomTaps = true;
    AutoPlayer player(GameScene(), session->Runner(), settings);
    int checked = 0;
    AutoPlayer::Summary summary = player.Play([&](const std::string& progress) {
        ASSERT_TRUE(WaitUntil([&] { return !GameScene().FindObjectOfType<Mission>() && LobbyTakesTaps(0); }, 60,
                              "the lobby after " + progress));
        play->Wait(3);
        const nlohmann::json now = play->Run("counts");
        for (const char* kind : {"objects", "components", "timedCalls", "tweens", "routines", "voices"})
            EXPECT_EQ(now[kind], lobby[kind]) << kind << " after " << progress;
        ++checked;
    });
    EXPECT_EQ(checked, 12);
    EXPECT_EQ(summary.missions, 12);
    EXPECT_GT(summary.left, 0) << "the leave question answered yes";
    EXPECT_GT(summary.leave_asked, summary.left) << "and no";
    EXPECT_GT(summary.stray_taps, 12 * 5);
    EXPECT_GT(summary.back_keys, 0);
    EXPECT_EQ(summary.opened, 0) << "a stray tap got past the grown-up's check";
    EXPECT_GT(summary.questions, 12);
    EXPECT_EQ(Errors(), startErrors);
}
