/*
 * Downloads objects from one storage bucket over HTTP. Each download leaves its callback in the
 * main-thread table and hands the worker only a ticket. The answer becomes a Result on the
 * worker's thread and goes back through the queue, where the ticket finds the callback.
 */
#include "engine/backend/FileStorage.h"

#include "engine/time/MainThreadQueue.h"

FileStorage::FileStorage(std::string serviceUrl, std::string bucket, std::weak_ptr<HttpWorker> worker,
                         MainThreadQueue& queue, BackendTimeouts timeouts)
    : serviceUrl(std::move(serviceUrl)),
      bucket(std::move(bucket)),
      worker(std::move(worker)),
      queue(queue),
      timeouts(timeouts) {
    while (!this->serviceUrl.empty() && this->serviceUrl.back() == '/') this->serviceUrl.pop_back();
    if (this->bucket.starts_with("gs://")) this->bucket.erase(0, 5);
    while (!this->bucket.empty() && this->bucket.back() == '/') this->bucket.pop_back();
}

void FileStorage::Download(const std::string& path, std::size_t maxBytes, Callback done) {
    using Table = PendingCallbacks<Result>;
    // Taken before the checks, so a download refused at once also reports through the queue rather
    // than straight from here.
    const Table::Ticket ticket = pending->Add(std::move(done));
    auto http = worker.lock();
    if (serviceUrl.empty() || bucket.empty() || !http) {
        Table::Deliver(queue, pending, ticket, {Result::Error::Failed, "the app has no file storage", {}});
        return;
    }
    std::string object = path;
    while (object.starts_with('/')) object.erase(0, 1);

    HttpWorker::Request request;
    // The object name is one path segment, so its slashes are escaped: "/a/b.png" becomes
    // "a/b.png" above and "a%2Fb.png" here.
    request.url =
        serviceUrl + "/v0/b/" + HttpWorker::Escape(bucket) + "/o/" + HttpWorker::Escape(object) + "?alt=media";
    request.connectTimeout = timeouts.connect;
    request.totalTimeout = timeouts.request;
    request.silenceTimeout = timeouts.silence;
    request.maxBodyBytes = maxBytes;
    // The weak table lets this lambda outlive the FileStorage, so `this` is not captured and the
    // path is copied for the messages.
    request.onDone = [&queue = queue, table = std::weak_ptr(pending), ticket, path](HttpWorker::Response response) {
        Result result;
        // Tested before the status, since Ok() does not look at tooLarge.
        if (response.tooLarge) {
            result.error = Result::Error::TooLarge;
            result.message = "\"" + path + "\" is larger than the allowed size";
        } else if (response.status == 404) {
            result.error = Result::Error::NotFound;
            result.message = "\"" + path + "\" does not exist";
        } else if (!response.Ok()) {
            result.error = Result::Error::Failed;
            result.message = "\"" + path + "\" could not be downloaded: " +
                             (response.error.empty() ? "HTTP " + std::to_string(response.status) : response.error);
        } else {
            result.bytes.assign(response.body.begin(), response.body.end());
        }
        Table::Deliver(queue, table, ticket, std::move(result));
    };
    http->Start(std::move(request));
}
