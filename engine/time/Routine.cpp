#include "engine/time/Routine.h"

#include "engine/time/RoutineRunner.h"

namespace {
// Same tolerance as timed calls: fixed steps add up with rounding.
constexpr double WaitTolerance = 1e-7;
}  // namespace

void Routine::Awaiter::await_suspend(Handle parent) { RoutineRunner::Current().StartChild(parent, child); }

void Wait::await_suspend(Routine::Handle routine) const {
    const Clock& clock = RoutineRunner::Current().GetClock();
    double due = clock.Time() + seconds;
    std::uint64_t frame = clock.FrameCount();
    routine.promise().resumeWhen = [&clock, due, frame] {
        return clock.FrameCount() > frame && clock.Time() >= due - WaitTolerance;
    };
}

void NextFrame::await_suspend(Routine::Handle routine) const {
    const Clock& clock = RoutineRunner::Current().GetClock();
    std::uint64_t frame = clock.FrameCount();
    routine.promise().resumeWhen = [&clock, frame] { return clock.FrameCount() > frame; };
}
