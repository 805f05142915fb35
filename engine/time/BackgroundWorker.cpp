/*
 * Runs jobs either at once on the caller's thread or on a single worker thread fed by a queue. For
 * the latter, Run appends under the mutex and wakes Loop, which takes the oldest job.
 */
#include "engine/time/BackgroundWorker.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "engine/core/Dispatch.h"

namespace {

class InlineWorker final : public BackgroundWorker {
public:
    void Run(Job job) override { Dispatch("background job", nullptr, job); }
};

class ThreadWorker final : public BackgroundWorker {
public:
    ThreadWorker() : thread([this] { Loop(); }) {}
    // Waits for a job that is already running. `stopping` is set under the lock, so Loop cannot
    // miss it between testing its condition and falling asleep.
    ~ThreadWorker() override {
        {
            std::lock_guard lock(mutex);
            stopping = true;
            jobs.clear();
        }
        wake.notify_one();
        thread.join();
    }

    void Run(Job job) override {
        {
            std::lock_guard lock(mutex);
            jobs.push_back(std::move(job));
        }
        wake.notify_one();
    }

private:
    void Loop() {
        for (;;) {
            Job job;
            {
                std::unique_lock lock(mutex);
                wake.wait(lock, [&] { return stopping || !jobs.empty(); });
                if (stopping) return;
                job = std::move(jobs.front());
                jobs.pop_front();
            }
            // Runs outside the lock, so Run can queue more work during a long job.
            Dispatch("background job", nullptr, job);
        }
    }

    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Job> jobs;
    bool stopping = false;
    std::thread thread;  // last: starts once the rest is ready
};

}  // namespace

std::unique_ptr<BackgroundWorker> BackgroundWorker::Make() {
#ifdef __EMSCRIPTEN__
    return std::make_unique<InlineWorker>();
#else
    return std::make_unique<ThreadWorker>();
#endif
}
