#include "app/FrameRateReport.h"

#include <cstdio>

#include "app/LobbyReady.h"
#include "engine/app/Application.h"
#include "engine/app/ProcessClock.h"
#include "engine/core/Scene.h"

void FrameRateReport::Update() {
    // Real time on purpose: this measures how often frames reach the screen.
    const double now = ProcessClock::AgeSeconds();
    if (lobbyAt < 0) {
        if (LobbyTakesTaps(OwnerScene())) lobbyAt = now;
        return;
    }
    if (countFrom < 0) {
        if (now - lobbyAt >= settleSeconds) countFrom = now;
        return;
    }
    ++framesCounted;
    if (now - countFrom < countSeconds) return;
    std::printf("{\"frames_per_second\": %.3f, \"target_frames_per_second\": %d}\n", framesCounted / (now - countFrom),
                Application::TargetFrameRate());
    std::fflush(stdout);
    Application::Quit();
}
