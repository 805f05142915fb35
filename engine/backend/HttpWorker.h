#pragma once
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

// One background thread that runs every HTTP transfer of the backend client
// at once over libcurl. All callbacks of a request run on that thread; the
// services built on it hand their results to the main thread themselves.
// Destroying the worker ends every transfer within a fraction of a second,
// without calling their callbacks.
class HttpWorker {
public:
    using Id = std::uint64_t;

    struct Response {
        long status = 0;                             // 0 when no answer came
        std::map<std::string, std::string> headers;  // names in lower case
        std::string body;                            // unless streamed to onData
        std::string error;                           // empty when the transfer completed
        bool tooLarge = false;                       // the body passed maxBodyBytes
        bool Ok() const { return error.empty() && status >= 200 && status < 300; }
    };

    struct Request {
        std::string method = "GET";
        std::string url;
        std::vector<std::string> headers;  // "Name: value"
        std::string body;
        std::chrono::milliseconds connectTimeout{5000};
        std::chrono::milliseconds totalTimeout{20000};  // 0 = none (streams)
        std::chrono::seconds silenceTimeout{20};        // 0 = none
        // Checked against Content-Length and while the body arrives.
        std::size_t maxBodyBytes = 4u * 1024 * 1024;
        // With it, the bytes of a 2xx answer go here as they arrive instead of
        // into Response::body; returning false ends the transfer.
        std::function<bool(std::string_view)> onData;
        std::function<void(Response)> onDone;
    };

    HttpWorker();
    ~HttpWorker();
    HttpWorker(const HttpWorker&) = delete;
    HttpWorker& operator=(const HttpWorker&) = delete;

    // Whether libcurl could be set up; without it every request fails.
    bool Ready() const { return ready; }

    // Safe from any thread, including the worker's own callbacks.
    Id Start(Request request, std::chrono::milliseconds delay = std::chrono::milliseconds(0));
    // The request's onDone is not called afterwards.
    void Cancel(Id id);

    static std::string Escape(std::string_view text);

private:
    struct Transfer;
    struct Waiting {
        Id id;
        std::chrono::steady_clock::time_point due;
        Request request;
    };

    void Run();
    void TakeCommands();
    void StartTransfer(Id id, Request request);
    void Finish(Transfer& transfer, int code);
    void Remove(Id id);
    void Wake();

    bool ready = false;
    void* multi = nullptr;  // CURLM

    std::mutex mutex;
    std::vector<Waiting> incoming;
    std::vector<Id> cancelled;
    Id nextId = 1;
    std::atomic<bool> stopping = false;

    // Worker thread only.
    std::vector<Waiting> delayed;
    std::map<Id, std::unique_ptr<Transfer>> running;

    std::thread thread;
};
