/*
 * Keeps the current engine's asset cache and turns asset paths into files under its root. Load
 * asks Cached, then HasFailed, and finishes with Store or RememberFailure. Each of these takes the
 * mutex for itself, so no lock is held while an asset's loader runs and that loader may call Load
 * in turn.
 */
#include "engine/resources/Resources.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace {
bool StaysInsideRoot(const std::filesystem::path& relative) {
    if (relative.empty() || relative.is_absolute() || relative.has_root_name()) return false;
    // Compared part by part: "a/../b" is refused even though it would end inside the root, while a
    // name like "a..b" passes.
    for (const auto& part : relative)
        if (part == "..") return false;
    return true;
}
}  // namespace

Resources::State& Resources::Current() { return Engine::Current().Facility<State>(); }

void Resources::SetRoot(const std::filesystem::path& root) {
    Current().root = root;
    // Keys hold type and path but not the root, so old entries would otherwise answer for files
    // under the new one.
    ClearCache();
}

const std::filesystem::path& Resources::Root() { return Current().root; }

std::optional<std::filesystem::path> Resources::FindFile(const std::string& path,
                                                         std::initializer_list<const char*> extensions) {
    std::filesystem::path relative(path);
    if (!StaysInsideRoot(relative)) return std::nullopt;
    for (const char* extension : extensions) {
        std::filesystem::path candidate = Current().root / relative;
        // Appends plain text and replaces nothing, so "v1.2" with ".csv" becomes "v1.2.csv".
        candidate += extension;
        // With an error code a missing file yields false instead of an exception, and the next
        // extension is tried.
        std::error_code error;
        if (std::filesystem::is_regular_file(candidate, error)) return candidate;
    }
    return std::nullopt;
}

void Resources::LogFailedLoad(std::string_view kind, const std::string& path, std::string_view why) {
    Log::Error("Cannot load " + std::string(kind) + " \"" + path + "\": " + std::string(why));
}

void Resources::ClearCache() {
    State& state = Current();
    std::lock_guard lock(state.cacheMutex);
    // Drops only the cache's references; assets still held elsewhere live on.
    state.cache.clear();
    state.failed.clear();
}

std::shared_ptr<void> Resources::Cached(const Key& key) {
    State& state = Current();
    std::lock_guard lock(state.cacheMutex);
    auto found = state.cache.find(key);
    return found == state.cache.end() ? nullptr : found->second;
}

void Resources::Store(const Key& key, std::shared_ptr<void> asset) {
    State& state = Current();
    std::lock_guard lock(state.cacheMutex);
    state.cache[key] = std::move(asset);
}

bool Resources::HasFailed(const Key& key) {
    State& state = Current();
    std::lock_guard lock(state.cacheMutex);
    return state.failed.contains(key);
}

void Resources::RememberFailure(const Key& key) {
    State& state = Current();
    std::lock_guard lock(state.cacheMutex);
    state.failed.insert(key);
}
