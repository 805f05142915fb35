#pragma once
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// One background thread that runs every HTTP transfer of the backend client
// at once over libcurl (engine/backend/curl, a module of its own). All
// callbacks of a request run on that thread; the services built on it hand
// their results to the main thread themselves.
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

    virtual ~HttpWorker() = default;

    // A worker of the HTTP module ("libpimo-http.so", with libcurl and TLS
    // behind it, loaded now rather than at start-up), running its thread.
    // Null, with the reason logged, when the module cannot be loaded.
    static std::shared_ptr<HttpWorker> Make();

    // Whether libcurl could be set up; without it every request fails.
    virtual bool Ready() const = 0;

    // Safe from any thread, including the worker's own callbacks.
    virtual Id Start(Request request, std::chrono::milliseconds delay = std::chrono::milliseconds(0)) = 0;
    // The request's onDone is not called afterwards.
    virtual void Cancel(Id id) = 0;

    static std::string Escape(std::string_view text);
};
