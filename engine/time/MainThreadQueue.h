#pragma once
#include <functional>
#include <mutex>
#include <vector>

// Work that background threads hand back to the main thread; drained once
// per frame so game code never runs on another thread.
class MainThreadQueue {
public:
    void Post(std::function<void()> work);
    void Drain();
    bool Empty() const;

private:
    mutable std::mutex mutex;
    std::vector<std::function<void()>> pending;
};
