/*
 * Suspends routines by leaving a resume condition in the promise or handing a child to the runner.
 */
#include "engine/time/Routine.h"

#include "engine/time/RoutineRunner.h"

void Routine::Awaiter::await_suspend(Handle parent) { parent.promise().runner->StartChild(parent, child); }

void Wait::await_suspend(Routine::Handle routine) const {
    const Clock& clock = routine.promise().runner->GetClock();
    double due = clock.Time() + seconds;
    std::uint64_t frame = clock.FrameCount();
    // The frame test holds back Wait(0), which is due at once, until a later frame.
    routine.promise().resumeWhen = [&clock, due, frame] { return clock.FrameCount() > frame && clock.IsDue(due); };
}

void NextFrame::await_suspend(Routine::Handle routine) const {
    const Clock& clock = routine.promise().runner->GetClock();
    std::uint64_t frame = clock.FrameCount();
    routine.promise().resumeWhen = [&clock, frame] { return clock.FrameCount() > frame; };
}
