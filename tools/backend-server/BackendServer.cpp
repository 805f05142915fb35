#include "BackendServer.h"

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

using nlohmann::json;
using namespace std::chrono_literals;

// Stalled answers give up after this, so a forgotten client frees its thread.
constexpr auto longestStall = 120s;
// The longest a waiting loop sleeps before it looks at `stopping` again, so it also bounds how
// late a stop or a due keep-alive is noticed.
constexpr auto tick = 50ms;

// Nothing when the file can't be opened, but an empty string for an empty file, so callers can
// tell the two apart. Binary mode keeps pictures byte for byte.
std::optional<std::string> ReadFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The fallback covers only a file that can't be opened. Broken JSON throws: out of the constructor
// for database.json, while FetchConfig and Download catch it and answer 500.
json ReadJson(const std::filesystem::path& path, json fallback) {
    auto text = ReadFile(path);
    if (!text) return fallback;
    return json::parse(*text);  // a broken sample should stop the server with a message
}

void Error(httplib::Response& response, int status, const std::string& message) {
    response.status = status;
    response.set_content(json{{"error", message}}.dump(), "application/json");
}

// Object paths come from the request: only plain names below the storage folder.
std::optional<std::filesystem::path> StoragePath(const std::filesystem::path& root, const std::string& object) {
    // Nothing comes back for a path that is refused. A file that merely doesn't exist still gets
    // its path, because weakly_canonical resolves the part that exists and appends the rest;
    // Download then answers 404.
    std::filesystem::path path = root;
    for (const std::string& segment : ServerDatabase::Segments(object)) {
        if (segment == "." || segment == ".." || segment.find('\\') != std::string::npos) return std::nullopt;
        path /= segment;
    }
    std::error_code error;
    const auto real = std::filesystem::weakly_canonical(path, error);
    const auto base = std::filesystem::weakly_canonical(root, error);
    // The added slash makes the match end at a folder name: with the base /data/storage,
    // /data/storage-old/a.png would pass without it. It also refuses the base itself, which is
    // what an empty object name leads to.
    if (error || real.string().rfind(base.string() + "/", 0) != 0) return std::nullopt;
    return real;
}

// Neither JSON, nor an event, nor a picture: a proxy's error page cut short.
constexpr const char* garbage = "<html>\x01\xff\xfe{\"entries\": [oops";

// The comparison is case-sensitive, so a file named .PNG goes out as plain bytes.
std::string ContentType(const std::filesystem::path& path) {
    const std::string extension = path.extension().string();
    if (extension == ".png") return "image/png";
    if (extension == ".jpg" || extension == ".jpeg") return "image/jpeg";
    return "application/octet-stream";
}

// Only pages served from this machine may read the answers: the server
// holds development data, and a page from anywhere else has no business here.
bool LoopbackOrigin(const std::string& origin) {
    for (const char* host : {"http://127.0.0.1", "http://localhost", "http://[::1]"}) {
        const std::string prefix = host;
        if (!origin.starts_with(prefix)) continue;
        const std::string rest = origin.substr(prefix.size());
        if (rest.empty()) return true;
        if (rest[0] != ':' || rest.size() < 2 || rest.size() > 6) return false;
        return rest.find_first_not_of("0123456789", 1) == std::string::npos;
    }
    return false;
}

// What the game's requests send beyond the simple ones: the JSON body of the
// configuration fetch, the stream's Accept and a reconnect's Last-Event-ID.
constexpr const char* allowedHeaders = "Accept, Content-Type, Cache-Control, Last-Event-ID";
// PUT and PATCH are left out because only the admin routes use them.
constexpr const char* allowedMethods = "GET, POST";

