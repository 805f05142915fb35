#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/time/Clock.h"
#include "engine/time/Routine.h"

// Owns the running routines of one scene and resumes them once per frame.
// Each routine belongs to an object (the component that started it); a
// routine whose owner is gone is never resumed again.
class RoutineRunner {
public:
    using OwnerId = ObjectId;

    explicit RoutineRunner(const Clock& clock) : clock(clock) {}
    ~RoutineRunner();
    RoutineRunner(const RoutineRunner&) = delete;
    RoutineRunner& operator=(const RoutineRunner&) = delete;

    RoutineHandle Start(OwnerId owner, Routine routine);
    void Stop(const RoutineHandle& routine);
    void StopAll(OwnerId owner);
    bool IsRunning(OwnerId owner) const;
    // Routines not yet finished or stopped, of every owner.
    std::size_t RunningCount() const;

    void ResumeDue();

    const Clock& GetClock() const { return clock; }

    // Used by Routine::Awaiter: run `child` under the owner of `parent`.
    void StartChild(Routine::Handle parent, Routine::Handle child);

private:
    struct Running {
        Routine::Handle handle;
        bool stopped = false;
    };
    const Clock& clock;
    std::vector<Running> running;
    int busy = 0;  // > 0 while a routine runs or the runner walks its list

    RoutineHandle Launch(OwnerId owner, Routine::Handle handle);
    void Step(Running& routine);
    void MarkStopped(const std::shared_ptr<RoutineState>& state);
    void DropFinished();
};
