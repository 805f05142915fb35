/*
 * Starts subscriptions to nodes by joining the address, the escaped path and ".json" into a
 * stream's URL. The returned subscription owns the listener; the stream and the queued callback
 * hold it weakly, so dropping the subscription silences both.
 */
#include "engine/backend/Database.h"

#include "engine/time/MainThreadQueue.h"

namespace {

// Each segment of the node path escaped, the slashes kept.
std::string EscapedPath(const std::string& path) {
    // Empty segments vanish: "a//b/" and "/a/b" both give "/a/b".
    std::string escaped;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t slash = path.find('/', start);
        if (slash == std::string::npos) slash = path.size();
        if (slash > start) escaped += "/" + HttpWorker::Escape(std::string_view(path).substr(start, slash - start));
        start = slash + 1;
    }
    return escaped;
}

}  // namespace

Database::Database(std::string address, std::weak_ptr<HttpWorker> worker, MainThreadQueue& queue,
                   BackendTimeouts timeouts)
    : address(std::move(address)), worker(std::move(worker)), queue(queue), timeouts(timeouts) {
    while (!this->address.empty() && this->address.back() == '/') this->address.pop_back();
}

DatabaseSubscription Database::Listen(const std::string& path, DatabaseStream::Listener listener) {
    auto shared = std::make_shared<DatabaseStream::Listener>(std::move(listener));
    if (address.empty()) {
        // Posted rather than called, so the listener does not run before Listen has returned its
        // subscription.
        queue.Post([weak = std::weak_ptr(shared)] {
            if (auto alive = weak.lock()) (*alive)({std::nullopt, "the app has no database address"});
        });
        return DatabaseSubscription(shared, nullptr);
    }
    auto stream = std::make_shared<DatabaseStream>(address + EscapedPath(path) + ".json", worker, queue,
                                                   std::weak_ptr(shared), timeouts);
    // Open needs the shared_ptr made above, because Connect calls shared_from_this.
    stream->Open();
    return DatabaseSubscription(shared, stream);
}
