#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <variant>

// Key-value save files kept in one folder (in the game, the application's
// persistent data folder). Every value keeps its type. A load gives
// std::nullopt when the file or the key is absent, or when the key holds a
// value of another type, so callers write LoadBool(key, file).value_or(true).
//
// Each file's entries are kept in memory and read again when the file on
// disk has changed. A file that was read and does not parse counts as
// absent; it is moved aside as "<file>.damaged-<n>" and reported in the log.
// A file that cannot be opened or read just now (no permission, no file
// descriptors left, a folder in its place) stays where it is: its keys load
// as absent, the reason is logged, and saves to it are refused so that they
// never replace the keys that could not be read.
// File names are plain names inside the folder: empty names, names with "/"
// and names starting with "." (which covers ".." and our temporary files)
// are refused.
class SaveFile {
public:
    explicit SaveFile(std::filesystem::path folder);


    bool FileExists(const std::string& file);
    bool KeyExists(const std::string& key, const std::string& file);

    std::optional<int> LoadInt(const std::string& key, const std::string& file);
    std::optional<bool> LoadBool(const std::string& key, const std::string& file);
    std::optional<std::string> LoadString(const std::string& key, const std::string& file);
    std::optional<int64_t> LoadInt64(const std::string& key, const std::string& file);
    std::optional<float> LoadFloat(const std::string& key, const std::string& file);

    // Each save rewrites the file atomically; false (and a log line) when
    // the name is refused or the write failed, and then nothing changed.
    bool Save(const std::string& key, int value, const std::string& file);
    bool Save(const std::string& key, bool value, const std::string& file);
    bool Save(const std::string& key, const std::string& value, const std::string& file);
    // Without it a string literal would convert to bool.
    bool Save(const std::string& key, const char* value, const std::string& file);
    bool Save(const std::string& key, int64_t value, const std::string& file);
    bool Save(const std::string& key, float value, const std::string& file);

    static bool IsValidFileName(const std::string& file);

private:
    using Value = std::variant<int, bool, std::string, int64_t, float>;
    using Entries = std::map<std::string, Value>;

    // Identifies one version of a file on disk; every save makes a new file.
    struct Stamp {
        uint64_t device = 0, inode = 0;
        int64_t size = 0, modifiedSeconds = 0, modifiedNanoseconds = 0;
        bool operator==(const Stamp&) const = default;
    };
    struct CachedFile {
        Entries entries;
        Stamp stamp;
    };

    std::filesystem::path folder;
    std::map<std::string, CachedFile> cache;

    static std::optional<Entries> Parse(const std::string& text);
    static std::optional<std::string> Serialize(const Entries& entries);

    enum class Found { Entries, Absent, Unreadable };
    // Null unless `found` comes back as Found::Entries.
    const Entries* Read(const std::string& file, Found* found = nullptr);
    void SetAside(const std::string& file);
    template <class T>
    std::optional<T> Load(const std::string& key, const std::string& file);
    bool Store(const std::string& key, Value value, const std::string& file);
};
