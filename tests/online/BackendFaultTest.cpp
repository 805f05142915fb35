// The game under a failing backend: with each fault of the development
// server switched on from the start, the lobby and a whole mission play
// headless as usual, every request the game made ends by its deadline, no
// callback fails, and quitting stops the network worker at once.
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "app/AutoPlayer.h"
#include "tests/online/GameOnline.h"

namespace {

using namespace std::chrono_literals;

struct Fault {
    const char* name;
    std::vector<std::string> flags;  // of the server; none at all for "absent"
    bool absent = false;
    // What shows that the game heard the end of what the fault did to it.
    std::function<bool(const LocalBackend* server)> heard;
};

bool FetchEnded(bool failed) {
    return Log::Contains(failed ? "Fetch encountered an error." : "Fetch completed successfully!");
}

int ThumbnailsNotLoaded() {
    int count = 0;
    for (const auto& line : Log::Lines()) count += line.text.find("\" not loaded: ") != std::string::npos ? 1 : 0;
    return count;
}

// A request may wait this long for its answer and for each byte of it.
BackendTimeouts FaultTimeouts() {
    BackendTimeouts timeouts = TestTimeouts();
    timeouts.request = 10s;
    timeouts.silence = 10s;
    return timeouts;
}

class BackendFaultTest : public GameOnlineTest, public ::testing::WithParamInterface<Fault> {
protected:
    // A call the engine made into game code threw: "Update of A/B (Class) failed: why".
    static std::vector<std::string> CallbackFailures() {
        static const char* const steps[] = {
            "Awake",     "OnEnable",          "Start",         "Update",  "OnDisable",
            "OnDestroy", "OnApplicationQuit", "timed call ",   "routine", "tween completion",
            "listener",  "main-thread task",  "input handler", "message "};
        std::vector<std::string> failures;
        for (const auto& line : Log::Lines()) {
            if (line.text.find(" failed: ") == std::string::npos) continue;
            for (const char* step : steps)
                if (line.text.starts_with(step)) failures.push_back(line.text);
        }
        return failures;
    }

    std::string ServerStats() { return server ? server->Stats().dump() : "no server"; }
};

}  // namespace

TEST_P(BackendFaultTest, TheGamePlaysOnAndEveryRequestEnds) {
    const Fault& fault = GetParam();
    std::vector<std::string> flags = fault.flags;
    flags.insert(flags.end(), {"--keep-alive-ms", "200"});
    if (fault.absent)
        ServeNothing();
    else
        Serve("1", flags);
    LaunchOnline(FaultTimeouts());

    AutoPlayer::Settings settings;
    settings.missions = {1};
    settings.count = 1;
    settings.seed = 1;
    AutoPlayer player(GameScene(), session->Runner(), settings);
    AutoPlayer::Summary summary;
    ASSERT_NO_THROW(summary = player.Play()) << play->Run("log").dump();
    EXPECT_EQ(summary.missions, 1);
    EXPECT_EQ(summary.questions, 5);
    if (std::string(fault.name) == "slow") {
        // A whole mission went by on the clock while the fetch waited on the server.
        EXPECT_FALSE(FetchEnded(true) || FetchEnded(false)) << "the frames waited for the network";
    }

    EXPECT_TRUE(FramesUntil([&] { return fault.heard(server ? &*server : nullptr); }, 30s))
        << play->Run("log").dump() << ServerStats();
    EXPECT_EQ(CallbackFailures(), std::vector<std::string>());

    play->Run("quit");
    const auto quitting = std::chrono::steady_clock::now();
    play.reset();
    session.reset();
    engine.reset();
    // The worker polls a few times a second; waiting out a request's deadline would take 10 s.
    EXPECT_LT(std::chrono::steady_clock::now() - quitting, 2s) << "the network worker held up the quit";
}

INSTANTIATE_TEST_SUITE_P(
    Faults, BackendFaultTest,
    ::testing::Values(
        Fault{"absent", {}, true, [](const LocalBackend*) { return FetchEnded(true); }},
        Fault{"slow", {"--delay-ms", "600000"}, false, [](const LocalBackend*) { return FetchEnded(true); }},
        Fault{"errors", {"--error-status", "500"}, false, [](const LocalBackend*) { return FetchEnded(true); }},
        Fault{"garbage", {"--garbage-bodies"}, false, [](const LocalBackend*) { return FetchEnded(true); }},
        // The catalogue's first event never arrives whole; the stream is opened again and again.
        Fault{"cut_mid_event",
              {"--cut-after", "1", "--cut-mid-event"},
              false,
              [](const LocalBackend* server) {
                  return FetchEnded(false) && server->Stats()["streamConnections"].get<int>() >= 3;
              }},
        Fault{"keep_alives_only", {"--keep-alive-only"}, false, [](const LocalBackend*) { return FetchEnded(false); }},
        // The catalogue comes; its two other apps' pictures start and never finish.
        Fault{"thumbnails_never_finish",
              {"--stall-downloads"},
              false,
              [](const LocalBackend*) { return FetchEnded(false) && ThumbnailsNotLoaded() == 2; }}),
    [](const ::testing::TestParamInfo<Fault>& info) { return std::string(info.param.name); });
