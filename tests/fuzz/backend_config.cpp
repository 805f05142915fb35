// Backend configuration files: any text gives a usable configuration or a
// reason; a usable one has only web addresses.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/backend/BackendConfig.h"

namespace {
bool WebOrEmpty(const std::string& address) {
    return address.empty() || address.starts_with("http://") || address.starts_with("https://");
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const BackendConfig config = BackendConfig::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (config.problem == BackendConfig::Problem::Malformed) {
        if (config.error.empty() || config.NamesEndpoints()) std::abort();
        return 0;
    }
    if (!WebOrEmpty(config.configUrl) || !WebOrEmpty(config.storageUrl)) std::abort();
    for (const auto& [name, app] : config.apps)
        if (!WebOrEmpty(app.databaseUrl)) std::abort();
    return 0;
}
