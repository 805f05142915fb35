#include "online/OrbenoMoreAppsFilesystem.h"

#include <filesystem>
#include <fstream>

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"

namespace fs = std::filesystem;

std::string OrbenoMoreAppsFilesystem::BasePath() { return Application::PersistentDataPath(); }

bool OrbenoMoreAppsFilesystem::FileExists(const std::string& path) {
    std::error_code error;
    return fs::is_regular_file(BasePath() + path, error);
}

std::optional<std::vector<std::uint8_t>> OrbenoMoreAppsFilesystem::Load(const std::string& path, std::size_t maxBytes) {
    return ReadFile(BasePath() + path, maxBytes);
}

std::optional<std::vector<std::uint8_t>> OrbenoMoreAppsFilesystem::ReadFile(const fs::path& path,
                                                                            std::size_t maxBytes) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    // Read up to one byte past the cap: what the file holds, not what a
    // size query said before it grew.
    std::vector<std::uint8_t> bytes(maxBytes + 1);
    file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (file.bad()) return std::nullopt;
    bytes.resize(static_cast<std::size_t>(file.gcount()));
    if (bytes.size() > maxBytes) {
        Log::Error("Cache file \"" + path.string() + "\" is larger than " + std::to_string(maxBytes) +
                   " bytes; it is not read");
        return std::nullopt;
    }
    return bytes;
}

bool OrbenoMoreAppsFilesystem::Remove(const std::string& path) {
    std::error_code error;
    return fs::remove(BasePath() + path, error);
}

bool OrbenoMoreAppsFilesystem::Save(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    const fs::path file = BasePath() + path;
    const fs::path folder = file.parent_path();
    Log::Info(folder.string());
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) {
        Log::Error("Could not create the folder \"" + folder.string() + "\": " + error.message());
        return false;
    }
    // Written beside the file and renamed over it, so a run that stops half
    // way never leaves a cut picture that would be used for ever after.
    return AtomicFile::Write(file, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}
