#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The thumbnail cache's file functions. Every path is appended to BasePath
// as it stands ("/Thumbnail/English/pic.ima"); callers build paths whose
// file name part cannot climb out of the cache folder.
class OrbenoMoreAppsFilesystem {
public:
    // The application's persistent data folder of this run.
    static std::string BasePath();

    static bool FileExists(const std::string& path);
    // All bytes, or none when the file does not exist or cannot be read.
    static std::optional<std::vector<std::uint8_t>> Load(const std::string& path);
    // Creates the folders on the way and replaces any content; false (and
    // an error line) when the file cannot be written.
    static bool Save(const std::string& path, const std::vector<std::uint8_t>& bytes);
};
