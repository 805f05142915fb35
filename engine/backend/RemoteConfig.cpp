/*
 * Fetches configuration values from a server, keeps them in a state file and serves them to
 * readers. An answer lands in `fetched`, Activate copies it to `activated`, and reads look there
 * before the defaults. Fetch puts its callback in `waiting`; the first one in decides between an
 * immediate outcome and a request, and Finish answers the whole list. The worker's answer is
 * posted to the main-thread queue, so OnAnswer changes the members there. Loading comes first,
 * since it supplies the throttle, the cache age and the instance id.
 */
#include "engine/backend/RemoteConfig.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/backend/ConfigAnswer.h"
#include "engine/backend/HttpDate.h"
#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"
#include "engine/time/MainThreadQueue.h"

namespace {

using nlohmann::json;
using Clock = std::chrono::system_clock;

// Without a usable Retry-After the server still asked us to back off.
constexpr std::chrono::seconds defaultThrottle{60};
// A broken header must not silence the service for years (or overflow).
constexpr std::chrono::seconds longestThrottle{7 * 24 * 3600};

std::chrono::seconds RetryAfter(const std::map<std::string, std::string>& headers) {
    auto found = headers.find("retry-after");
    if (found == headers.end()) return defaultThrottle;
    return RetryAfterDelay(found->second, Clock::now(), defaultThrottle, longestThrottle);
}

std::string NewInstanceId() {
    static constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::random_device device;
    // Both ends count: 0 to 63 covers the 64 characters and leaves out the closing null. 22 picks
    // of 6 bits give 132 bits.
    std::uniform_int_distribution<int> pick(0, 63);
    std::string id;
    for (int i = 0; i < 22; ++i) id.push_back(alphabet[pick(device)]);
    return id;
}

long long Millis(Clock::time_point time) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
}

// A saved time, clamped to what the clock can hold before it is converted.
Clock::time_point FromMillis(long long millis) {
    // Rounded down to whole milliseconds, so converting back to the clock's finer ticks cannot
    // overflow.
    constexpr long long limit = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::duration::max()).count();
    return Clock::time_point(std::chrono::milliseconds(std::clamp(millis, -limit, limit)));
}

// A saved whole number; a fraction or a number past the range is brought
// into it rather than cast (undefined for a double out of range). A member
// that is no number throws, as one of the wrong type does.
long long SavedNumber(const json& state, const char* key) {
    const auto found = state.find(key);
    if (found == state.end()) return 0;
    if (!found->is_number_float()) return found->get<long long>();
    constexpr double limit = 9.2e18;  // inside long long's range, beyond any saved time
    // 1.5 becomes 1 and 1e300 becomes 9.2e18.
    return static_cast<long long>(std::clamp(found->get<double>(), -limit, limit));
}

std::map<std::string, std::string> Strings(const json& object) {
    std::map<std::string, std::string> values;
    if (!object.is_object()) return values;
    for (auto& [key, value] : object.items())
        if (value.is_string()) values[key] = value.get<std::string>();
    return values;
}

}  // namespace

RemoteConfig::RemoteConfig(Setup setup, std::weak_ptr<HttpWorker> worker, MainThreadQueue& queue)
    : setup(std::move(setup)), worker(std::move(worker)), queue(queue) {
    Load();
    // Empty on the first run, after a damaged file, or when the file lacks it. It is saved at once
    // so the next run can send the same id.
    if (appInstanceId.empty()) {
        appInstanceId = NewInstanceId();
        Save();
    }
}

void RemoteConfig::Load() {
    std::ifstream file(setup.stateFile, std::ios::binary);
    if (!file) return;
    std::stringstream text;
    text << file.rdbuf();
    // With exceptions off, broken JSON comes back as a discarded value, which is not an object and
    // so takes the damaged path below.
    const json state = json::parse(text.str(), nullptr, false);
    try {
        if (!state.is_object()) throw std::invalid_argument("not an object");
        appInstanceId = state.value("appInstanceId", "");
        fetched = Strings(state.value("fetched", json::object()));
        activated = Strings(state.value("activated", json::object()));
        fetchedWaiting = state.value("fetchedWaiting", false);
        everFetched = state.value("everFetched", false);
        const long long status = SavedNumber(state, "status");
        const long long reason = SavedNumber(state, "reason");
        // Checked before the cast: 0 to 2 are the enumerators, and a saved 7 leaves the status at
        // Pending.
        if (status >= 0 && status <= 2) info.status = static_cast<FetchStatus>(status);
        if (reason >= 0 && reason <= 2) info.reason = static_cast<FailureReason>(reason);
        // However far off the file says, no longer than a server may ask.
        info.throttledUntil =
            std::min(FromMillis(SavedNumber(state, "throttledUntil")), Clock::now() + longestThrottle);
        info.fetchTime = FromMillis(SavedNumber(state, "fetchTime"));
    } catch (const std::exception&) {  // members of the wrong type
        Log::Error("The saved remote configuration \"" + setup.stateFile.string() + "\" is damaged; starting afresh");
        // The throw may come halfway through, so members already read are reset too. The empty id
        // makes the constructor create a new one.
        appInstanceId.clear();
        fetched.clear();
        activated.clear();
        fetchedWaiting = everFetched = false;
        info = FetchInfo();
    }
}

