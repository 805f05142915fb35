/*
 * Gathers work under a mutex and runs it on the draining thread.
 */
#include "engine/time/MainThreadQueue.h"

#include "engine/core/Dispatch.h"

void MainThreadQueue::Post(std::function<void()> work) {
    std::lock_guard lock(mutex);
    pending.push_back(std::move(work));
}

void MainThreadQueue::Drain() {
    std::vector<std::function<void()>> ready;
    {
        std::lock_guard lock(mutex);
        // Tasks run unlocked, so one may Post; that work waits for the next Drain.
        ready.swap(pending);
    }
    for (auto& work : ready) Dispatch("main-thread task", nullptr, work);
}

bool MainThreadQueue::Empty() const {
    std::lock_guard lock(mutex);
    return pending.empty();
}
