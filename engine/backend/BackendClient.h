#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/backend/BackendApp.h"
#include "engine/backend/BackendConfig.h"
#include "engine/backend/BackendTimeouts.h"
#include "engine/backend/RemoteConfig.h"

class HttpWorker;
class MainThreadQueue;

// The game's way to its online services: remote configuration, and per app
// instance a realtime database and file storage. All HTTP runs on one
// background thread; every result is posted to the MainThreadQueue handed
// in, so every callback runs on the main thread when the queue is drained.
//
// Callbacks and lifetimes: the queue must outlive the client. A callback is
// dropped, never run, once the object that took it is gone: the client
// (for its remote configuration, apps, databases and storages) or the
// DatabaseSubscription. A component that may go before them wraps its call
// in a Callback bound to itself (engine/core/Callback.h), which is skipped
// once the component is destroyed. Destroying the client stops the
// background thread within a fraction of a second, whatever requests are
// under way.
class BackendClient {
public:
    enum class Status {
        Available,
        UnavailableMissing,  // no configuration file, or it names no endpoints
        UnavailableInvalid,  // the configuration file is malformed
        UnavailableOther,    // the HTTP client could not be set up
    };
    static const char* StatusName(Status status);

    struct Settings {
        BackendConfig config;
        std::filesystem::path dataFolder;  // where the remote configuration is kept
        std::string appVersion;            // sent with each fetch
        BackendTimeouts timeouts;
        // What carries the requests; none for a worker of the HTTP module.
        // A given one lets a run bring its own transport (a replayed server).
        std::shared_ptr<HttpWorker> http = nullptr;
    };

    static constexpr const char* remoteConfigFile = "backend-remote-config.json";

    BackendClient(Settings settings, MainThreadQueue& queue);
    ~BackendClient();
    BackendClient(const BackendClient&) = delete;
    BackendClient& operator=(const BackendClient&) = delete;

    // Whether the services can be used; the answer comes through the queue.
    void CheckDependencies(std::function<void(Status)> done);
    Status CurrentStatus() const;

    // Of the default app.
    RemoteConfig& Remote() { return *remote; }
    // The configuration's "default" app (empty options when it has none).
    BackendApp& DefaultApp();
    // Makes the named instance with these options; an existing instance of
    // that name is returned as it is.
    BackendApp& CreateApp(const std::string& name, const BackendConfig::AppOptions& options);

    const BackendConfig& Config() const { return settings.config; }

private:
    Settings settings;
    MainThreadQueue& queue;
    std::shared_ptr<HttpWorker> worker;
    std::unique_ptr<RemoteConfig> remote;
    std::map<std::string, std::unique_ptr<BackendApp>> apps;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};
