/*
 * Moves thumbnails from storage to the cache, and from the cache or memory to textures. Download
 * queues a request, StartDownloads fills the free slots, and each completion hands its bytes to
 * Cache and frees its slot through Finished, which starts the next. Disk work and decoding run on
 * the worker, and their results are posted to the queue, so those requesters are answered there
 * and not on the worker.
 */
#include "online/ThumbnailLoader.h"

#include <optional>
#include <utility>

#include "engine/backend/FileStorage.h"
#include "engine/core/Log.h"
#include "engine/render/ImageDecoder.h"
#include "engine/time/BackgroundWorker.h"
#include "engine/time/MainThreadQueue.h"
#include "online/OrbenoMoreAppsFilesystem.h"

ThumbnailLoader::ThumbnailLoader(MainThreadQueue& queue, BackgroundWorker& worker) : queue(queue), worker(worker) {}

void ThumbnailLoader::Download(FileStorage& storage, std::string remotePath, std::string cachePath, Downloaded done) {
    waiting.push_back({&storage, std::move(remotePath), std::move(cachePath), std::move(done)});
    StartDownloads();
}

void ThumbnailLoader::StartDownloads() {
    while (running < maxDownloads && !waiting.empty()) {
        Queued next = std::move(waiting.front());
        waiting.pop_front();
        // Skipped before it is counted, so a dropped request takes no slot.
        if (!next.done) continue;  // its entry is gone
        // Counted before the call, so that a completion finds its slot already taken when it gives
        // it back.
        ++running;
        // The completion holds its own copy of the request and only a weak hold on the loader: a
        // failure is still reported after the loader is gone, while a success is then neither
        // cached nor answered.
        next.storage->Download(
            next.remotePath, maxBytes, [self = weak_from_this(), next](const FileStorage::Result& result) {
                auto loader = self.lock();
                if (!result.Ok()) {
                    Log::Error("Thumbnail \"" + next.remotePath + "\" not loaded: " + result.message);
                    next.done(false, nullptr);
                } else if (loader) {
                    loader->Cache(next, std::make_shared<const std::vector<std::uint8_t>>(result.bytes));
                }
                // The slot is free as soon as the bytes are handed over; the next download does
                // not wait for the cache file.
                if (loader) loader->Finished();
            });
    }
}

// The job captures the queue and not the loader, so it can finish after the loader is gone, but
// the queue has to outlive it.
void ThumbnailLoader::Cache(Queued download, std::shared_ptr<const std::vector<std::uint8_t>> bytes) {
    // Writing waits for the disk (the write is made durable before it is
    // renamed into place): never in a frame.
    worker.Run([&queue = queue, download = std::move(download), bytes = std::move(bytes)] {
        const bool saved = OrbenoMoreAppsFilesystem::Save(download.cachePath, *bytes);
        queue.Post([download, bytes, saved] {
            if (saved) {
                Log::Info("Load Storage " + download.cachePath);
                download.done(true, nullptr);
            } else {
                download.done(false, bytes);
            }
        });
    });
}

void ThumbnailLoader::Finished() {
    --running;
    StartDownloads();
}

void ThumbnailLoader::DecodeFile(std::filesystem::path file, std::string name, int fitWidth, int fitHeight,
                                 Decoded done) {
    worker.Run([&queue = queue, file = std::move(file), name = std::move(name), fitWidth, fitHeight, done] {
        std::shared_ptr<Texture> texture;
        bool tooLarge = false;
        // An unreadable file leaves the texture null and `tooLarge` false, the same answer as a
        // damaged picture.
        if (auto bytes = OrbenoMoreAppsFilesystem::ReadFile(file, maxBytes)) {
            texture = ImageDecoder::DecodeThumbnail(*bytes, name, fitWidth, fitHeight);
            tooLarge = !texture && ImageDecoder::TooLargeForThumbnail(*bytes);
        }
        queue.Post([done, texture, tooLarge] { done(texture, tooLarge); });
    });
}

void ThumbnailLoader::DecodeBytes(std::shared_ptr<const std::vector<std::uint8_t>> bytes, std::string name,
                                  int fitWidth, int fitHeight, Decoded done) {
    worker.Run([&queue = queue, bytes = std::move(bytes), name = std::move(name), fitWidth, fitHeight, done] {
        auto texture = ImageDecoder::DecodeThumbnail(*bytes, name, fitWidth, fitHeight);
        const bool tooLarge = !texture && ImageDecoder::TooLargeForThumbnail(*bytes);
        queue.Post([done, texture, tooLarge] { done(texture, tooLarge); });
    });
}