// Lets a page on another loopback port (the web build) call the services;
// the admin endpoints stay for same-machine tools, never for a page.
void AllowLoopbackPage(const httplib::Request& request, httplib::Response& response) {
    // Runs on answers after their handler, so errors and faults carry the headers too. A request
    // without an Origin yields an empty string, which LoopbackOrigin refuses, and its answer stays
    // as it was.
    const std::string origin = request.get_header_value("Origin");
    if (request.path.starts_with("/admin/") || !LoopbackOrigin(origin)) return;
    // The header can name just one origin, so the caller's own is echoed; Vary then keeps a cache
    // from handing this answer to a page of another origin.
    response.set_header("Access-Control-Allow-Origin", origin);
    response.set_header("Vary", "Origin");
    // Without this a page's script can't read these headers, and a throttled web build would not
    // see how long to wait.
    response.set_header("Access-Control-Expose-Headers", "Retry-After, Date, ETag");
    if (request.method != "OPTIONS") return;
    response.set_header("Access-Control-Allow-Methods", allowedMethods);
    response.set_header("Access-Control-Allow-Headers", allowedHeaders);
    response.set_header("Access-Control-Max-Age", "600");
    if (request.get_header_value("Access-Control-Request-Private-Network") == "true")
        response.set_header("Access-Control-Allow-Private-Network", "true");
}

}  // namespace

// The parameter is already moved from when the database is read, hence `this->options`. This
// relies on `options` being declared before `database` in the class, since members are initialised
// in that order.
BackendServer::BackendServer(Options options)
    : options(std::move(options)), database(ReadJson(this->options.folder / "database.json", json::object())) {
    // Stalled answers hold a thread as well, so 64 streams and stalls together use up the pool and
    // further connections wait for one to end.
    server.new_task_queue = [] { return new httplib::ThreadPool(64); };  // each open stream keeps a thread
    // An answer goes out at once rather than waiting on the client's delayed
    // acknowledgement (40 ms a request on a kept-alive connection).
    server.set_tcp_nodelay(true);
    Routes();
}

// Returns the port in use, or -1 on failure. Port 0 lets the system pick a free one, so the caller
// has to read the result to know where to connect.
int BackendServer::Bind(int port) {
    if (port == 0) return server.bind_to_any_port("127.0.0.1");
    return server.bind_to_port("127.0.0.1", port) ? port : -1;
}

// Blocks the calling thread until Stop is called from another.
bool BackendServer::Run() { return server.listen_after_bind(); }

// The flag goes up before the listener stops, so handlers waiting in a delay, a stall or a stream
// give up at their next look and free their threads.
void BackendServer::Stop() {
    stopping = true;
    server.stop();
}

// Returns a copy, so a request keeps one consistent set to its end even if /admin/faults changes
// it meanwhile. An open stream likewise keeps the faults it started with.
ServerFaults BackendServer::Faults() {
    std::lock_guard lock(faultsMutex);
    return options.faults;
}

// True means the answer is already written and the handler must return at once. The delay applies
// even when no error status is set.
bool BackendServer::Faulted(const ServerFaults& faults, httplib::Response& response) {
    // The delay is slept in ticks, the last one shortened: 120 ms becomes 50, 50 and 20. A stop
    // cuts it short.
    for (auto waited = 0ms; waited < std::chrono::milliseconds(faults.delayMs) && !stopping; waited += tick)
        std::this_thread::sleep_for(std::min(tick, std::chrono::milliseconds(faults.delayMs) - waited));
    if (faults.errorStatus == 0) return false;
    Error(response, faults.errorStatus, "fault switched on: every answer is " + std::to_string(faults.errorStatus));
    return true;
}

// Leaves the client waiting in the middle of a body: the headers promise 1 MiB, one byte arrives,
// then nothing more until the limit, a stop or the client's leaving.
void BackendServer::Stall(httplib::Response& response, const std::string& type) {
    const auto started = std::chrono::steady_clock::now();
    response.set_content_provider(1u << 20, type,
                                  [this, started, sentOne = false](size_t, size_t, httplib::DataSink& sink) mutable {
                                      if (!sentOne) {
                                          sentOne = true;
                                          return sink.write("{", 1);
                                      }
                                      std::this_thread::sleep_for(tick);
                                      // True without a write makes httplib call the provider
                                      // again; false drops the connection with the promised length
                                      // unmet.
                                      return !stopping && std::chrono::steady_clock::now() - started < longestStall;
                                  });
}

