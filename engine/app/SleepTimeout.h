#pragma once

// Values of Application::SetSleepTimeout besides a number of seconds.
class SleepTimeout {
public:
    static constexpr int NeverSleep = -1;     // keep the screen on while the game runs
    static constexpr int SystemSetting = -2;  // leave it to the system
};
