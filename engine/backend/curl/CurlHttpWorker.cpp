// The HTTP module: libcurl and the TLS libraries behind it come into the
// process with this file when the backend first needs them. It shows the
// game one function, MakeHttpWorker, and reaches nothing of the game's.
#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>

#include "engine/backend/HttpHeaders.h"
#include "engine/backend/HttpWorker.h"

namespace {

// The function-local static makes curl_global_init run once, even with several threads arriving
// together; later calls return the stored result.
bool GlobalInit() {
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return initialised;
}

// The worker never waits longer than this for anything, so stopping and new
// requests are noticed quickly even if a wakeup were lost.
constexpr int longestPollMs = 200;

}  // namespace

// Start and Cancel only queue work under the mutex and wake the worker thread. That thread runs
// the loop in Run, which drives the transfers, so onData and onDone are called on it and not on
// the thread that called Start.
class CurlHttpWorker final : public HttpWorker {
public:
    CurlHttpWorker();
    ~CurlHttpWorker() override;

    bool Ready() const override { return ready; }
    Id Start(Request request, std::chrono::milliseconds delay) override;
    void Cancel(Id id) override;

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

    // Settled in the constructor before the thread starts and not written afterwards, so it is
    // read without the mutex. It is true exactly when multi is not null.
    bool ready = false;
    CURLM* multi = nullptr;

    // Guards incoming, cancelled and nextId, the state that callers share with the worker.
    std::mutex mutex;
    std::vector<Waiting> incoming;
    std::vector<Id> cancelled;
    Id nextId = 1;
    std::atomic<bool> stopping = false;

    // Worker thread only.
    std::vector<Waiting> delayed;
    // Keyed by the id that StartTransfer also stores in the easy handle, which is how Run gets
    // from a curl message back to its transfer.
    std::map<Id, std::unique_ptr<Transfer>> running;

    std::thread thread;
};

// One request in progress. curl holds raw pointers into it (the callbacks' self, errorText, the
// request body), so it lives on the heap and must stay at one address until its easy handle is
// cleaned up.
struct CurlHttpWorker::Transfer {
    Id id = 0;
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    Request request;
    Response response;
    bool headersDone = false;
    bool streaming = false;  // a 2xx answer whose bytes go to onData
    // Set when onData returned false. curl reports that as a write error, so Finish needs this
    // flag to name the real cause.
    bool receiverEnded = false;
    char errorText[CURL_ERROR_SIZE] = {};

    // The easy handle goes first because it still refers to the header list. It must already be
    // out of the multi handle by then.
    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
        if (headerList) curl_slist_free_all(headerList);
    }

    // Called once the status line and headers of the final answer are in.
    bool HeadersComplete() {
        headersDone = true;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &response.status);
        // Any other status is collected in response.body even when onData is set, so a 404's text
        // reaches onDone and not the stream's receiver.
        streaming = request.onData && response.status >= 200 && response.status < 300;
        if (streaming) return true;
        if (!DeclaredLengthFits(response.headers, request.maxBodyBytes)) {  // refused before any byte
            response.tooLarge = true;
            return false;
        }
        return true;
    }

    // curl calls this once for each header line, without a terminating zero. Returning anything
    // but size * count makes curl abort the transfer.
    static size_t OnHeader(char* data, size_t size, size_t count, void* self) {
        auto& transfer = *static_cast<Transfer*>(self);
        std::string_view line(data, size * count);
        if (line.starts_with("HTTP/")) {  // a new answer (after a 100 Continue, say)
            transfer.response.headers.clear();
            transfer.headersDone = false;
        } else if (line.find_first_not_of(" \t\r\n") == std::string_view::npos) {  // the blank line after them
            long status = 0;
            curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
            // A 100 Continue ends with a blank line too, but its status is below 200, so the
            // headers count as complete only for the final answer.
            if (status >= 200 && !transfer.HeadersComplete()) return 0;
        } else {
            ReadHeaderLine(line, transfer.response.headers);
        }
        return size * count;
    }

    // Called once for each piece of the body as it arrives; returning 0 for a piece that has bytes
    // ends the transfer.
    static size_t OnBody(char* data, size_t size, size_t count, void* self) {
        auto& transfer = *static_cast<Transfer*>(self);
        const size_t length = size * count;
        if (!transfer.headersDone && !transfer.HeadersComplete()) return 0;
        if (transfer.streaming) {
            if (transfer.request.onData(std::string_view(data, length))) return length;
            transfer.receiverEnded = true;
            return 0;
        }
        // Checked before appending, so the body never grows past the limit, even when no length
        // was declared. With a limit of 100 and 80 bytes held, 20 more are kept, but 30 would make
        // 110 and are refused. Streamed answers return above and are not limited here.
        if (transfer.response.body.size() + length > transfer.request.maxBodyBytes) {
            transfer.response.tooLarge = true;
            return 0;
        }
        transfer.response.body.append(data, length);
        return length;
    }
};