void RemoteConfig::Save() const {
    json state = {
        {"appInstanceId", appInstanceId},
        {"fetched", fetched},
        {"activated", activated},
        {"fetchedWaiting", fetchedWaiting},
        {"everFetched", everFetched},
        {"status", static_cast<int>(info.status)},
        {"reason", static_cast<int>(info.reason)},
        {"throttledUntil", Millis(info.throttledUntil)},
        {"fetchTime", Millis(info.fetchTime)},
    };
    std::error_code error;
    std::filesystem::create_directories(setup.stateFile.parent_path(), error);
    // Invalid UTF-8 in a value is replaced instead of making dump throw.
    AtomicFile::Write(setup.stateFile, state.dump(2, ' ', false, json::error_handler_t::replace));
}

// Replaces the whole set. Numbers are kept as text, so 5 is stored as "5" and GetInt64 parses it
// back; defaults are not written to the state file.
void RemoteConfig::SetDefaults(const std::map<std::string, Value>& values) {
    defaults.clear();
    for (const auto& [key, value] : values) {
        if (const auto* number = std::get_if<std::int64_t>(&value))
            defaults[key] = std::to_string(*number);
        else
            defaults[key] = std::get<std::string>(value);
    }
}

void RemoteConfig::Fetch(std::chrono::seconds cacheExpiration, std::function<void(FetchOutcome)> done) {
    // Stored before any early exit, because the outcome reaches the caller through Finish, which
    // empties this list. An empty callback is stored too, so the count still shows a fetch under
    // way.
    waiting.push_back(std::move(done));
    if (waiting.size() > 1) return;  // the fetch under way answers this one too

    const auto now = Clock::now();
    if (setup.url.empty()) {
        Fail(FailureReason::Error, "the service is not configured");
        return FinishLater(FetchOutcome::Faulted);
    }
    // Tested before the cache, so a throttled call fails even when a recent answer is at hand.
    // `throttledUntil` is loaded from the state file and so holds across runs.
    if (now < info.throttledUntil) {
        info.status = FetchStatus::Failure;
        info.reason = FailureReason::Throttled;
        return FinishLater(FetchOutcome::Faulted);
    }
    // With 3600, a successful answer 600 seconds old is reused. After a failure the status is not
    // Success, so the cache is passed over whatever its age.
    if (cacheExpiration.count() > 0 && everFetched && info.status == FetchStatus::Success &&
        now - info.fetchTime < cacheExpiration)
        return FinishLater(FetchOutcome::Completed);

    auto http = worker.lock();
    if (!http) {
        Fail(FailureReason::Error, "the client is closing");
        return FinishLater(FetchOutcome::Faulted);
    }
    info.status = FetchStatus::Pending;
    info.reason = FailureReason::None;

    HttpWorker::Request request;
    request.method = "POST";
    request.url = setup.url;
    request.headers = {"Content-Type: application/json", "Accept: application/json"};
    request.body =
        json{{"appId", setup.appId}, {"appInstanceId", appInstanceId}, {"appVersion", setup.appVersion}}.dump();
    request.connectTimeout = setup.timeouts.connect;
    request.totalTimeout = setup.timeouts.request;
    request.silenceTimeout = setup.timeouts.silence;
    request.maxBodyBytes = 1024 * 1024;
    // Runs on the worker's thread, so it only posts. `token` is tested on the main thread, where
    // this object lives, and `this` is used only if the object still exists.
    request.onDone = [&queue = queue, token = std::weak_ptr<bool>(alive), this](HttpWorker::Response response) {
        queue.Post([token, this, response = std::move(response)] {
            if (token.lock()) OnAnswer(response);
        });
    };
    http->Start(std::move(request));
}

