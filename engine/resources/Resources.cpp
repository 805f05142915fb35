#include "engine/resources/Resources.h"

namespace {
std::filesystem::path resourcesRoot = "resources";
std::mutex cacheMutex;
std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> cache;

bool StaysInsideRoot(const std::filesystem::path& relative) {
    if (relative.empty() || relative.is_absolute() || relative.has_root_name()) return false;
    for (const auto& part : relative)
        if (part == "..") return false;
    return true;
}
}  // namespace

void Resources::SetRoot(const std::filesystem::path& root) {
    resourcesRoot = root;
    ClearCache();
}

const std::filesystem::path& Resources::Root() { return resourcesRoot; }

std::optional<std::filesystem::path> Resources::FindFile(const std::string& path,
                                                         std::initializer_list<const char*> extensions) {
    std::filesystem::path relative(path);
    if (!StaysInsideRoot(relative)) return std::nullopt;
    for (const char* extension : extensions) {
        std::filesystem::path candidate = resourcesRoot / relative;
        candidate += extension;
        std::error_code error;
        if (std::filesystem::is_regular_file(candidate, error)) return candidate;
    }
    return std::nullopt;
}

void Resources::ClearCache() {
    std::lock_guard lock(cacheMutex);
    cache.clear();
}

std::shared_ptr<void> Resources::Cached(const Key& key) {
    std::lock_guard lock(cacheMutex);
    auto found = cache.find(key);
    return found == cache.end() ? nullptr : found->second;
}

void Resources::Store(const Key& key, std::shared_ptr<void> asset) {
    std::lock_guard lock(cacheMutex);
    cache[key] = std::move(asset);
}
