#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Callback.h"

// Timed calls by name, keyed by (owner, name): the component that asked.
// Each call is bound to the object whose code it runs and is skipped once
// that object is gone. Due calls run in due-time order; calls added while
// due calls run wait for the next frame.
class Scheduler {
public:
    using OwnerId = std::uint64_t;

    void Invoke(OwnerId owner, std::string name, double dueTime, Callback<> call);
    // `interval` <= 0 repeats every frame.
    void InvokeRepeating(OwnerId owner, std::string name, double dueTime, double interval, Callback<> call);
    void Cancel(OwnerId owner, std::string_view name);
    void CancelAll(OwnerId owner);
    bool IsPending(OwnerId owner, std::string_view name) const;
    bool IsPending(OwnerId owner) const;
    // Every timed call still to come, of every owner.
    std::size_t PendingCount() const;

    void RunDue(double now);

private:
    struct Entry {
        OwnerId owner;
        std::string name;
        double due;
        double interval;  // < 0: once
        std::uint64_t sequence;
        Callback<> call;
        bool cancelled = false;
    };
    std::vector<std::shared_ptr<Entry>> entries;
    std::uint64_t nextSequence = 0;

    void Add(OwnerId owner, std::string name, double dueTime, double interval, Callback<> call);
    void DropCancelled();
};
