// The remote configuration's saved state, as a damaged or hostile data folder
// may hold it: whatever the file says loads or starts afresh, never waits
// longer than a server may ask, and what it saves reads back the same.
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "engine/backend/RemoteConfig.h"
#include "engine/core/Log.h"
#include "engine/time/MainThreadQueue.h"
#include "tests/fuzz/FuzzFolder.h"

namespace {
RemoteConfig::Setup SetupFor(const std::filesystem::path& file) {
    RemoteConfig::Setup setup;
    setup.stateFile = file;
    return setup;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Log::SetEcho(false);
    Log::Clear();
    EmptyFuzzFolder();
    const std::filesystem::path file = FuzzFolder() / "remote-config.json";
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    MainThreadQueue queue;
    RemoteConfig loaded(SetupFor(file), std::weak_ptr<HttpWorker>(), queue);
    const auto now = std::chrono::system_clock::now();
    if (loaded.LastFetch().throttledUntil > now + std::chrono::hours(24 * 8)) std::abort();
    if (loaded.AppInstanceId().empty()) std::abort();
    loaded.GetString("key");
    loaded.GetInt64("key");
    // Activating saves the state; a second run reads back what this one holds.
    loaded.Activate();
    RemoteConfig again(SetupFor(file), std::weak_ptr<HttpWorker>(), queue);
    if (again.AppInstanceId() != loaded.AppInstanceId() || again.GetString("key") != loaded.GetString("key") ||
        again.LastFetch().status != loaded.LastFetch().status || again.LastFetch().reason != loaded.LastFetch().reason)
        std::abort();
    return 0;
}
