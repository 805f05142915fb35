// The HTTP transfers of the web build: every request is one fetch of the
// browser's, read as a stream, behind the same worker interface as the
// desktop's libcurl thread. The page has no threads: the callbacks run on
// the main thread between frames, from the browser's event loop, which is
// where the services built on the worker expect their results anyway.
#include <emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "engine/backend/HttpHeaders.h"
#include "engine/backend/HttpWorker.h"

namespace {

// Starts the fetch of transfer `id` after `delay` ms; its progress comes
// back through pimo_fetch_answer, pimo_fetch_data and pimo_fetch_end.
// clang-format off
EM_JS(void, StartFetch, (double id, const char* method, const char* url, const char* headers, const char* body,
                         int bodyLength, double delay, double connectTimeout, double totalTimeout,
                         double silenceTimeout), {
    const transfers = Module.pimoTransfers || (Module.pimoTransfers = new Map());
    const request = {
        method: UTF8ToString(method), url: UTF8ToString(url),
        headers: UTF8ToString(headers).split("\n").filter((line) => line.indexOf(":") > 0),
        body: bodyLength > 0 ? HEAPU8.slice(body, body + bodyLength) : undefined
    };
    const transfer = { controller: new AbortController(), timers: [], reason: "" };
    transfers.set(id, transfer);
    const end = (error) => {
        if (!transfers.has(id)) return;
        transfers.delete(id);
        transfer.timers.forEach(clearTimeout);
        clearTimeout(transfer.silence);
        const text = stringToNewUTF8(error);
        Module._pimo_fetch_end(id, text);
        _free(text);
    };
    const stop = (reason) => { transfer.reason = reason; transfer.controller.abort(); end(reason); };
    const watchSilence = () => {
        clearTimeout(transfer.silence);
        if (silenceTimeout > 0) transfer.silence = setTimeout(() => stop("no data for too long"), silenceTimeout);
    };
    const run = async () => {
        if (totalTimeout > 0) transfer.timers.push(setTimeout(() => stop("the transfer took too long"), totalTimeout));
        const connect = setTimeout(() => stop("no answer in time"), connectTimeout);
        transfer.timers.push(connect);
        const headerList = new Headers();
        for (const line of request.headers) {
            const colon = line.indexOf(":");
            // append throws on a name or value the browser does not accept; that line is left out
            // and the other headers still go.
            try { headerList.append(line.slice(0, colon).trim(), line.slice(colon + 1).trim()); } catch (e) {}
        }
        let answer;
        try {
            // fetch resolves once the status and headers are in, for a 404 as well as a 200; the
            // body follows through the reader below.
            answer = await fetch(request.url, { method: request.method, headers: headerList, body: request.body,
                                                signal: transfer.controller.signal, cache: "no-store" });
        } catch (error) {
            // After a timeout, stop has already ended the transfer and taken it out of the map, so
            // this call of end does nothing.
            return end(transfer.reason || String(error && error.message || error));
        }
        clearTimeout(connect);
        if (!transfers.has(id)) return;
        let names = "";
        answer.headers.forEach((value, name) => { names += name + ": " + value + "\n"; });
        const text = stringToNewUTF8(names);
        const goOn = Module._pimo_fetch_answer(id, answer.status, text);
        _free(text);
        if (!goOn) { transfer.controller.abort(); return end(""); }
        if (!answer.body) return end("");
        const reader = answer.body.getReader();
        watchSilence();
        try {
            // One chunk per turn. Each wait gives the main thread back to the page, so a timeout
            // or a cancel can come between two chunks.
            for (;;) {
                const { done, value } = await reader.read();
                // The transfer may have ended while the read was waiting; nothing more may reach
                // the C++ side under this id.
                if (!transfers.has(id)) return;
                if (done) return end("");
                watchSilence();
                // C++ can read only its own heap, so the chunk is copied there. HEAPU8 is used
                // after _malloc because an allocation that grows the memory replaces the view.
                const bytes = _malloc(value.length);
                HEAPU8.set(value, bytes);
                const more = Module._pimo_fetch_data(id, bytes, value.length);
                // The bytes live only for the call above, so a receiver that needs them later must
                // copy them.
                _free(bytes);
                // Zero means the worker wants no more. The empty text lets Ended keep the error
                // the worker has stored; after a cancel the id is already gone and end does
                // nothing.
                if (!more) { transfer.controller.abort(); return end(""); }
            }
        } catch (error) {
            end(transfer.reason || String(error && error.message || error));
        }
    };
    if (delay > 0) transfer.timers.push(setTimeout(run, delay)); else run();
});

// Takes the transfer out of the map before aborting, so the rejected fetch or read finds no id and
// pimo_fetch_end is not called. A transfer still waiting for its delay loses its timer and is
// never sent.
EM_JS(void, CancelFetch, (double id), {
    const transfers = Module.pimoTransfers;
    const transfer = transfers && transfers.get(id);
    if (!transfer) return;
    transfers.delete(id);
    transfer.timers.forEach(clearTimeout);
    clearTimeout(transfer.silence);
    transfer.controller.abort();
});
// clang-format on

class FetchHttpWorker;
// Null while no worker exists; the exported functions then answer 0, which makes the page abort
// the fetch.
FetchHttpWorker* worker = nullptr;  // the one alive: the browser's callbacks find it here

class FetchHttpWorker : public HttpWorker {
public:
    // Keep to one worker at a time: a second one takes this place, and the first no longer hears
    // of its transfers.
    FetchHttpWorker() { worker = this; }
    ~FetchHttpWorker() override {
        // Transfers still running are dropped without their onDone being called.
        for (auto& [id, transfer] : transfers) CancelFetch(static_cast<double>(id));
        // A worker made later keeps its place when an earlier one goes.
        if (worker == this) worker = nullptr;
    }