void BackendServer::Routes() {
    server.set_post_routing_handler(AllowLoopbackPage);
    // A preflight gets its answer from the headers above, or none.
    server.Options(".*", [](const httplib::Request&, httplib::Response& response) { response.status = 204; });
    // The namespace group excludes the colon so that ":fetch" stays out of it:
    // /v1/projects/demo/namespaces/game:fetch gives "demo" and "game".
    server.Post(
        R"(/v1/projects/([^/]+)/namespaces/([^/:]+):fetch)",
        [this](const httplib::Request& request, httplib::Response& response) { FetchConfig(request, response); });
    // The object group takes slashes, so nested names arrive whole. Download reads only that
    // second group; any bucket name gives the same files.
    server.Get(R"(/v0/b/([^/]+)/o/(.+))",
               [this](const httplib::Request& request, httplib::Response& response) { Download(request, response); });

    server.Get("/admin/stats", [this](const httplib::Request&, httplib::Response& response) {
        // The lock is for `lastFetch`, a JSON value that a fetch on another thread may be
        // replacing.
        std::lock_guard lock(lastFetchMutex);
        json stats = {{"fetches", fetches.load()},
                      {"streamConnections", streamConnections.load()},
                      {"openStreams", database.OpenStreams()},
                      {"downloads", downloads.load()},
                      {"lastFetch", lastFetch}};
        response.set_content(stats.dump(), "application/json");
    });
    server.Post("/admin/faults", [this](const httplib::Request& request, httplib::Response& response) {
        try {
            // The body is parsed before Merge is entered, so broken JSON leaves the faults as they
            // were. The answer is the whole set after the merge, not just what was sent.
            std::lock_guard lock(faultsMutex);
            options.faults.Merge(json::parse(request.body));
            response.set_content(options.faults.ToJson().dump(), "application/json");
        } catch (const json::exception& error) {
            Error(response, 400, error.what());
        }
    });
    server.Post("/admin/event", [this](const httplib::Request& request, httplib::Response& response) {
        // Parsing without exceptions gives a discarded value for broken JSON; that is no object,
        // so the one check below covers it too.
        const json event = json::parse(request.body, nullptr, false);
        if (!event.is_object() || !event.contains("event") || !event["event"].is_string())
            return Error(response, 400, "expected {\"event\": NAME, \"data\": …}");
        // An event without "data" is sent with null.
        database.Broadcast(event["event"].get<std::string>(), event.value("data", json(nullptr)));
        response.set_content("{}", "application/json");
    });
    auto change = [this](const httplib::Request& request, httplib::Response& response) {
        const json value = json::parse(request.body, nullptr, false);
        // A body of `null` is valid JSON and not discarded, so it reaches Put as a value.
        if (value.is_discarded()) return Error(response, 400, "the body is not JSON");
        // The part after /admin/database with its leading slash, such as "/a/b", or an empty
        // string when the URL ends there.
        const std::string path = request.matches[1];
        if (request.method == "PATCH") {
            if (!value.is_object()) return Error(response, 400, "a patch needs an object");
            database.Patch(path, value);
        } else {
            database.Put(path, value);
        }
        // Reads the value back, so a patch answers with the merged result rather than the patch.
        response.set_content(database.Value(path).dump(), "application/json");
    };
    server.Put(R"(/admin/database(/.*)?)", change);
    server.Patch(R"(/admin/database(/.*)?)", change);

    // Stays behind the download route: httplib takes the first pattern that matches, and this one
    // would also claim an object such as /v0/b/x/o/level.json.
    server.Get(R"((/.*)\.json)", [this](const httplib::Request& request, httplib::Response& response) {
        ReadDatabase(request, response);
    });
}

