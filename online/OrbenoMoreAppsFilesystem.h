#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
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
    // All bytes, or none when the file does not exist, cannot be read or
    // holds more than maxBytes (said in the log: a damaged cache, not a
    // picture to hold in memory).
    static std::optional<std::vector<std::uint8_t>> Load(const std::string& path, std::size_t maxBytes);
    // The same for a whole path; safe on any thread.
    static std::optional<std::vector<std::uint8_t>> ReadFile(const std::filesystem::path& file, std::size_t maxBytes);
    static bool Remove(const std::string& path);
    // Creates the folders on the way and replaces any content; false (and
    // an error line) when the file cannot be written.
    static bool Save(const std::string& path, const std::vector<std::uint8_t>& bytes);
};
