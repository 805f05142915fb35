#pragma once
#include <filesystem>
#include <string_view>

// Replaces a file so that a crash at any moment leaves either the old or the
// new contents, never a mix: the bytes go to a temporary file beside it,
// reach the disk, and only then take the file's name.
class AtomicFile {
public:
    // The temporary file is ".<name>.<tag>.tmp" in the same folder, its tag
    // unique to this write, so two writers never finish each other's
    // half-written file. Failures are written to the log; false means the
    // old file (if any) is untouched. Temporaries an interrupted write left
    // (older than a minute) go after a successful write.
    static bool Write(const std::filesystem::path& path, std::string_view contents);

    static std::filesystem::path TemporaryPath(const std::filesystem::path& path, std::string_view tag);
};
