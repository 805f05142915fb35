#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Callback.h"
#include "engine/resources/Texture.h"

class BackgroundWorker;
class FileStorage;
class MainThreadQueue;

// The catalogue's thumbnails on their way to the screen. Downloads go a few
// at a time, each written to the cache by its own completion, so a picture
// whose entry was dropped meanwhile is still cached (while the loader
// lives). Cache files are written, read and decoded on the background
// worker, pictures scaled to their slot, and handed back through the
// main-thread queue. Main thread.
class ThumbnailLoader : public std::enable_shared_from_this<ThumbnailLoader> {
public:
    static constexpr int maxDownloads = 3;
    // Downloads and cache files alike: a larger one is refused unread.
    static constexpr std::size_t maxBytes = 4194304;

    // Whether the picture is cached now; `bytes` holds it when it came but
    // could not be cached (null otherwise).
    using Downloaded = Callback<bool, std::shared_ptr<const std::vector<std::uint8_t>>>;
    // The picture, or null when it could not be read or decoded; then
    // `tooLarge` tells a picture refused for its size from a damaged one.
    using Decoded = Callback<std::shared_ptr<Texture>, bool>;

    ThumbnailLoader(MainThreadQueue& queue, BackgroundWorker& worker);

    // `cachePath` as OrbenoMoreAppsFilesystem takes it. A queued download
    // whose requester is gone by its turn is dropped.
    void Download(FileStorage& storage, std::string remotePath, std::string cachePath, Downloaded done);
    void DecodeFile(std::filesystem::path file, std::string name, int fitWidth, int fitHeight, Decoded done);
    void DecodeBytes(std::shared_ptr<const std::vector<std::uint8_t>> bytes, std::string name, int fitWidth,
                     int fitHeight, Decoded done);

    std::size_t DownloadsRunning() const { return static_cast<std::size_t>(running); }
    std::size_t DownloadsWaiting() const { return waiting.size(); }

private:
    struct Queued {
        FileStorage* storage;
        std::string remotePath, cachePath;
        Downloaded done;
    };
    void StartDownloads();
    void Finished();
    // Writes a download to its cache file on the worker, then tells its requester.
    void Cache(Queued download, std::shared_ptr<const std::vector<std::uint8_t>> bytes);

    MainThreadQueue& queue;
    BackgroundWorker& worker;
    std::deque<Queued> waiting;
    int running = 0;
};
