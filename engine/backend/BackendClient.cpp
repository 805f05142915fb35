/*
 * Ties one HTTP worker, the remote configuration and the named apps together under a single owner.
 * The constructor picks or makes the worker and builds the remote configuration with it, while
 * apps are created on first request and kept in a map. CurrentStatus answers directly;
 * CheckDependencies sends the same answer through the main-thread queue.
 */
#include "engine/backend/BackendClient.h"

#include "engine/backend/HttpWorker.h"
#include "engine/time/MainThreadQueue.h"

namespace {

RemoteConfig::Setup RemoteSetup(const BackendClient::Settings& settings) {
    RemoteConfig::Setup setup;
    setup.stateFile = settings.dataFolder / BackendClient::remoteConfigFile;
    setup.appVersion = settings.appVersion;
    setup.timeouts = settings.timeouts;
    const BackendConfig& config = settings.config;
    // Without endpoints the url stays empty, and the default app is not dereferenced below.
    if (!config.NamesEndpoints()) return setup;
    const BackendConfig::AppOptions& app = *config.App(BackendConfig::defaultAppName);
    // Trailing slashes go, since the path added next begins with one.
    std::string base = config.configUrl;
    while (!base.empty() && base.back() == '/') base.pop_back();
    setup.url = base + "/v1/projects/" + HttpWorker::Escape(app.projectId) + "/namespaces/" +
                HttpWorker::Escape(config.configNamespace) + ":fetch?key=" + HttpWorker::Escape(app.apiKey);
    setup.apiKey = app.apiKey;
    setup.appId = app.appId;
    return setup;
}

}  // namespace

const char* BackendClient::StatusName(Status status) {
    switch (status) {
        case Status::Available: return "Available";
        case Status::UnavailableMissing: return "UnavailableMissing";
        case Status::UnavailableInvalid: return "UnavailableInvalid";
        case Status::UnavailableOther: return "UnavailableOther";
    }
    return "UnavailableOther";
}

BackendClient::BackendClient(Settings settings, MainThreadQueue& queue)
    : settings(std::move(settings)),
      queue(queue),
      worker(this->settings.http ? this->settings.http : HttpWorker::Make()) {
    // Built from the member, because the parameter has been moved from.
    remote = std::make_unique<RemoteConfig>(RemoteSetup(this->settings), worker, queue);
}

BackendClient::~BackendClient() {
    // Joins the thread first; what it leaves in the queue finds its owners gone.
    worker.reset();
}

BackendClient::Status BackendClient::CurrentStatus() const {
    // Malformed is tested first, so a broken file is not reported as a missing one.
    if (settings.config.problem == BackendConfig::Problem::Malformed) return Status::UnavailableInvalid;
    if (!settings.config.NamesEndpoints()) return Status::UnavailableMissing;
    if (!worker || !worker->Ready()) return Status::UnavailableOther;
    return Status::Available;
}

void BackendClient::CheckDependencies(std::function<void(Status)> done) {
    // The status is fixed at the time of the call. The weak token expires with the client, so a
    // queued answer is then dropped.
    queue.Post([token = std::weak_ptr(alive), status = CurrentStatus(), done = std::move(done)] {
        if (token.lock() && done) done(status);
    });
}

BackendApp& BackendClient::DefaultApp() {
    const BackendConfig::AppOptions* options = settings.config.App(BackendConfig::defaultAppName);
    return CreateApp(BackendConfig::defaultAppName, options ? *options : BackendConfig::AppOptions{});
}

BackendApp& BackendClient::CreateApp(const std::string& name, const BackendConfig::AppOptions& options) {
    // Indexing adds an empty slot for a new name; for a known one the options passed in are
    // ignored.
    auto& app = apps[name];
    if (!app)
        app = std::make_unique<BackendApp>(name, options, settings.config.storageUrl, worker, queue, settings.timeouts);
    return *app;
}
