#pragma once
#include "engine/core/Component.h"

#include <cstdint>
#include <functional>

// For `pimo --frame-rate-report`: once the lobby takes taps and has settled,
// counts the frames run over a few seconds of real time, and of them those
// that showed something new, prints one JSON line with their rates, then
// quits the game (bench/paused.sh reads it).
class FrameRateReport : public Component {
public:
    static constexpr double settleSeconds = 1.0;
    static constexpr double countSeconds = 3.0;

    // The window's count of frames shown so far; unset, none are reported.
    std::function<std::uint64_t()> framesShown;

    void Update() override;

private:
    double lobbyAt = -1;    // wall seconds of the process when the lobby took taps
    double countFrom = -1;  // when counting began
    int framesCounted = 0;
    std::uint64_t shownBefore = 0;  // framesShown when counting began
};