// Only records and logs the failure; saving and answering the callbacks are left to the caller.
void RemoteConfig::Fail(FailureReason reason, const std::string& why) {
    info.status = FetchStatus::Failure;
    info.reason = reason;
    std::string line = "Remote configuration fetch failed: " + why;
    // Addresses in a transfer error carry the key in their query.
    if (!setup.apiKey.empty())
        for (auto at = line.find(setup.apiKey); at != std::string::npos; at = line.find(setup.apiKey))
            line.replace(at, setup.apiKey.size(), "(key)");
    Log::Error(line);
}

void RemoteConfig::OnAnswer(const HttpWorker::Response& response) {
    const auto now = Clock::now();
    // Handled before the general failure, since 429 is not a 2xx status either and the wait would
    // be lost. It is saved so a restart does not lift it.
    if (response.status == 429) {
        info.throttledUntil = now + RetryAfter(response.headers);
        Fail(FailureReason::Throttled, "throttled by the server");
        Save();
        return Finish(FetchOutcome::Faulted);
    }
    if (!response.Ok()) {
        Fail(FailureReason::Error, response.error.empty() ? "HTTP " + std::to_string(response.status) : response.error);
        Save();
        return Finish(FetchOutcome::Faulted);
    }
    std::string error;
    auto answer = ConfigAnswer::Parse(response.body, error);
    if (!answer) {
        Fail(FailureReason::Error, error);
        Save();
        return Finish(FetchOutcome::Faulted);
    }
    switch (answer->state) {
        case ConfigAnswer::State::Update:
            fetched = std::move(answer->entries);
            fetchedWaiting = true;
            break;
        case ConfigAnswer::State::Empty:
            // An empty answer also waits for Activate, after which reads fall back to the
            // defaults.
            fetched.clear();
            fetchedWaiting = true;
            break;
        // The waiting flag stays as it was, so Activate does nothing unless an earlier answer
        // still waits.
        case ConfigAnswer::State::NoChange:
            if (!everFetched) fetched = activated;
            break;
    }
    everFetched = true;
    info.status = FetchStatus::Success;
    info.reason = FailureReason::None;
    info.fetchTime = now;
    // Saved before the callbacks, which may call Activate or Fetch and change the state again.
    Save();
    Finish(FetchOutcome::Completed);
}

// Keeps the callback out of Fetch itself. Fetches made before the queue runs join `waiting` and
// get the same outcome.
void RemoteConfig::FinishLater(FetchOutcome outcome) {
    queue.Post([token = std::weak_ptr<bool>(alive), this, outcome] {
        if (token.lock()) Finish(outcome);
    });
}

void RemoteConfig::Finish(FetchOutcome outcome) {
    std::vector<std::function<void(FetchOutcome)>> done;
    // Emptied before the calls: a callback that calls Fetch then starts a new one instead of
    // growing the list being walked.
    done.swap(waiting);
    for (auto& callback : done)
        if (callback) callback(outcome);
}

bool RemoteConfig::Activate() {
    if (!fetchedWaiting) return false;
    activated = fetched;
    fetchedWaiting = false;
    Save();
    return true;
}

std::optional<std::string> RemoteConfig::GetString(const std::string& key) const {
    // An activated empty string also counts and hides the default.
    if (auto found = activated.find(key); found != activated.end()) return found->second;
    if (auto found = defaults.find(key); found != defaults.end()) return found->second;
    return std::nullopt;
}

std::optional<std::int64_t> RemoteConfig::GetInt64(const std::string& key) const {
    auto text = GetString(key);
    if (!text) return std::nullopt;
    std::string_view digits = *text;
    while (!digits.empty() && std::isspace(static_cast<unsigned char>(digits.front()))) digits.remove_prefix(1);
    while (!digits.empty() && std::isspace(static_cast<unsigned char>(digits.back()))) digits.remove_suffix(1);
    // from_chars takes a minus but no plus, so one plus is removed: "+5" gives 5, while "+-5" must
    // not become -5.
    if (digits.starts_with('+')) {
        digits.remove_prefix(1);
        if (digits.starts_with('-')) return std::nullopt;
    }
    std::int64_t value = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The end check refuses "4.2" and "12 px"; a number past the signed 64-bit range sets error.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return value;
}
