#include "engine/video/VideoCodecModule.h"

#include <dlfcn.h>

#include <future>
#include <mutex>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace {
constexpr const char* moduleName = "libpimo-video.so";

// dlopen is process-wide, and so is what is loaded; a video may open on a worker thread.
std::mutex moduleLock;
std::weak_ptr<VideoCodecModule> loaded;
// Loaded ahead and not taken yet.
std::shared_future<std::shared_ptr<VideoCodecModule>> ahead;

// Beside the executable (where the game is installed and where the build
// puts it), then the build folder the executable came from (tests run from
// folders below it).
std::vector<std::filesystem::path> Candidates() {
    std::vector<std::filesystem::path> places;
    std::error_code error;
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) places.push_back(executable.parent_path() / moduleName);
#ifdef PIMO_VIDEO_MODULE_DIR
    places.push_back(std::filesystem::path(PIMO_VIDEO_MODULE_DIR) / moduleName);
#endif
    return places;
}

void ReportToLog(const std::string& line) { Log::Error(line); }

#ifdef PIMO_LIBRARIES_STAY_MAPPED
// The leak checker cannot follow what a library keeps for its whole life
// once the library is unmapped, and would report it lost: under it the
// module is released as usual but its libraries stay mapped.
constexpr int unloading = RTLD_NODELETE;
#else
constexpr int unloading = 0;
#endif
}  // namespace

std::shared_ptr<VideoCodecModule> VideoCodecModule::Load() {
    std::string why = "not found";
    for (const auto& place : Candidates()) {
        std::error_code error;
        if (!std::filesystem::exists(place, error)) continue;
        // Local, so FFmpeg's symbols never mix with the game's own libraries.
        void* handle = dlopen(place.c_str(), RTLD_NOW | RTLD_LOCAL | unloading);
        if (!handle) {
            why = dlerror();
            continue;
        }
        auto open = reinterpret_cast<OpenVideoStreamFunction>(dlsym(handle, "OpenVideoStream"));
        if (open) return std::shared_ptr<VideoCodecModule>(new VideoCodecModule(handle, open));
        why = place.string() + " has no OpenVideoStream";
        dlclose(handle);
    }
    Log::Error(std::string("Video: the decoder module ") + moduleName + " cannot be loaded: " + why);
    return nullptr;
}

VideoCodecModule::~VideoCodecModule() { dlclose(handle); }

std::shared_ptr<VideoCodecModule> VideoCodecModule::Acquire() {
    std::lock_guard lock(moduleLock);
    if (auto module = loaded.lock()) return module;
    // The load ahead takes no lock, so waiting for it here is safe.
    auto module = ahead.valid() ? std::exchange(ahead, {}).get() : Load();
    loaded = module;
    return module;
}

void VideoCodecModule::LoadAhead() {
    std::lock_guard lock(moduleLock);
    if (ahead.valid() || !loaded.expired()) return;
    ahead = std::async(std::launch::async, &VideoCodecModule::Load).share();
}

bool VideoCodecModule::IsLoaded() {
    std::lock_guard lock(moduleLock);
    return !loaded.expired() || ahead.valid();
}

std::unique_ptr<VideoStream> VideoCodecModule::Open(const std::filesystem::path& file, int maxSide) const {
    return std::unique_ptr<VideoStream>(open(file.c_str(), maxSide, &ReportToLog));
}