void BackendServer::FetchConfig(const httplib::Request& request, httplib::Response& response) {
    ++fetches;
    {
        // Recorded ahead of any fault, so the statistics show fetches that were then refused. A
        // body that isn't JSON is kept as a plain string.
        std::lock_guard lock(lastFetchMutex);
        lastFetch = {{"project", request.matches[1]},
                     {"namespace", request.matches[2]},
                     {"body", json::parse(request.body, nullptr, false).is_discarded() ? json(request.body)
                                                                                       : json::parse(request.body)}};
    }
    const ServerFaults faults = Faults();
    if (Faulted(faults, response)) return;
    if (!options.apiKey.empty() && request.get_param_value("key") != options.apiKey)
        return Error(response, 400, "API key not valid");
    // Zero still throttles, with "Retry-After: 0"; only a negative number switches this off.
    if (faults.throttleSeconds >= 0) {
        Error(response, 429, "too many fetches");
        response.set_header("Retry-After", std::to_string(faults.throttleSeconds));
        return;
    }
    if (faults.neverFinish) return Stall(response, "application/json");
    if (faults.garbageBodies) return response.set_content(garbage, "application/json");
    json entries;
    try {
        // Read again for each fetch, so an edited config.json shows without a restart.
        entries = ReadJson(options.folder / "config.json", json::object());
    } catch (const json::exception& error) {
        return Error(response, 500, std::string("config.json: ") + error.what());
    }
    json answer = entries.empty() ? json{{"state", "EMPTY_CONFIG"}} : json{{"entries", entries}, {"state", "UPDATE"}};
    response.set_content(answer.dump(), "application/json");
}

// One URL serves both kinds of read; the Accept header decides. Stream requests are counted before
// the faults, so refused connection attempts show in the statistics too.
void BackendServer::ReadDatabase(const httplib::Request& request, httplib::Response& response) {
    const bool streaming = request.get_header_value("Accept").find("text/event-stream") != std::string::npos;
    if (streaming) ++streamConnections;
    const ServerFaults faults = Faults();
    if (Faulted(faults, response)) return;
    const std::string path = request.matches[1];
    if (!streaming) {
        if (faults.neverFinish) return Stall(response, "application/json");
        if (faults.garbageBodies) return response.set_content(garbage, "application/json");
        response.set_content(database.Value(path).dump(), "application/json");
        return;
    }
    const auto keepAlive = std::chrono::milliseconds(options.keepAliveMs);
    const auto started = std::chrono::steady_clock::now();
    // Two silent streams: neverFinish sends no data and ends after `longestStall`, while
    // keepAliveOnly sends keep-alives with no time limit. With both set, the keep-alives end at
    // that limit too.
    if (faults.neverFinish || faults.keepAliveOnly) {
        response.set_chunked_content_provider("text/event-stream", [this, faults, keepAlive, started, last = started](
                                                                       size_t, httplib::DataSink& sink) mutable {
            std::this_thread::sleep_for(tick);
            const auto now = std::chrono::steady_clock::now();
            if (stopping || (faults.neverFinish && now - started > longestStall)) return false;
            // Checked once a tick, so the interval rounds up: 120 ms gives a keep-alive at about
            // 150 ms.
            if (faults.keepAliveOnly && now - last >= keepAlive) {
                last = now;
                const std::string frame = ServerDatabase::Frame("keep-alive", nullptr);
                return sink.write(frame.data(), frame.size());
            }
            return true;
        });
        return;
    }
    if (faults.garbageBodies) {
        // The event itself is well formed and only its data is broken, so it gets past a client's
        // stream parser and fails in its JSON parsing. It is repeated every tick.
        const std::string frame = std::string("event: put\ndata: ") + garbage + "\n\n";
        response.set_chunked_content_provider("text/event-stream", [this, frame](size_t, httplib::DataSink& sink) {
            std::this_thread::sleep_for(tick);
            return !stopping && sink.write(frame.data(), frame.size());
        });
        return;
    }
    auto stream = database.Open(path);
    response.set_chunked_content_provider(
        "text/event-stream",
        [this, stream, keepAlive, cutAfter = faults.cutAfterEvents, cutMidEvent = faults.cutMidEvent, sent = 0,
         last = std::chrono::steady_clock::now()](size_t, httplib::DataSink& sink) mutable {
            // Held during the writes as well, so whoever needs this mutex waits while a slow
            // client takes its frames; the wait below releases it.
            std::unique_lock lock(stream->mutex);
            stream->ready.wait_for(lock, tick, [&] { return !stream->frames.empty() || stopping; });
            if (stopping) return false;
            while (!stream->frames.empty()) {
                std::string frame = std::move(stream->frames.front());
                stream->frames.pop_front();
                const bool data = frame.starts_with("event: put") || frame.starts_with("event: patch");
                // Only put and patch frames count, and only when a cut is asked for. With cutAfter
                // 2 the first passes and the second is the last: sent whole, or its first half
                // with cutMidEvent.
                const bool cut = data && cutAfter > 0 && ++sent >= cutAfter;
                if (!sink.write(frame.data(), cut && cutMidEvent ? frame.size() / 2 : frame.size())) return false;
                last = std::chrono::steady_clock::now();
                if (cut) return false;  // without a last chunk
            }
            // Every write resets `last`, so a keep-alive goes out only after a full interval of
            // silence.
            if (std::chrono::steady_clock::now() - last >= keepAlive) {
                last = std::chrono::steady_clock::now();
                const std::string frame = ServerDatabase::Frame("keep-alive", nullptr);
                return sink.write(frame.data(), frame.size());
            }
            return true;
        });
}

