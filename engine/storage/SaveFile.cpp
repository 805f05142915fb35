/*
 * Keeps typed key-value entries as JSON files in one folder and answers loads from memory while
 * the file on disk is unchanged. Loads and existence checks go through Read, which compares the
 * file's stat data with the cached stamp and parses the file again when they differ. Saves meet in
 * Store, which takes the current entries from Read, changes one key in a copy, serializes the
 * whole map and replaces the file through AtomicFile. Read tells an absent file from an unreadable
 * one because Store may start a new file for the first but must refuse the second.
 */
#include "engine/storage/SaveFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"

// On disk a save file is one JSON object: {"key": {"type": "int", "value": 5}, ...}.

namespace {

using json = nlohmann::json;

// In the order of the alternatives of SaveFile::Value.
constexpr const char* typeNames[] = {"int", "bool", "string", "int64", "float"};

// Null for anything but an integer that fits int64_t; 5.0 counts as a float here and gives null
// too.
std::optional<int64_t> AsInt64(const json& value) {
    if (!value.is_number_integer()) return std::nullopt;
    // The parser keeps non-negative integers as unsigned, so the upper bound is tested before the
    // cast: 9223372036854775808 would otherwise turn negative.
    if (value.is_number_unsigned()) {
        auto number = value.get<uint64_t>();
        if (number > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return std::nullopt;
        return static_cast<int64_t>(number);
    }
    return value.get<int64_t>();
}

// JSON has no NaN or infinities, so those floats are written as text.
json EncodeFloat(float value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
    // Widened to double in the JSON: 0.1f is written as 0.10000000149011612, which narrows back to
    // the same float in DecodeFloat.
    return value;
}

// Reverses EncodeFloat. The three texts are tried before the number test; other text gives null.
std::optional<float> DecodeFloat(const json& value) {
    if (value == "nan") return std::numeric_limits<float>::quiet_NaN();
    if (value == "inf") return std::numeric_limits<float>::infinity();
    if (value == "-inf") return -std::numeric_limits<float>::infinity();
    if (!value.is_number()) return std::nullopt;
    double number = value.get<double>();
    // Converting a double beyond float's range, such as 1e39, is undefined, so it is refused
    // first.
    if (std::fabs(number) > std::numeric_limits<float>::max()) return std::nullopt;
    return static_cast<float>(number);
}

// Null (with errno set) when the file cannot be opened or read to its end.
std::optional<std::string> ReadBytes(const std::filesystem::path& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::string text;
    char buffer[16384];
    for (;;) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        // A signal interrupted the read before it delivered anything; the same read is tried
        // again.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            // close may overwrite errno, which Read needs for its log line.
            int error = errno;
            ::close(fd);
            errno = error;
            return std::nullopt;
        }
        // Zero bytes means the end of the file; a short read only leads to another round.
        if (got == 0) break;
        text.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return text;
}

// Returns false so that Store can log and refuse in one statement.
bool Refused(const std::string& file) {
    Log::Error("Refused save file name \"" + file + "\"");
    return false;
}

}  // namespace

SaveFile::SaveFile(std::filesystem::path folder) : folder(std::move(folder)) {}

// A NUL would cut the path short in system calls that take C strings, so two different names could
// reach one file.
bool SaveFile::IsValidFileName(const std::string& file) {
    return !file.empty() && file.front() != '.' && file.find('/') == std::string::npos &&
           file.find('\0') == std::string::npos;
}

// Reads and parses the file, so a damaged one gives false and is moved aside; an unreadable one
// gives false as well.
bool SaveFile::FileExists(const std::string& file) { return Read(file) != nullptr; }

bool SaveFile::KeyExists(const std::string& key, const std::string& file) {
    const Entries* entries = Read(file);
    return entries && entries->contains(key);
}

// T must be an alternative of Value. get_if matches the exact type without converting: a key saved
// as int gives null from LoadInt64.
template <class T>
std::optional<T> SaveFile::Load(const std::string& key, const std::string& file) {
    const Entries* entries = Read(file);
    if (!entries) return std::nullopt;
    auto entry = entries->find(key);
    if (entry == entries->end()) return std::nullopt;
    if (const T* value = std::get_if<T>(&entry->second)) return *value;
    return std::nullopt;
}

