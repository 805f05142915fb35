#pragma once
#include "engine/core/Component.h"

// For `pimo --startup-report`: prints one JSON line once the first frame is
// on screen and one once the lobby takes taps, then quits the game. Both
// give the CPU and wall seconds since the process began; the second also
// the game seconds spent on the way (the splash video and the intro, which
// run on the clock), so their authored length can be told apart from the
// time start-up itself costs.
class StartupReport : public Component {
public:
    void Update() override;

private:
    int frames = 0;
    double firstFrameClock = 0;
};
