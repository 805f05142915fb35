/*
 * Times start-up from inside the scene's updates and prints its figures in two steps. The video's
 * end, caught by a listener, gives the clock reading that the second step waits for and counts
 * from; that step then asks the application to quit.
 */
#include "app/StartupReport.h"

#include <cstdio>

#include "app/LobbyReady.h"
#include "engine/app/Application.h"
#include "engine/app/ProcessClock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/video/VideoPlayer.h"

void StartupReport::Start() {
    if (VideoPlayer* video = OwnerScene().FindObjectOfType<VideoPlayer>())
        video->Ended.AddListener(this, &StartupReport::OnVideoEnded);
}

void StartupReport::OnVideoEnded(VideoPlayer& video) {
    videoSeconds = video.Length();
    videoEndClock = OwnerScene().clock.Time();
}

void StartupReport::Update() {
    Scene& scene = OwnerScene();
    const double now = ProcessClock::AgeSeconds();
    // frames still holds the count before this update, so the first gap measured is the one from
    // the second update to the third.
    if (frames >= 2 && now - lastFrameWall > worstFrameWall) worstFrameWall = now - lastFrameWall;
    lastFrameWall = now;
    if (++frames == 2) {
        const std::optional<ProcessClock::Reading> shown = firstFrameShown ? firstFrameShown() : std::nullopt;
        // Without a recorded first frame, the clocks are read now, in the second update.
        const ProcessClock::Reading first = shown ? *shown : ProcessClock::Now();
        std::printf("{\"first_frame_cpu_seconds\": %.6f, \"first_frame_wall_seconds\": %.6f}\n", first.cpuSeconds,
                    first.ageSeconds);
        std::fflush(stdout);
    }
    // Both must hold: the video has ended and the lobby takes taps.
    if (frames < 2 || videoEndClock < 0 || !LobbyTakesTaps(scene)) return;
    std::printf(
        "{\"lobby_cpu_seconds\": %.6f, \"lobby_wall_seconds\": %.6f, \"video_seconds\": %.6f, "
        "\"after_video_game_seconds\": %.6f, \"worst_frame_wall_seconds\": %.6f}\n",
        ProcessClock::CpuSeconds(), ProcessClock::AgeSeconds(), videoSeconds, scene.clock.Time() - videoEndClock,
        worstFrameWall);
    std::fflush(stdout);
    Application::Quit();
}
