#pragma once
#include <cstdint>

// The one source of time. Headless it advances in fixed steps that the
// caller chooses; in a window the frame loop feeds it wall-clock deltas.
class Clock {
public:
    static constexpr double DefaultStep = 1.0 / 60.0;

    double Time() const { return time; }
    float DeltaTime() const { return deltaTime; }
    std::uint64_t FrameCount() const { return frameCount; }

    // Starts a frame that lasts `seconds`.
    void BeginFrame(double seconds);

private:
    double time = 0;
    float deltaTime = 0;
    std::uint64_t frameCount = 0;
};
