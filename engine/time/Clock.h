#pragma once
#include <cstdint>

// The one source of time. Headless it advances in fixed steps that the
// caller chooses; in a window the frame loop feeds it wall-clock deltas.
class Clock {
public:
    // The headless frame, and the window's frame at the target rate of 60.
    static constexpr double DefaultStep = 1.0 / 60.0;

    // Fixed steps add up with rounding (thirty steps of 1/60 s come to a
    // hair under 0.5 s), so something due at 0.5 s must count as due in the
    // frame that reaches 0.5 s. Timed calls, routine waits, tweens, sounds
    // and animation exits all decide "due" here, so things of the same length
    // started together end in the same frame.
    static constexpr double DueTolerance = 1e-7;
    static bool IsDue(double now, double dueTime) { return now >= dueTime - DueTolerance; }
    bool IsDue(double dueTime) const { return IsDue(time, dueTime); }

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