CurlHttpWorker::CurlHttpWorker() {
    ready = GlobalInit();
    if (ready) multi = curl_multi_init();
    ready = multi != nullptr;
    // Started last, since Run reads ready and multi. It starts even when curl is unavailable, so
    // that requests are still answered with an error.
    thread = std::thread([this] { Run(); });
}

// The join comes before running is touched, because until then the worker owns it. Each easy
// handle leaves the multi handle before it is freed, and the multi handle goes last. Requests
// still waiting or running are dropped without their onDone.
CurlHttpWorker::~CurlHttpWorker() {
    stopping = true;
    Wake();
    thread.join();
    for (auto& [id, transfer] : running) curl_multi_remove_handle(multi, transfer->easy);
    running.clear();
    if (multi) curl_multi_cleanup(multi);
}

// curl_multi_wakeup is the one multi call curl allows from another thread while the worker is
// using the handle.
void CurlHttpWorker::Wake() {
    if (multi) curl_multi_wakeup(multi);
}

// The delay counts from this call, not from when the worker picks the request up. The worker may
// call onDone before the caller has received the returned id.
HttpWorker::Id CurlHttpWorker::Start(Request request, std::chrono::milliseconds delay) {
    Id id;
    {
        std::lock_guard lock(mutex);
        id = nextId++;
        incoming.push_back({id, std::chrono::steady_clock::now() + delay, std::move(request)});
    }
    Wake();
    return id;
}

// Takes effect when the worker next runs TakeCommands; callbacks can still arrive until then.
void CurlHttpWorker::Cancel(Id id) {
    {
        std::lock_guard lock(mutex);
        cancelled.push_back(id);
    }
    Wake();
}

void CurlHttpWorker::TakeCommands() {
    std::vector<Waiting> arrived;
    std::vector<Id> ended;
    {
        std::lock_guard lock(mutex);
        // Swapping keeps the lock short and takes both lists at the same moment, so a cancellation
        // is not seen without the start that came before it.
        arrived.swap(incoming);
        ended.swap(cancelled);
    }
    // Arrivals go in before cancellations are applied, so a request started and cancelled within
    // one round is found in delayed and never sent. An id that has already finished matches
    // nothing and is ignored.
    for (auto& waiting : arrived) delayed.push_back(std::move(waiting));
    for (Id id : ended) {
        std::erase_if(delayed, [id](const Waiting& waiting) { return waiting.id == id; });
        Remove(id);
    }
}

void CurlHttpWorker::Remove(Id id) {
    auto found = running.find(id);
    if (found == running.end()) return;
    // Must come before the erase, which frees the easy handle. onDone is not called for a removed
    // transfer.
    curl_multi_remove_handle(multi, found->second->easy);
    running.erase(found);
}

