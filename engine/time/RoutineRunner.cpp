/*
 * Keeps a list of coroutine frames and drives them through one path: Launch registers a frame and
 * Step runs it to its next suspension, at once on start and later from ResumeDue. Stopping only
 * marks an entry. DropFinished destroys frames, and Launch, Stop and StopAll call it only when
 * `busy` is 0, so no frame is freed while it is on the call stack or the list is being walked.
 */
#include "engine/time/RoutineRunner.h"

#include <algorithm>

#include "engine/core/Dispatch.h"

RoutineRunner::~RoutineRunner() {
    for (auto& routine : running) routine.handle.destroy();
}

RoutineHandle RoutineRunner::Start(OwnerId owner, Routine routine) { return Launch(owner, routine.Release()); }

RoutineHandle RoutineRunner::Launch(OwnerId owner, Routine::Handle handle) {
    if (!handle) return {};
    handle.promise().owner = owner;
    handle.promise().runner = this;
    // Taken before the first step: a routine that finishes in it has its frame destroyed below,
    // while the shared state lives on in the handle.
    RoutineHandle result(handle.promise().state);
    running.push_back({handle});
    // Index, not reference: the routine may start others while it runs.
    std::size_t index = running.size() - 1;
    Step(running[index]);
    if (busy == 0) DropFinished();
    return result;
}

// The child takes its first step inside Launch, so it may already be done here; the parent still
// waits for the next ResumeDue. Stopping a child also sets `done`, which lets the parent go on.
void RoutineRunner::StartChild(Routine::Handle parent, Routine::Handle child) {
    RoutineHandle started = Launch(parent.promise().owner, child);
    parent.promise().state->children.push_back(started.State());
    auto childState = started.State();
    parent.promise().resumeWhen = [childState] { return childState->done; };
}

void RoutineRunner::Step(Running& routine) {
    // Copied because resuming may append to `running` and move its entries, leaving `routine`
    // dangling.
    auto handle = routine.handle;
    // Cleared before resuming so that the next await can set its own condition; with none set, the
    // routine is due at the next walk.
    handle.promise().resumeWhen = nullptr;
    ++busy;
    handle.resume();
    --busy;
    if (!handle.done()) return;
    handle.promise().state->done = true;
    if (auto error = std::exchange(handle.promise().error, nullptr))
        ReportFailure("routine", Object::Resolve(handle.promise().owner), error);
}

void RoutineRunner::Stop(const RoutineHandle& routine) {
    if (routine.State()) MarkStopped(routine.State());
    if (busy == 0) DropFinished();
}

void RoutineRunner::StopAll(OwnerId owner) {
    for (auto& routine : running)
        if (routine.handle.promise().owner == owner) MarkStopped(routine.handle.promise().state);
    if (busy == 0) DropFinished();
}

bool RoutineRunner::IsRunning(OwnerId owner) const {
    return std::any_of(running.begin(), running.end(), [&](const Running& routine) {
        return !routine.stopped && routine.handle.promise().owner == owner;
    });
}

std::size_t RoutineRunner::RunningCount() const {
    return static_cast<std::size_t>(std::count_if(running.begin(), running.end(), [](const Running& routine) {
        return !routine.stopped && !routine.handle.done();
    }));
}

// Descends through `children`, so stopping a routine stops what it awaits. Entries already stopped
// are skipped.
void RoutineRunner::MarkStopped(const std::shared_ptr<RoutineState>& state) {
    for (auto& routine : running) {
        if (routine.handle.promise().state != state || routine.stopped) continue;
        routine.stopped = true;
        state->done = true;
        for (auto& child : state->children)
            if (auto childState = child.lock()) MarkStopped(childState);
    }
}

void RoutineRunner::ResumeDue() {
    ++busy;
    // Routines started during this walk are appended and wait for next frame.
    std::size_t count = running.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (running[i].stopped || running[i].handle.done()) continue;
        if (!Object::Resolve(running[i].handle.promise().owner)) {
            MarkStopped(running[i].handle.promise().state);
            continue;
        }
        auto& when = running[i].handle.promise().resumeWhen;
        if (when && !when()) continue;
        Step(running[i]);
    }
    --busy;
    DropFinished();
}

void RoutineRunner::DropFinished() {
    std::vector<Routine::Handle> finished;
    std::erase_if(running, [&](const Running& routine) {
        bool over = routine.stopped || routine.handle.done();
        if (over) finished.push_back(routine.handle);
        return over;
    });
    // Destroying a frame runs the destructors of its locals, which may call back into the runner,
    // so the entries have left the list by then.
    for (auto handle : finished) {
        handle.promise().state->done = true;
        handle.destroy();
    }
}
