// The game in a window while the backend stalls: every request the game
// made hangs on the server, and the frames keep coming at their rate.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>

#include "app/WindowSession.h"
#include "tests/online/GameOnline.h"
#include "tests/support/VirtualDisplay.h"

using namespace std::chrono_literals;

TEST_F(GameOnlineTest, AWindowKeepsItsFrameRateWhileTheServerStalls) {
    std::optional<VirtualDisplay> display;
    display.emplace();
    if (display->Name().empty()) GTEST_SKIP() << "Xvfb could not start (install the xvfb package): no window run";
    display->ServeSoftwareWindows();

    Serve("1", {"--never-finish"});
    LaunchOnline();
    Application::SetHeadless(false);
    std::optional<WindowSession> window;
    window.emplace(*engine);
    ASSERT_TRUE(window->Open()) << "a window on " << display->Name();

    // Past the splash, whose end starts the online services, until the
    // configuration fetch and the catalogue's stream hang on the server.
    GameScene().Advance(7);
    const auto asked = std::chrono::steady_clock::now() + 15s;
    while (std::chrono::steady_clock::now() < asked) {
        ASSERT_TRUE(window->Step());
        const auto stats = server->Stats();
        if (stats["fetches"].get<int>() >= 1 && stats["streamConnections"].get<int>() >= 1) break;
    }
    ASSERT_GE(server->Stats()["fetches"].get<int>(), 1) << "the game asked for its configuration";

    // Two seconds of the window's own loop, the requests hanging all along.
    const std::uint64_t before = window->FramesDrawn();
    auto last = std::chrono::steady_clock::now();
    const auto end = last + 2s;
    std::chrono::steady_clock::duration longestGap{};
    while (std::chrono::steady_clock::now() < end) {
        ASSERT_TRUE(window->Step());
        const auto now = std::chrono::steady_clock::now();
        longestGap = std::max(longestGap, now - last);
        last = now;
    }
    const std::uint64_t frames = window->FramesDrawn() - before;
    const double rate = static_cast<double>(frames) / 2.0;
    RecordProperty("framesPerSecond", std::to_string(rate));
    EXPECT_FALSE(Log::Contains("Fetch encountered an error.") || Log::Contains("Fetch completed successfully!"))
        << "the fetch was still hanging";
    // Waiting on the network would stop the loop for a whole request deadline (20 s).
    // The rate itself is the renderer's (60 here, a few in the sanitizer build); the gap is the network's.
    EXPECT_LT(longestGap, 1s) << "a frame waited for the network";
    EXPECT_GT(frames, 2u) << "frames at " << rate << " a second";

    const auto quitting = std::chrono::steady_clock::now();
    window.reset();
    play.reset();
    session.reset();
    engine.reset();
    SDL_Quit();
    EXPECT_LT(std::chrono::steady_clock::now() - quitting, 2s) << "the network worker held up the quit";
}
