/*
 * Writes a file by way of a temporary one in the same folder, which is then renamed over the
 * target. Write runs the steps in a fixed order: write the bytes, flush them, rename, flush the
 * folder, then clear out old temporaries. The helpers report failure by their result and leave the
 * reason in errno, which Fail puts in the log.
 */
#include "engine/storage/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include "engine/core/Log.h"

namespace {

bool Fail(const char* step, const std::filesystem::path& path) {
    Log::Error("Could not " + std::string(step) + " \"" + path.string() + "\": " + std::strerror(errno));
    return false;
}

// A write may take just part of the bytes or be interrupted by a signal, so it goes on with what
// is left.
bool WriteAll(int fd, std::string_view contents) {
    while (!contents.empty()) {
        ssize_t written = ::write(fd, contents.data(), contents.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        contents.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

// Makes the rename itself survive a power cut.
bool SyncFolder(const std::filesystem::path& folder) {
    // A bare file name has an empty parent path, which stands for the current folder.
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

}  // namespace

std::filesystem::path AtomicFile::TemporaryPath(const std::filesystem::path& path, std::string_view tag) {
    return path.parent_path() / ("." + path.filename().string() + "." + std::string(tag) + ".tmp");
}

namespace {

// This process and a per-process count, with a random part against a
// process id reused by another game on the same folder.
std::string UniqueTag() {
    // Atomic, so two threads saving at once get different tags.
    static std::atomic<unsigned> count{0};
    static const unsigned long long salt = std::random_device{}();
    char tag[64];
    std::snprintf(tag, sizeof tag, "%ld-%u-%llx", static_cast<long>(::getpid()), count++, salt);
    return tag;
}

void RemoveStaleTemporaries(const std::filesystem::path& path) {
    const std::string prefix = "." + path.filename().string() + ".";
    const auto now = std::filesystem::file_time_type::clock::now();
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(path.parent_path(), error)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with(prefix) || !name.ends_with(".tmp")) continue;
        const auto written = entry.last_write_time(error);
        // The age limit spares a temporary that another writer may still be filling.
        if (!error && now - written > std::chrono::minutes(1)) std::filesystem::remove(entry.path(), error);
    }
}

}  // namespace

bool AtomicFile::Write(const std::filesystem::path& path, std::string_view contents) {
    const std::filesystem::path temporary = TemporaryPath(path, UniqueTag());
    // O_EXCL refuses a name that already exists, so no other writer's file is opened.
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return Fail("create", temporary);

    // The flush must come before the rename, or a power cut could leave the new name on missing
    // bytes.
    bool ok = WriteAll(fd, contents) && ::fsync(fd) == 0;
    // close stands first so that it runs even after a failed write.
    ok = (::close(fd) == 0) && ok;
    if (!ok || ::rename(temporary.c_str(), path.c_str()) != 0) {
        Fail("write", temporary);
        ::unlink(temporary.c_str());
        return false;
    }
    if (!SyncFolder(path.parent_path())) return Fail("flush the folder of", path);
    RemoveStaleTemporaries(path);
    return true;
}
