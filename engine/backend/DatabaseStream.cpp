/*
 * Runs one subscription across two threads. The main thread opens and stops it, while the
 * request's callbacks parse bytes, update the node and decide about reconnecting on the worker
 * thread. When a request ends, OnEnded either finishes for good or calls Connect again after a
 * pause. Results cross over through the outbox, which has its own lock and is shared with the
 * queued delivery, so that delivery does not need the stream to be alive.
 */
#include "engine/backend/DatabaseStream.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/time/MainThreadQueue.h"

namespace {

// Error answers are short; more than this is not worth keeping.
constexpr std::size_t maxErrorBody = 64 * 1024;

// 408 and 429 are passing conditions, so they lead to a retry like statuses outside the 4xx range.
bool EndsSubscription(long status) { return status >= 400 && status < 500 && status != 408 && status != 429; }

std::string Refusal(const HttpWorker::Response& response) {
    std::string why = "HTTP " + std::to_string(response.status);
    const auto body = nlohmann::json::parse(response.body, nullptr, false);
    if (body.is_object() && body.contains("error") && body["error"].is_string())
        why += ": " + body["error"].get<std::string>();
    return why;
}

}  // namespace

DatabaseStream::DatabaseStream(std::string url, std::weak_ptr<HttpWorker> worker, MainThreadQueue& queue,
                               std::weak_ptr<Listener> listener, BackendTimeouts timeouts)
    : url(std::move(url)), worker(std::move(worker)), queue(queue), listener(std::move(listener)), timeouts(timeouts) {}

void DatabaseStream::Open() {
    if (auto http = worker.lock()) Connect(*http, std::chrono::milliseconds(0));
}

void DatabaseStream::Stop() {
    std::lock_guard lock(mutex);
    // Set under the lock that Connect takes, so a reconnect under way either sees the flag or has
    // already stored the id cancelled here.
    stopped = true;
    if (auto http = worker.lock()) http->Cancel(current);
}

void DatabaseStream::Connect(HttpWorker& http, std::chrono::milliseconds delay) {
    HttpWorker::Request request;
    request.url = url;
    request.headers = {"Accept: text/event-stream"};
    request.connectTimeout = timeouts.connect;
    request.totalTimeout = std::chrono::milliseconds(0);
    request.silenceTimeout = timeouts.streamSilence;
    request.maxBodyBytes = maxErrorBody;
    request.onData = [self = shared_from_this()](std::string_view bytes) { return self->OnBytes(bytes); };
    // The worker outlives every callback it runs, so it may be held by reference here.
    request.onDone = [self = shared_from_this(), &http](HttpWorker::Response response) {
        self->OnEnded(http, response);
    };
    std::lock_guard lock(mutex);
    if (stopped) return;
    current = http.Start(std::move(request), delay);
}

bool DatabaseStream::OnBytes(std::string_view bytes) {
    std::vector<EventStreamParser::Event> events;
    // False without ended set lets OnEnded reconnect; the cases below that set ended first make
    // the end final.
    if (!parser.Feed(bytes, events)) return false;
    for (const auto& event : events) {
        if (event.type == "put" || event.type == "patch") {
            const bool applied = event.type == "put" ? node.ApplyPut(event.data) : node.ApplyPatch(event.data);
            if (!applied) return false;  // a garbled stream: start again from a fresh connection
            failures = 0;
            PostValue();
        } else if (event.type == "cancel") {
            ended = true;
            std::string why = "the database cancelled the subscription";
            const auto data = nlohmann::json::parse(event.data, nullptr, false);
            if (data.is_string()) why += ": " + data.get<std::string>();
            Post({std::nullopt, why});
            return false;
        } else if (event.type == "auth_revoked") {
            ended = true;
            Post({std::nullopt, "the database revoked the subscription's authorisation"});
            return false;
        }
        // "keep-alive" only shows the connection is alive, which the bytes already did.
    }
    return true;
}

void DatabaseStream::OnEnded(HttpWorker& http, const HttpWorker::Response& response) {
    if (ended) return;
    if (EndsSubscription(response.status)) {
        ended = true;
        Post({std::nullopt, Refusal(response)});
        return;
    }
    // Half a line from the old connection must not join the new one's bytes. The node and the
    // delivered value stay, so a repeat can be recognised.
    parser.Reset();
    Connect(http, NextPause());
}

std::chrono::milliseconds DatabaseStream::NextPause() {
    using std::chrono::milliseconds;
    // With the default timeouts, 0 failures give 1000 ms, 3 give 8000 and 6 give 64000, cut to
    // 60000; the jitter then picks 30000 to 60000. The limit of 20 keeps the shift from
    // overflowing.
    const int doublings = std::min(failures, 20);
    ++failures;
    const auto first = std::max(timeouts.reconnectFirst, milliseconds(1));
    const auto longest = std::max(timeouts.reconnectCap, first);
    const milliseconds pause = std::min(milliseconds(first.count() << doublings), longest);
    // Between half and all of the pause, so that many clients cut off at
    // once do not all come back at the same moment.
    std::uniform_int_distribution<long long> jitter(pause.count() / 2, pause.count());
    return milliseconds(jitter(random));
}

void DatabaseStream::PostValue() {
    auto value = node.Json();
    // The outer optional is empty until a value was posted, the inner one while the node does not
    // exist, so a first absent value is still reported.
    if (delivered && *delivered == value) return;  // a reconnect sent what the listener already has
    delivered = value;
    Post({std::move(value), ""});
}

void DatabaseStream::Post(DatabaseEvent event) {
    {
        std::lock_guard lock(outbox->mutex);
        (event.Failed() ? outbox->end : outbox->value) = std::move(event);
        if (outbox->posted) return;  // the waiting delivery takes the newest
        outbox->posted = true;
    }
    queue.Post([outbox = outbox, listener = listener] { Deliver(*outbox, listener); });
}

void DatabaseStream::Deliver(Outbox& outbox, const std::weak_ptr<Listener>& listener) {
    std::optional<DatabaseEvent> value, end;
    {
        // Released before the listener runs, so the worker can post meanwhile; clearing posted
        // here makes its next event queue a new delivery.
        std::lock_guard lock(outbox.mutex);
        value.swap(outbox.value);
        end.swap(outbox.end);
        outbox.posted = false;
    }
    // The listener is locked anew for each event, because handling the value may drop the
    // subscription, and then the end is not delivered.
    for (auto* event : {&value, &end})
        if (auto alive = listener.lock(); alive && *event) (*alive)(**event);
}