void CurlHttpWorker::StartTransfer(Id id, Request request) {
    auto transfer = std::make_unique<Transfer>();
    transfer->id = id;
    transfer->request = std::move(request);
    CURL* easy = ready ? curl_easy_init() : nullptr;
    if (!easy) {
        transfer->response.error = "the HTTP client is not available";
        if (transfer->request.onDone) transfer->request.onDone(std::move(transfer->response));
        return;
    }
    transfer->easy = easy;
    const Request& r = transfer->request;
    curl_easy_setopt(easy, CURLOPT_URL, r.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect is handed back as the answer, with its 3xx status and headers.
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    // Keeps curl from using signals for its timeouts, which does not work well in a program with
    // several threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // Loopback development servers must never be sent through a proxy.
    curl_easy_setopt(easy, CURLOPT_NOPROXY, "127.0.0.1,localhost,::1");
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(r.connectTimeout.count()));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(r.totalTimeout.count()));
    if (r.silenceTimeout.count() > 0) {
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, static_cast<long>(r.silenceTimeout.count()));
    }
    if (r.method == "POST") {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        // curl does not copy the body; it reads from transfer->request, which lives as long as the
        // transfer. The explicit size lets the body contain zero bytes.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, r.body.c_str());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
    }
    for (const std::string& header : r.headers)
        transfer->headerList = curl_slist_append(transfer->headerList, header.c_str());
    // No "Expect: 100-continue" round trip for our small bodies.
    transfer->headerList = curl_slist_append(transfer->headerList, "Expect:");
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headerList);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorText);
    curl_easy_setopt(easy, CURLOPT_PRIVATE, reinterpret_cast<void*>(static_cast<std::uintptr_t>(id)));
    // Only registers the transfer; the curl_multi_perform later in the same round of Run begins
    // it.
    curl_multi_add_handle(multi, easy);
    running[id] = std::move(transfer);
}

void CurlHttpWorker::Finish(Transfer& transfer, int code) {
    Response& response = transfer.response;
    // The first two cases come before the code because stopping from a callback also gives a curl
    // write error, whose text would hide the reason.
    if (response.tooLarge)
        response.error = "the answer is larger than " + std::to_string(transfer.request.maxBodyBytes) + " bytes";
    else if (transfer.receiverEnded)
        response.error = "ended by the receiver";
    else if (code != CURLE_OK)
        response.error = transfer.errorText[0] ? transfer.errorText : curl_easy_strerror(static_cast<CURLcode>(code));
    if (!transfer.headersDone && code == CURLE_OK)
        curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &response.status);
    if (transfer.request.onDone) transfer.request.onDone(std::move(response));
}

void CurlHttpWorker::Run() {
    CURLM* handle = multi;
    while (!stopping) {
        TakeCommands();
        const auto now = std::chrono::steady_clock::now();
        auto nextDue = now + std::chrono::milliseconds(longestPollMs);
        for (auto it = delayed.begin(); it != delayed.end();) {
            if (it->due <= now) {
                Waiting waiting = std::move(*it);
                it = delayed.erase(it);
                StartTransfer(waiting.id, std::move(waiting.request));
            } else {
                // Shortens the sleep to the earliest request: with one due in 50 ms, nextDue moves
                // from 200 ms ahead to 50.
                nextDue = std::min(nextDue, it->due);
                ++it;
            }
        }
        if (!handle) {  // nothing can run; requests were failed above
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            continue;
        }
        int active = 0;
        // Does what can be done without blocking; OnHeader and OnBody run inside this call.
        curl_multi_perform(handle, &active);
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(handle, &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            void* privateData = nullptr;
            curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &privateData);
            const Id id = static_cast<Id>(reinterpret_cast<std::uintptr_t>(privateData));
            auto found = running.find(id);
            if (found == running.end()) continue;
            std::unique_ptr<Transfer> transfer = std::move(found->second);
            running.erase(found);
            curl_multi_remove_handle(handle, transfer->easy);
            Finish(*transfer, message->data.result);
        }
        if (stopping) break;
        // Measured again because the work above took time. If a request was due in 50 ms and 20
        // have passed, 30 remain; if 60 have passed, the result is negative and is clamped to 0.
        auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(nextDue - std::chrono::steady_clock::now());
        int waitMs = static_cast<int>(std::clamp<long long>(wait.count(), 0, longestPollMs));
        // Returns on socket activity, on timeout or on Wake. A wakeup sent just before this call
        // is remembered by curl and ends it at once.
        curl_multi_poll(handle, nullptr, 0, waitMs, nullptr);
    }
}

// The caller owns the returned worker, and deleting it stops and joins the thread. The C linkage
// and default visibility keep the symbol findable under its plain name.
extern "C" __attribute__((visibility("default"))) HttpWorker* MakeHttpWorker() { return new CurlHttpWorker(); }