void BackendServer::Download(const httplib::Request& request, httplib::Response& response) {
    ++downloads;
    const ServerFaults faults = Faults();
    if (Faulted(faults, response)) return;
    if (request.get_param_value("alt") != "media") return Error(response, 400, "only alt=media downloads are served");
    if (faults.neverFinish || faults.stallDownloads) return Stall(response, "application/octet-stream");
    // Labelled as a picture, so that the client gets as far as decoding it.
    if (faults.garbageBodies) return response.set_content(garbage, "image/png");
    if (faults.oversizeBytes > 0) {
        const auto total = static_cast<size_t>(faults.oversizeBytes);
        // Sends filler in blocks of 64 KiB, the last one shortened: 100000 bytes go out as 65536
        // and 34464. In the chunked form done() writes the closing chunk.
        auto provider = [total, block = std::string(64 * 1024, 'x')](size_t offset, httplib::DataSink& sink) {
            const size_t length = std::min(block.size(), total - offset);
            if (!sink.write(block.data(), length)) return false;
            if (offset + length >= total) sink.done();
            return true;
        };
        // Chunked, the answer carries no length and the client finds the size only by counting;
        // otherwise the header announces it up front.
        if (faults.oversizeChunked)
            response.set_chunked_content_provider("application/octet-stream", provider);
        else
            response.set_content_provider(
                total, "application/octet-stream",
                [provider](size_t offset, size_t, httplib::DataSink& sink) mutable { return provider(offset, sink); });
        return;
    }
    // storage.json may name a file of the folder for an object; the others
    // live under storage/ by their own path.
    std::string object = request.matches[2];
    // Keys in storage.json are therefore matched without leading slashes: "//a.png" looks up
    // "a.png". A name of slashes alone becomes empty and is refused by StoragePath.
    object.erase(0, object.find_first_not_of('/'));
    json index;
    try {
        index = ReadJson(options.folder / "storage.json", json::object());
    } catch (const json::exception& error) {
        return Error(response, 500, std::string("storage.json: ") + error.what());
    }
    const auto named = index.find(object);
    // A name from storage.json is relative to the data folder, not to storage/: {"a.png":
    // "pics/b.png"} serves pics/b.png. An entry that isn't a string is ignored.
    const auto path = named != index.end() && named->is_string()
                          ? StoragePath(options.folder, named->get<std::string>())
                          : StoragePath(options.folder / "storage", object);
    if (!path) return Error(response, 400, "not an object path");
    // The check keeps folders out: on Linux a folder can be opened as a stream and would be
    // answered as an empty file instead of 404.
    auto bytes = std::filesystem::is_regular_file(*path) ? ReadFile(*path) : std::nullopt;
    if (!bytes) return Error(response, 404, "Not Found.");
    // The type follows the file served, not the object asked for, so a name mapped to a .jpg is
    // sent as a JPEG.
    response.set_content(*bytes, ContentType(*path));
}
