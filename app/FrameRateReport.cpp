/*
 * Measures the lobby's frame rate in three stages, one step per Update: wait for the lobby to take
 * taps, let it settle, then count. The two negative start times mark the stages not yet reached.
 */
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
        if (now - lobbyAt >= settleSeconds) {
            countFrom = now;
            if (framesShown) shownBefore = framesShown();
        }
        return;
    }
    // The frame that began the count is not included, so this counts intervals: 180 of them in 3 s
    // make 60 frames per second.
    ++framesCounted;
    if (now - countFrom < countSeconds) return;
    const double seconds = now - countFrom;
    const double shown = framesShown ? static_cast<double>(framesShown() - shownBefore) / seconds : -1;
    std::printf("{\"frames_per_second\": %.3f, \"shown_frames_per_second\": %.3f, \"target_frames_per_second\": %d}\n",
                framesCounted / seconds, shown, Application::TargetFrameRate());
    std::fflush(stdout);
    Application::Quit();
}
