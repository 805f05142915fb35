#pragma once
#include <functional>
#include <mutex>
#include <vector>

// The one way back to the main thread. Background work (a backend request,
// a task's result) is handed the queue of the scene it works for when the
// request is made, and posts its continuation there; the scene drains it
// once per frame, so game code never runs on another thread. A worker never
// reaches for the current engine or scene itself.
class MainThreadQueue {
public:
    // Safe from any thread.
    void Post(std::function<void()> work);
    // Main thread: runs what was posted, oldest first; a task that throws is
    // logged and the rest still run.
    void Drain();
    bool Empty() const;

private:
    mutable std::mutex mutex;
    std::vector<std::function<void()>> pending;
};