std::optional<int> SaveFile::LoadInt(const std::string& key, const std::string& file) { return Load<int>(key, file); }
std::optional<bool> SaveFile::LoadBool(const std::string& key, const std::string& file) {
    return Load<bool>(key, file);
}
std::optional<std::string> SaveFile::LoadString(const std::string& key, const std::string& file) {
    return Load<std::string>(key, file);
}
std::optional<int64_t> SaveFile::LoadInt64(const std::string& key, const std::string& file) {
    return Load<int64_t>(key, file);
}
std::optional<float> SaveFile::LoadFloat(const std::string& key, const std::string& file) {
    return Load<float>(key, file);
}

// in_place_type names the alternative outright, so the type written to disk follows the chosen
// overload and not a conversion.
bool SaveFile::Save(const std::string& key, int value, const std::string& file) {
    return Store(key, Value(std::in_place_type<int>, value), file);
}
bool SaveFile::Save(const std::string& key, bool value, const std::string& file) {
    return Store(key, Value(std::in_place_type<bool>, value), file);
}
bool SaveFile::Save(const std::string& key, const std::string& value, const std::string& file) {
    return Store(key, Value(std::in_place_type<std::string>, value), file);
}
// `value` must not be null, since std::string reads it up to its terminating zero.
bool SaveFile::Save(const std::string& key, const char* value, const std::string& file) {
    return Save(key, std::string(value), file);
}
bool SaveFile::Save(const std::string& key, int64_t value, const std::string& file) {
    return Store(key, Value(std::in_place_type<int64_t>, value), file);
}
bool SaveFile::Save(const std::string& key, float value, const std::string& file) {
    return Store(key, Value(std::in_place_type<float>, value), file);
}

// All or nothing: one entry with an unknown type, a missing field or a mismatched value makes the
// whole text null, which Read treats as damage.
std::optional<SaveFile::Entries> SaveFile::Parse(const std::string& text) {
    json document = json::parse(text, nullptr, false);
    if (!document.is_object()) return std::nullopt;  // also a parse failure
    Entries entries;
    for (const auto& [key, entry] : document.items()) {
        if (!entry.is_object() || !entry.contains("type") || !entry.contains("value")) return std::nullopt;
        const json& type = entry["type"];
        const json& value = entry["value"];
        if (type == "int") {
            auto number = AsInt64(value);
            // A number such as 3000000000 fits int64_t but not a 32-bit int; it fails the file
            // instead of being cut down by the cast below.
            if (!number || *number < std::numeric_limits<int>::min() || *number > std::numeric_limits<int>::max())
                return std::nullopt;
            entries.emplace(key, Value(std::in_place_type<int>, static_cast<int>(*number)));
        } else if (type == "bool" && value.is_boolean()) {
            entries.emplace(key, Value(std::in_place_type<bool>, value.get<bool>()));
        } else if (type == "string" && value.is_string()) {
            entries.emplace(key, Value(std::in_place_type<std::string>, value.get<std::string>()));
        } else if (type == "int64" && AsInt64(value)) {
            entries.emplace(key, Value(std::in_place_type<int64_t>, *AsInt64(value)));
        } else if (auto number = DecodeFloat(value); type == "float" && number) {
            entries.emplace(key, Value(std::in_place_type<float>, *number));
        } else {
            return std::nullopt;
        }
    }
    return entries;
}

// Null when the library refuses to write a string; the exception goes no further than here.
std::optional<std::string> SaveFile::Serialize(const Entries& entries) {
    json document = json::object();
    for (const auto& [key, value] : entries) {
        json encoded = std::visit(
            [](const auto& v) -> json {
                if constexpr (std::is_same_v<std::decay_t<decltype(v)>, float>)
                    return EncodeFloat(v);
                else
                    return v;
            },
            value);
        // index() is the position in Value, so an int64_t gives 3 and the name "int64", which
        // Parse looks for.
        document[key] = json{{"type", typeNames[value.index()]}, {"value", std::move(encoded)}};
    }
    try {
        return document.dump(2) + "\n";
    } catch (const json::type_error&) {  // a key or text that is not UTF-8
        return std::nullopt;
    }
}

