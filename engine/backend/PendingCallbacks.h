#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <utility>

#include "engine/time/MainThreadQueue.h"

// The callbacks of requests in flight, kept on the main thread so that a
// callback (and whatever it holds) is never touched by the worker. The
// worker only carries a ticket; Deliver, posted to the main-thread queue,
// finds the callback by it. Once the owner of the table is gone a delivery
// finds nothing and is dropped.
template <class Result>
class PendingCallbacks {
public:
    using Callback = std::function<void(const Result&)>;
    using Ticket = std::uint64_t;

    Ticket Add(Callback callback) {
        callbacks.emplace(next, std::move(callback));
        return next++;
    }

    // Safe from any thread: posts the result to the main thread, where the
    // callback runs once and is forgotten.
    static void Deliver(MainThreadQueue& queue, std::weak_ptr<PendingCallbacks> table, Ticket ticket, Result result) {
        queue.Post([table = std::move(table), ticket, result = std::move(result)] {
            auto alive = table.lock();
            if (!alive) return;
            auto found = alive->callbacks.find(ticket);
            if (found == alive->callbacks.end()) return;
            Callback callback = std::move(found->second);
            alive->callbacks.erase(found);
            if (callback) callback(result);
        });
    }

private:
    std::map<Ticket, Callback> callbacks;
    Ticket next = 1;
};
