#include "engine/storage/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <map>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace {

// The folders this engine asked about: the lock's descriptor, or -1 where
// another game holds it. Dropped (and the locks let go) with the engine.
struct Held {
    std::map<std::filesystem::path, int> folders;
    ~Held() {
        for (auto& [folder, fd] : folders)
            if (fd >= 0) ::close(fd);
    }
};

}  // namespace

bool DataFolderLock::MaySave(const std::filesystem::path& folder) {
    Held& held = Engine::Current().Facility<Held>();
    if (auto found = held.folders.find(folder); found != held.folders.end()) return found->second >= 0;
    const std::filesystem::path file = folder / fileName;
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return true;  // a folder that takes no lock file will not take the save either, and says so
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        fd = -1;
        Log::Error("Another game is using the data folder \"" + folder.string() +
                   "\"; this one plays on without saving the settings");
    }
    held.folders.emplace(folder, fd);
    return fd >= 0;
}
