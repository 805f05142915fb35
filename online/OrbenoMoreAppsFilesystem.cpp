#include "online/OrbenoMoreAppsFilesystem.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"

namespace fs = std::filesystem;

std::string OrbenoMoreAppsFilesystem::BasePath() { return Application::PersistentDataPath(); }

bool OrbenoMoreAppsFilesystem::FileExists(const std::string& path) {
    std::error_code error;
    return fs::is_regular_file(BasePath() + path, error);
}

std::optional<std::vector<std::uint8_t>> OrbenoMoreAppsFilesystem::Load(const std::string& path) {
    std::ifstream file(BasePath() + path, std::ios::binary);
    if (!file) return std::nullopt;
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad()) return std::nullopt;
    return bytes;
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
