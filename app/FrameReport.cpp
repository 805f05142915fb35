/*
 * Times the gap between successive Update calls, in wall time and in this thread's CPU time, and
 * keeps the worst values until OnApplicationQuit prints them.
 */
#include "app/FrameReport.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "app/LobbyReady.h"
#include "engine/app/Application.h"
#include "engine/core/Scene.h"

namespace {
double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}
}  // namespace

void FrameReport::Update() {
    // Real time on purpose: a long frame is a hitch a child sees.
    const auto now = std::chrono::steady_clock::now();
    const double cpu = ThreadCpuSeconds();
    // The first frame has no predecessor to measure from.
    if (lastFrame) {
        const double seconds = std::chrono::duration<double>(now - *lastFrame).count();
        if (inLobby) {
            ++framesInLobby;
            // Adds 1 when the comparison is true. At a target of 60 the limit is 2/60, about 33
            // ms; max keeps a target of zero or less from spoiling the division.
            longFramesInLobby += seconds > 2.0 / std::max(Application::TargetFrameRate(), 1);
            if (seconds > worstInLobby) {
                worstInLobby = seconds;
                worstInLobbyAt = OwnerScene().clock.Time();
            }
            worstCpuInLobby = std::max(worstCpuInLobby, cpu - lastCpu);
        } else {
            worstToLobby = std::max(worstToLobby, seconds);
        }
    }
    lastFrame = now;
    lastCpu = cpu;
    // Checked after the measuring, so the frame that finds the lobby ready still counts towards
    // reaching it. The flag is never cleared again.
    if (!inLobby) inLobby = LobbyTakesTaps(OwnerScene());
}

void FrameReport::OnApplicationQuit() {
    std::printf(
        "{\"worst_frame_to_lobby_wall_seconds\": %.6f, \"frames_in_lobby\": %ld, "
        "\"worst_frame_in_lobby_wall_seconds\": %.6f, \"worst_frame_in_lobby_at_game_seconds\": %.3f, "
        "\"frames_in_lobby_over_two_periods\": %ld, "
        "\"worst_frame_in_lobby_cpu_seconds\": %.6f}\n",
        worstToLobby, framesInLobby, worstInLobby, worstInLobbyAt, longFramesInLobby, worstCpuInLobby);
    std::fflush(stdout);
}
