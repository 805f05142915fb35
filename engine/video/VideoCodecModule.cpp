/*
 * Keeps one decoder module shared among its users: Acquire hands out the living one or loads it,
 * and Open makes streams through its entry function.
 */
#include "engine/video/VideoCodecModule.h"

#include <mutex>
#include <string>
#include <utility>

#include "engine/core/LoadableModule.h"
#include "engine/core/Log.h"

namespace {
// dlopen is process-wide, and so is what is loaded; a video may open on a worker thread.
std::mutex moduleLock;
// Weak, so this global does not keep the module loaded by itself.
std::weak_ptr<VideoCodecModule> loaded;

void ReportToLog(const std::string& line) { Log::Error(line); }
}  // namespace

std::shared_ptr<VideoCodecModule> VideoCodecModule::Load() {
    auto library = LoadableModule::Load("libpimo-video.so", "OpenVideoStream");
    if (!library) return nullptr;
    return std::shared_ptr<VideoCodecModule>(new VideoCodecModule(std::move(library)));
}

// The parameter is already moved from when `open` is set, hence this->library, which must stay
// declared before `open`.
VideoCodecModule::VideoCodecModule(std::shared_ptr<LoadableModule> library)
    : library(std::move(library)), open(reinterpret_cast<OpenVideoStreamFunction>(this->library->Entry())) {}

VideoCodecModule::~VideoCodecModule() = default;

std::shared_ptr<VideoCodecModule> VideoCodecModule::Acquire() {
    std::lock_guard lock(moduleLock);
    if (auto module = loaded.lock()) return module;
    // Under the lock, so two threads cannot both load; after a null the next call tries again.
    auto module = Load();
    loaded = module;
    return module;
}

bool VideoCodecModule::IsLoaded() {
    std::lock_guard lock(moduleLock);
    return !loaded.expired();
}

std::unique_ptr<VideoStream> VideoCodecModule::Open(const std::filesystem::path& file, int maxSide) const {
    return std::unique_ptr<VideoStream>(open(file.c_str(), maxSide, &ReportToLog));
}
