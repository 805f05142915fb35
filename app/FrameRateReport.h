#pragma once
#include "engine/core/Component.h"

// For `pimo --frame-rate-report`: once the lobby takes taps and has settled,
// counts the frames shown over a few seconds of real time, prints one JSON
// line with their rate, then quits the game (bench/paused.sh reads it).
class FrameRateReport : public Component {
public:
    static constexpr double settleSeconds = 1.0;
    static constexpr double countSeconds = 3.0;

    void Update() override;

private:
    double lobbyAt = -1;    // wall seconds of the process when the lobby took taps
    double countFrom = -1;  // when counting began
    int framesCounted = 0;
};