    bool Ready() const override { return true; }

    // Returns the id before any callback can come, since the page reports only after a wait or
    // from a timer. The timeouts start with the fetch, so the delay does not count towards them.
    Id Start(Request request, std::chrono::milliseconds delay) override {
        const Id id = nextId++;
        std::string headers;
        // The page splits the joined text at line breaks, so a header with a break inside would
        // become two; such a line is left out.
        for (const std::string& line : request.headers)
            if (line.find('\n') == std::string::npos && line.find('\r') == std::string::npos) headers += line + "\n";
        // StartFetch copies the strings and the body before it returns, which is why the request
        // can be moved away afterwards. The id travels as a double, exact for whole numbers up to
        // 2^53.
        StartFetch(static_cast<double>(id), request.method.c_str(), request.url.c_str(), headers.c_str(),
                   request.body.data(), static_cast<int>(request.body.size()), static_cast<double>(delay.count()),
                   static_cast<double>(request.connectTimeout.count()),
                   static_cast<double>(request.totalTimeout.count()),
                   static_cast<double>(std::chrono::milliseconds(request.silenceTimeout).count()));
        transfers.emplace(id, Transfer{std::move(request), {}});
        return id;
    }

    void Cancel(Id id) override {
        // Only an id still in the map is cancelled in the page, so a finished, unknown or repeated
        // one changes nothing.
        if (transfers.erase(id)) CancelFetch(static_cast<double>(id));
    }

    // Takes the status and the headers, one "name: value" per line. False makes the page abort,
    // and Ended then delivers the error stored here.
    bool Answered(Id id, long status, const char* headerLines) {
        Transfer* transfer = Find(id);
        if (!transfer) return false;
        Response& response = transfer->response;
        response.status = status;
        std::string_view rest(headerLines);
        while (!rest.empty()) {
            // For "a: 1\nb: 2\n" the loop reads "a: 1", then "b: 2", and stops on the empty rest;
            // a last line without a break is read too.
            const auto end = rest.find('\n');
            ReadHeaderLine(rest.substr(0, end), response.headers);
            rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        }
        // Refuses by the headers, before any of the body is read; Data still counts what really
        // arrives.
        if (!DeclaredLengthFits(response.headers, transfer->request.maxBodyBytes)) {
            response.tooLarge = true;
            response.error = "the answer is larger than allowed";
            return false;
        }
        return true;
    }

    bool Data(Id id, std::string_view bytes) {
        Transfer* transfer = Find(id);
        if (!transfer) return false;
        Response& response = transfer->response;
        // Counted before it is kept, so the chunk that crosses the limit is not stored. With a
        // limit of 100, 90 bytes and then 10 pass; one byte more ends the transfer.
        transfer->received += bytes.size();
        if (transfer->received > transfer->request.maxBodyBytes) {
            response.tooLarge = true;
            response.error = "the answer is larger than allowed";
            return false;
        }
        // Only the body of a 2xx answer goes to onData. The text of a 404, for example, is
        // collected in response.body and handed to onDone.
        const bool streamed = transfer->request.onData && response.status >= 200 && response.status < 300;
        if (!streamed) {
            response.body.append(bytes);
            return true;
        }
        if (transfer->request.onData(bytes)) return true;
        // A cancel erases the transfer, and `transfer` and `response` then point to nothing, so
        // the id is looked up again before the error is written.
        if (!Find(id)) return false;  // cancelled from inside its own callback
        response.error = "ended by the reader";
        return false;
    }

    void Ended(Id id, const char* error) {
        auto found = transfers.find(id);
        if (found == transfers.end()) return;
        // Moved out and erased before onDone runs, so the callback can start or cancel transfers
        // without touching the one it is being told about.
        Transfer transfer = std::move(found->second);
        transfers.erase(found);
        // An error stored by Answered or Data comes first; the page's text fills in only when
        // there is none.
        if (transfer.response.error.empty()) transfer.response.error = error;
        // The status is still 0 when no answer was recorded, so an end without any text is not
        // taken for a success.
        if (transfer.response.status == 0 && transfer.response.error.empty()) transfer.response.error = "no answer";
        if (transfer.request.onDone) transfer.request.onDone(std::move(transfer.response));
    }

private:
    struct Transfer {
        Request request;
        Response response;
        // Counts streamed bytes too, which never enter response.body.
        std::size_t received = 0;
    };
    // A map keeps its elements in place, so a pointer from Find outlives the start of other
    // transfers, but not the erasing of its own.
    std::map<Id, Transfer> transfers;
    Id nextId = 1;

    Transfer* Find(Id id) {
        auto found = transfers.find(id);
        return found == transfers.end() ? nullptr : &found->second;
    }
};
}  // namespace

extern "C" {
// Called from the page only, so EMSCRIPTEN_KEEPALIVE keeps the linker from dropping it. 1 means go
// on, 0 abort.
EMSCRIPTEN_KEEPALIVE int pimo_fetch_answer(double id, int status, const char* headers) {
    return worker && worker->Answered(static_cast<HttpWorker::Id>(id), status, headers);
}
EMSCRIPTEN_KEEPALIVE int pimo_fetch_data(double id, const char* bytes, int length) {
    return worker &&
           worker->Data(static_cast<HttpWorker::Id>(id), std::string_view(bytes, static_cast<std::size_t>(length)));
}
EMSCRIPTEN_KEEPALIVE void pimo_fetch_end(double id, const char* error) {
    // The page frees the text after this call; Ended copies it into a string if it needs it.
    if (worker) worker->Ended(static_cast<HttpWorker::Id>(id), error);
}
}

std::shared_ptr<HttpWorker> HttpWorker::Make() { return std::make_shared<FetchHttpWorker>(); }
