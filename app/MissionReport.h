#pragma once
#include <chrono>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

// For `pimo --mission N --mission-report`: plays the mission in its window
// in real time as a child who taps promptly would, the right block through
// the pointer a moment after the quiz takes taps, and times every frame
// from its first tap on (the window's opening is start-up's).
// Prints one JSON line when the mission is won (the touch pictures are up)
// and leaves the won screen with its fireworks on; when the game quits, one
// more with the longest wall time between two frames over the whole play
// (and when it ended) and over the won screen alone (bench/idle.sh and bench/frame-worst.sh).
class MissionReport : public Component {
public:
    // How long the child looks at the blocks before a tap.
    static constexpr double LookSeconds = 0.5;

    void Update() override;
    void OnApplicationQuit() override;

private:
    std::optional<std::chrono::steady_clock::time_point> started;  // when the first tap was made
    std::optional<std::chrono::steady_clock::time_point> lastFrame;
    long frames = 0;
    double worstFrame = 0;
    double worstFrameAt = 0;  // when it ended, wall seconds from the first frame
    double worstFrameWon = 0;
    double tappableSince = -1;  // the clock when the quiz began taking the tap; -1 while it does not
    bool tapping = false;       // pressed in the last frame, released in this one
    Vec2 tapAt;
    bool won = false;

    void Play(std::chrono::steady_clock::time_point now);
    bool Won() const;
};
