#pragma once
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/backend/BackendConfig.h"
#include "engine/backend/BackendTimeouts.h"
#include "engine/backend/HttpWorker.h"

class MainThreadQueue;

// Values the game reads from the published remote configuration. Reads
// return the activated values, else the defaults. Fetch asks the server
// (unless a recent enough answer is at hand) and keeps the answer aside;
// Activate makes it the one reads return. Fetched and activated values and
// the last-fetch information are kept in the persistent folder, so a run
// without network still reads what an earlier run activated.
//
// Main thread only. Fetch's callback runs on the main thread, from the
// queue, never inside Fetch; it is dropped if this object is gone by then.
class RemoteConfig {
public:
    using Value = std::variant<std::int64_t, std::string>;
    using Time = std::chrono::system_clock::time_point;

    enum class FetchStatus { Pending, Success, Failure };
    enum class FailureReason { None, Throttled, Error };
    enum class FetchOutcome { Completed, Faulted };

    struct FetchInfo {
        FetchStatus status = FetchStatus::Pending;  // also while a fetch is under way
        FailureReason reason = FailureReason::None;
        Time throttledUntil{};  // the server asked us to wait until then
        Time fetchTime{};       // of the last successful fetch
    };

    struct Setup {
        std::string url;     // the whole fetch address; empty = the service is unavailable
        std::string apiKey;  // part of the address; kept out of every log line
        std::string appId;
        std::string appVersion;
        std::filesystem::path stateFile;
        BackendTimeouts timeouts;
    };

    RemoteConfig(Setup setup, std::weak_ptr<HttpWorker> worker, MainThreadQueue& queue);
    RemoteConfig(const RemoteConfig&) = delete;
    RemoteConfig& operator=(const RemoteConfig&) = delete;

    void SetDefaults(const std::map<std::string, Value>& defaults);

    // A cache expiration of zero always asks the server. While the server's
    // throttling lasts, a fetch fails at once as throttled. A fetch started
    // while another is under way shares its answer.
    void Fetch(std::chrono::seconds cacheExpiration, std::function<void(FetchOutcome)> done);

    // True when a fetched answer was waiting and now is what reads return.
    bool Activate();

    // std::nullopt when the key has no value, or (GetInt64) when its value is
    // not a decimal integer in the signed 64-bit range.
    std::optional<std::int64_t> GetInt64(const std::string& key) const;
    std::optional<std::string> GetString(const std::string& key) const;

    const FetchInfo& LastFetch() const { return info; }
    const std::string& AppInstanceId() const { return appInstanceId; }

private:
    void OnAnswer(const HttpWorker::Response& response);
    void FinishLater(FetchOutcome outcome);
    void Finish(FetchOutcome outcome);
    void Fail(FailureReason reason, const std::string& why);
    void Load();
    void Save() const;

    Setup setup;
    std::weak_ptr<HttpWorker> worker;
    MainThreadQueue& queue;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);

    std::map<std::string, std::string> defaults;
    std::map<std::string, std::string> activated;
    std::map<std::string, std::string> fetched;
    bool fetchedWaiting = false;
    bool everFetched = false;
    FetchInfo info;
    std::string appInstanceId;
    std::vector<std::function<void(FetchOutcome)>> waiting;
};