// The result points into the cache and holds until this file's entry is erased or replaced, so
// callers copy what they need before another Read or Store of the file.
const SaveFile::Entries* SaveFile::Read(const std::string& file, Found* found) {
    Found ignored;
    Found& result = found ? *found : ignored;
    // Stays in force for a refused name, a missing file and a damaged one.
    result = Found::Absent;
    if (!IsValidFileName(file)) {
        Refused(file);
        return nullptr;
    }
    const std::filesystem::path path = folder / file;
    auto unreadable = [&](const std::string& why) -> const Entries* {
        Log::Error("Could not read save file \"" + file + "\" (left as it is): " + why);
        cache.erase(file);
        result = Found::Unreadable;
        return nullptr;
    };
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        // These two mean that there is no such file. Any other error, such as a denied permission,
        // leaves open whether keys exist, so it must not pass for absent.
        if (errno != ENOENT && errno != ENOTDIR) return unreadable(std::strerror(errno));
        cache.erase(file);
        return nullptr;
    }
    if (!S_ISREG(info.st_mode)) return unreadable("it is not a file");
    // Taken before the bytes are read. If the file is replaced in between, new entries are kept
    // under the old stamp, which no longer matches at the next call and leads to another read.
    const Stamp stamp{static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino),
                      static_cast<int64_t>(info.st_size), static_cast<int64_t>(info.st_mtim.tv_sec),
                      static_cast<int64_t>(info.st_mtim.tv_nsec)};
    if (auto cached = cache.find(file); cached != cache.end() && cached->second.stamp == stamp) {
        result = Found::Entries;
        return &cached->second.entries;
    }

    cache.erase(file);
    std::optional<std::string> text = ReadBytes(path);
    if (!text) return unreadable(std::strerror(errno));
    std::optional<Entries> entries = Parse(*text);
    if (!entries) {
        // The result remains Absent, so a save can start a new file under this name.
        SetAside(file);
        return nullptr;
    }
    result = Found::Entries;
    return &cache.insert_or_assign(file, CachedFile{std::move(*entries), stamp}).first->second.entries;
}

// Tries numbers from 1 until a name is free: with ".damaged-1" taken, the file becomes
// ".damaged-2".
void SaveFile::SetAside(const std::string& file) {
    for (int n = 1;; ++n) {
        const std::string aside = file + ".damaged-" + std::to_string(n);
        std::error_code error;
        // rename would replace an existing target and lose an earlier damaged copy. symlink_status
        // does not follow links, so a dangling link counts as taken too.
        if (std::filesystem::exists(std::filesystem::symlink_status(folder / aside, error))) continue;
        if (::rename((folder / file).c_str(), (folder / aside).c_str()) == 0)
            Log::Error("Save file \"" + file + "\" is damaged; kept aside as \"" + aside + "\"");
        else
            Log::Error("Save file \"" + file + "\" is damaged and could not be moved aside: " + std::strerror(errno));
        return;
    }
}

bool SaveFile::Store(const std::string& key, Value value, const std::string& file) {
    if (!IsValidFileName(file)) return Refused(file);
    Found found;
    const Entries* current = Read(file, &found);
    // Writing now would replace the whole file with this single key.
    if (found == Found::Unreadable) {
        Log::Error("Save file \"" + file + "\": \"" + key + "\" not written, the file's other keys could not be read");
        return false;
    }
    // A copy, because a failure further down must leave the cached entries as they were, and
    // `current` dangles once the cache entry is erased.
    Entries next = current ? *current : Entries{};
    next.insert_or_assign(key, std::move(value));
    std::optional<std::string> text = Serialize(next);
    if (!text) {
        Log::Error("Save file \"" + file + "\": \"" + key + "\" not written, its key or text is not UTF-8");
        return false;
    }
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        Log::Error("Could not create the save folder \"" + folder.string() + "\": " + error.message());
        return false;
    }
    // Dropped before the write, so whether it succeeds or fails the next Read goes by what is on
    // disk.
    cache.erase(file);
    if (!AtomicFile::Write(folder / file, *text)) return false;
    Read(file);  // keeps the new version's stamp
    return true;
}
