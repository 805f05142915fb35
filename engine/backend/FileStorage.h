#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/BackendTimeouts.h"
#include "engine/backend/HttpWorker.h"
#include "engine/backend/PendingCallbacks.h"

class MainThreadQueue;

// The file storage bucket of one app instance. Main thread; callbacks run
// on the main thread from the queue and are dropped once this object is gone.
class FileStorage {
public:
    struct Result {
        enum class Error { None, NotFound, TooLarge, Failed };
        Error error = Error::None;
        std::string message;  // why it failed, for the log
        std::vector<std::uint8_t> bytes;

        bool Ok() const { return error == Error::None; }
    };
    using Callback = std::function<void(const Result&)>;

    // `bucket` as the storage service names it ("gs://name" or "name");
    // `serviceUrl` the service's address.
    FileStorage(std::string serviceUrl, std::string bucket, std::weak_ptr<HttpWorker> worker, MainThreadQueue& queue,
                BackendTimeouts timeouts);

    // Downloads the object at `path` ("/Thumbnail/English/a.png"). An object
    // larger than maxBytes is refused: by its declared length before any
    // byte, or as soon as more bytes arrive; no more than maxBytes are held.
    void Download(const std::string& path, std::size_t maxBytes, Callback done);

private:
    std::string serviceUrl;
    std::string bucket;
    std::weak_ptr<HttpWorker> worker;
    MainThreadQueue& queue;
    BackendTimeouts timeouts;
    std::shared_ptr<PendingCallbacks<Result>> pending = std::make_shared<PendingCallbacks<Result>>();
};
