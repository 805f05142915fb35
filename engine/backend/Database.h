#pragma once
#include <memory>
#include <string>

#include "engine/backend/BackendTimeouts.h"
#include "engine/backend/DatabaseSubscription.h"
#include "engine/backend/HttpWorker.h"

class MainThreadQueue;

// The realtime database of one app instance, at its address. Main thread.
class Database {
public:
    Database(std::string address, std::weak_ptr<HttpWorker> worker, MainThreadQueue& queue, BackendTimeouts timeouts);

    // Calls `listener` on the main thread with the node's value once it
    // arrives and again after every change, for as long as the returned
    // subscription is kept; with an error once if the database refuses or
    // ends the subscription. Without an address the listener gets that error.
    [[nodiscard]] DatabaseSubscription Listen(const std::string& path, DatabaseStream::Listener listener);

    const std::string& Address() const { return address; }

private:
    std::string address;
    std::weak_ptr<HttpWorker> worker;
    MainThreadQueue& queue;
    BackendTimeouts timeouts;
};
