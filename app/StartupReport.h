#pragma once
#include <functional>
#include <optional>

#include "engine/app/ProcessClock.h"
#include "engine/core/Component.h"

class VideoPlayer;

// For `pimo --startup-report`: prints one JSON line once the first frame is
// on screen and one once the lobby takes taps, then quits the game. Both
// give the CPU and wall seconds since the process began. The second also
// gives what the game shows on purpose on the way, so start-up's own cost
// can be told apart from it: the splash video's length, and the game seconds
// from the video's end until the lobby takes taps (the intro and the
// controls fading in, all authored animation on the clock), and the longest
// wall time between two frames after the first (a hitch a child sees).
class StartupReport : public Component {
public:
    // In a window, when its first frame was shown; unset, or before that
    // frame, the second frame's update stands for it (it comes after the
    // first frame, and after the wait for the frame rate).
    std::function<std::optional<ProcessClock::Reading>()> firstFrameShown;

    void Start() override;
    void Update() override;

private:
    int frames = 0;
    double videoSeconds = 0;
    double videoEndClock = -1;  // the clock when the video ended; -1 before
    double lastFrameWall = 0;
    double worstFrameWall = 0;

    void OnVideoEnded(VideoPlayer& video);
};
