#pragma once
#include <functional>
#include <memory>

// Work that must not hold up a frame (decoding a picture, reading a long
// document) runs here, one job at a time, oldest first. A job reports back
// through the MainThreadQueue it was handed, never through the engine. Jobs
// not started when the worker goes are dropped.
class BackgroundWorker {
public:
    using Job = std::function<void()>;

    virtual ~BackgroundWorker() = default;
    virtual void Run(Job job) = 0;

    // The platform's worker: a thread of its own, or, where there are no
    // threads, the caller's thread at once (the job's result still reaches
    // the main thread through its queue, a frame later at most).
    static std::unique_ptr<BackgroundWorker> Make();
};
