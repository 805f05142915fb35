#include "app/FrameReport.h"

#include <algorithm>
#include <cstdio>

#include "app/LobbyReady.h"

void FrameReport::Update() {
    // Real time on purpose: a long frame is a hitch a child sees.
    const auto now = std::chrono::steady_clock::now();
    if (lastFrame) {
        const double seconds = std::chrono::duration<double>(now - *lastFrame).count();
        double& worst = inLobby ? worstInLobby : worstToLobby;
        worst = std::max(worst, seconds);
        if (inLobby) ++framesInLobby;
    }
    lastFrame = now;
    if (!inLobby) inLobby = LobbyTakesTaps(OwnerScene());
}

void FrameReport::OnApplicationQuit() {
    std::printf(
        "{\"worst_frame_to_lobby_wall_seconds\": %.6f, \"frames_in_lobby\": %ld, "
        "\"worst_frame_in_lobby_wall_seconds\": %.6f}\n",
        worstToLobby, framesInLobby, worstInLobby);
    std::fflush(stdout);
}
