#pragma once
#include <chrono>
#include <optional>

#include "engine/core/Component.h"

// For `pimo --frame-report`: the longest wall time between two frames a
// window showed, from the first frame until the lobby takes taps and from
// then until the game quits, printed as one JSON line when it quits
// (bench/hostile.sh reads it while it drives the lobby and its panels).
// Beside it, for the lobby: when the longest came (the game clock), the
// frames longer than two frame periods, and
// the most CPU time the main thread spent between two frames, which tells
// a frame that worked long from one that waited (on a busy machine, for
// the core).
class FrameReport : public Component {
public:
    void Update() override;
    void OnApplicationQuit() override;

private:
    std::optional<std::chrono::steady_clock::time_point> lastFrame;
    double lastCpu = 0;
    bool inLobby = false;  // the lobby has taken taps; from then on
    long framesInLobby = 0;
    long longFramesInLobby = 0;
    double worstToLobby = 0;
    double worstInLobby = 0;
    double worstInLobbyAt = 0;  // the game clock at its end
    double worstCpuInLobby = 0;
};
