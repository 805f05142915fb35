#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>

#include "engine/backend/BackendTimeouts.h"
#include "engine/backend/DatabaseNode.h"
#include "engine/backend/EventStreamParser.h"
#include "engine/backend/HttpWorker.h"

class MainThreadQueue;

// What a database subscription tells its listener, on the main thread.
struct DatabaseEvent {
    std::optional<std::string> json;  // the node's value; std::nullopt when it does not exist
    std::string error;                // set when the database ended the subscription

    bool Failed() const { return !error.empty(); }
};

// The worker side of one subscription: keeps the event stream of a node
// open, applies its events to a local copy of the node and hands the node's
// newest value to the main thread whenever it changes. Values that arrive
// faster than the main thread takes them replace one another: it gets the
// newest once per frame, and no copies pile up behind a busy frame. A dropped or silent stream
// is opened again after a growing, jittered pause; "cancel",
// "auth_revoked" and refusals (HTTP 4xx) end it with an error.
class DatabaseStream : public std::enable_shared_from_this<DatabaseStream> {
public:
    using Listener = std::function<void(const DatabaseEvent&)>;

    DatabaseStream(std::string url, std::weak_ptr<HttpWorker> worker, MainThreadQueue& queue,
                   std::weak_ptr<Listener> listener, BackendTimeouts timeouts);

    // Main thread.
    void Open();
    void Stop();

private:
    void Connect(HttpWorker& http, std::chrono::milliseconds delay);
    bool OnBytes(std::string_view bytes);
    void OnEnded(HttpWorker& http, const HttpWorker::Response& response);
    // What the main thread has yet to take: the newest value, then the end
    // of the subscription, if it came.
    struct Outbox {
        std::mutex mutex;
        std::optional<DatabaseEvent> value;
        std::optional<DatabaseEvent> end;
        bool posted = false;  // a delivery is waiting in the queue
    };

    void Post(DatabaseEvent event);
    void PostValue();
    static void Deliver(Outbox& outbox, const std::weak_ptr<Listener>& listener);
    std::chrono::milliseconds NextPause();

    const std::string url;
    const std::weak_ptr<HttpWorker> worker;
    MainThreadQueue& queue;
    const std::weak_ptr<Listener> listener;
    const BackendTimeouts timeouts;
    const std::shared_ptr<Outbox> outbox = std::make_shared<Outbox>();

    std::mutex mutex;  // guards stopped and current against Stop
    bool stopped = false;
    HttpWorker::Id current = 0;

    // Worker thread only.
    EventStreamParser parser;
    DatabaseNode node;
    std::optional<std::optional<std::string>> delivered;
    bool ended = false;
    int failures = 0;
    std::mt19937 random{std::random_device{}()};
};
