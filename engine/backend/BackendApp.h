#pragma once
#include <memory>
#include <string>

#include "engine/backend/BackendConfig.h"
#include "engine/backend/Database.h"
#include "engine/backend/FileStorage.h"

// One named app instance: a backend project reached with its own options,
// with the project's realtime database and file storage bucket. Made and
// owned by the BackendClient; main thread.
class BackendApp {
public:
    BackendApp(std::string name, BackendConfig::AppOptions options, const std::string& storageUrl,
               std::weak_ptr<HttpWorker> worker, MainThreadQueue& queue, BackendTimeouts timeouts);

    const std::string& Name() const { return name; }
    const BackendConfig::AppOptions& Options() const { return options; }

    // At the options' database address and storage bucket.
    Database& RealtimeDatabase() { return database; }
    FileStorage& Storage() { return storage; }

private:
    std::string name;
    BackendConfig::AppOptions options;
    Database database;
    FileStorage storage;
};
