#include "engine/core/LoadableModule.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"

namespace {
#ifdef PIMO_LIBRARIES_STAY_MAPPED
// The leak checker cannot follow what a library keeps for its whole life
// once the library is unmapped, and would report it lost: under it a module
// is released as usual but its libraries stay mapped.
constexpr int unloading = RTLD_NODELETE;
#else
constexpr int unloading = 0;
#endif

std::vector<std::filesystem::path> Places(const std::string& fileName) {
    std::vector<std::filesystem::path> places;
    std::error_code error;
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) places.push_back(executable.parent_path() / fileName);
#ifdef PIMO_MODULE_DIR
    places.push_back(std::filesystem::path(PIMO_MODULE_DIR) / fileName);
#endif
    return places;
}
}  // namespace

std::shared_ptr<LoadableModule> LoadableModule::Load(const std::string& fileName, const char* entryName) {
    std::string why = "not found";
    for (const auto& place : Places(fileName)) {
        std::error_code error;
        if (!std::filesystem::exists(place, error)) continue;
        // Local, so the module's libraries never mix with the game's own.
        void* handle = dlopen(place.c_str(), RTLD_NOW | RTLD_LOCAL | unloading);
        if (!handle) {
            why = dlerror();
            continue;
        }
        if (void* entry = dlsym(handle, entryName))
            return std::shared_ptr<LoadableModule>(new LoadableModule(handle, entry));
        why = place.string() + " has no " + entryName;
        dlclose(handle);
    }
    Log::Error("The module " + fileName + " cannot be loaded: " + why);
    return nullptr;
}

LoadableModule::~LoadableModule() { dlclose(handle); }
