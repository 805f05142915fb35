/*
 * Gives one named app its own database and storage clients.
 */
#include "engine/backend/BackendApp.h"

// The members read this->options, since the parameter of that name has been moved from by then.
BackendApp::BackendApp(std::string name, BackendConfig::AppOptions options, const std::string& storageUrl,
                       std::weak_ptr<HttpWorker> worker, MainThreadQueue& queue, BackendTimeouts timeouts)
    : name(std::move(name)),
      options(std::move(options)),
      database(this->options.databaseUrl, worker, queue, timeouts),
      storage(storageUrl, this->options.storageBucket, worker, queue, timeouts) {}
