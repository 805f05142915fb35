/*
 * Advances time, frame length and frame count together.
 */
#include "engine/time/Clock.h"

void Clock::BeginFrame(double seconds) {
    time += seconds;
    deltaTime = static_cast<float>(seconds);
    ++frameCount;
}
