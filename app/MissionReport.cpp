/*
 * Measures the wall time between updates while it plays a mission through queued pointer events.
 * Timing begins at the first press, and Play runs after the measuring, so the gap that ends in
 * that update is not counted. Once a touch picture is up the tapping stops, but the timing goes on
 * until the game quits. The look before a tap follows the scene's clock, while frame lengths
 * follow the steady clock.
 */
#include "app/MissionReport.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Canvas.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "flow/TouchImage.h"
#include "quiz/Quiz.h"

void MissionReport::Update() {
    // Real time on purpose: a long frame is a hitch a child sees.
    const auto now = std::chrono::steady_clock::now();
    if (started && lastFrame) {
        const double seconds = std::chrono::duration<double>(now - *lastFrame).count();
        if (seconds > worstFrame) {
            worstFrame = seconds;
            worstFrameAt = std::chrono::duration<double>(now - *started).count();
        }
        // won is set further down, so the frame in which the win is found counts towards the whole
        // play but not the won screen.
        if (won) worstFrameWon = std::max(worstFrameWon, seconds);
        ++frames;
    }
    lastFrame = now;
    if (started && !won && Won()) {
        won = true;
        std::printf("{\"won_wall_seconds\": %.3f, \"frames\": %ld, \"worst_frame_wall_seconds\": %.6f}\n",
                    std::chrono::duration<double>(now - *started).count(), frames, worstFrame);
        std::fflush(stdout);
    }
    if (!won) Play(now);
}

void MissionReport::Play(std::chrono::steady_clock::time_point now) {
    Scene& scene = OwnerScene();
    // A press is released in the next update, and the look starts over there, so the same quiz
    // view is not pressed again at once.
    if (tapping) {
        scene.input.QueuePointer({Input::PointerEvent::Kind::Up, tapAt});
        tapping = false;
        tappableSince = -1;
        return;
    }
    Quiz* quiz = scene.FindObjectOfType<Quiz>();
    if (!quiz) return;
    const Quiz::View view = quiz->CurrentView();
    if (!view.takesTaps || view.letterToTap.empty()) {
        tappableSince = -1;
        return;
    }
    if (tappableSince < 0) tappableSince = scene.clock.Time();
    // With LookSeconds at 0.5, a quiz tappable since 10.0 is tapped in the first update at 10.5 or
    // later.
    if (scene.clock.Time() - tappableSince < LookSeconds) return;
    for (const auto& block : view.blocks)
        if (block.object && block.letter == view.letterToTap) {
            tapAt = CanvasToScreen(block.object->Transform().WorldCenter());
            // The first tap begins the mission's own frames: those before
            // are the window's opening, which is start-up's.
            if (!started) started = now;
            scene.input.QueuePointer({Input::PointerEvent::Kind::Down, tapAt});
            tapping = true;
            return;
        }
}

bool MissionReport::Won() const {
    for (TouchImage* touch : OwnerScene().FindObjectsOfType<TouchImage>()) {
        const auto* image = touch->Owner().GetComponent<Image>();
        if (image && image->IsEnabled() && image->raycastTarget && touch->Owner().ActiveInHierarchy()) return true;
    }
    return false;
}

void MissionReport::OnApplicationQuit() {
    std::printf(
        "{\"frames\": %ld, \"won\": %s, \"worst_frame_wall_seconds\": %.6f, \"worst_frame_at_wall_seconds\": %.3f, "
        "\"worst_frame_won_wall_seconds\": %.6f}\n",
        frames, won ? "true" : "false", worstFrame, worstFrameAt, worstFrameWon);
    std::fflush(stdout);
}
