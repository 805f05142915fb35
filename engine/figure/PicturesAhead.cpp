/*
 * Gathers textures into a set, so a picture shared by several components is handled once, and asks
 * each for a reader to run on the worker. The worker job reads the bytes, then posts a call to the
 * main-thread queue that hands them to the texture. Whole pictures and hit-test alpha take this
 * same path and differ only in the pair of Texture methods passed to ReadEachAhead.
 */
#include "engine/figure/PicturesAhead.h"

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/figure/SkeletalFigure.h"
#include "engine/resources/Sprite.h"
#include "engine/resources/Texture.h"
#include "engine/skeleton/SkeletonAttachment.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/time/BackgroundWorker.h"
#include "engine/time/MainThreadQueue.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"

namespace {
using Pictures = std::set<std::shared_ptr<Texture>>;

// Only what would show: a panel kept at alpha 0 (the settings, the message
// box) would hold its decoded pixels for as long as it stays closed, since
// only an upload lets them go.
void Add(Pictures& pictures, const Component& holder, const std::shared_ptr<Texture>& texture) {
    if (texture && texture->IsDeferred() && CanvasGroup::EffectiveAlpha(holder.Owner()) > 0) pictures.insert(texture);
}

Pictures PicturesUnder(const GameObject& root) {
    Pictures pictures;
    for (const Image* image : root.GetComponentsInChildren<Image>())
        if (image->sprite) Add(pictures, *image, image->sprite->texture);
    for (const RawImage* image : root.GetComponentsInChildren<RawImage>()) Add(pictures, *image, image->texture);
    for (const SkeletalFigure* figure : root.GetComponentsInChildren<SkeletalFigure>()) {
        if (!figure->skeletonData) continue;
        // Goes through all attachments in the data, not just those now in a slot, since the figure
        // may switch to another while it plays.
        for (const auto& slot : figure->skeletonData->attachments)
            for (const auto& [name, attachment] : slot)
                if (attachment && attachment->sprite) Add(pictures, *figure, attachment->sprite->texture);
    }
    return pictures;
}
}  // namespace

PicturesAhead::PicturesAhead(MainThreadQueue& queue) : PicturesAhead(queue, BackgroundWorker::Make()) {}

PicturesAhead::PicturesAhead(MainThreadQueue& queue, std::unique_ptr<BackgroundWorker> worker)
    : queue(queue), worker(std::move(worker)) {}

// Defined here because the header only declares BackgroundWorker, and destroying the unique_ptr
// needs the full type.
PicturesAhead::~PicturesAhead() = default;

// Does not go through Add, so images under an opacity group at alpha 0 count here too.
int PicturesAhead::PrepareHitTests(const GameObject& root) {
    Pictures pictures;
    for (const Image* image : root.GetComponentsInChildren<Image>())
        if (image->alphaHitTestMinimumThreshold > 0 && image->sprite && image->sprite->texture)
            pictures.insert(image->sprite->texture);
    return ReadEachAhead(pictures, &Texture::AlphaLoaderForAhead, &Texture::AdoptAlpha);
}

int PicturesAhead::Prepare(const GameObject& root) {
    const Pictures pictures = PicturesUnder(root);
    return Prepare(std::vector<std::shared_ptr<Texture>>(pictures.begin(), pictures.end()));
}

int PicturesAhead::Prepare(const std::vector<std::shared_ptr<Texture>>& pictures) {
    return ReadEachAhead(pictures, &Texture::LoaderForAhead, &Texture::AdoptPixels);
}

template <class Range, class Read>
int PicturesAhead::ReadEachAhead(const Range& pictures, Read (Texture::*readerFor)() const,
                                 bool (Texture::*adopt)(std::vector<std::uint8_t>&&)) {
    int handed = 0;
    for (const std::shared_ptr<Texture>& texture : pictures) {
        Read read = ((*texture).*readerFor)();
        if (!read) continue;
        ++handed;
        // The job holds the texture and its batch weakly, so waiting work keeps no picture alive.
        // The queue is held by reference and must outlive the jobs.
        worker->Run([&queue = queue, read = std::move(read), wanted = std::weak_ptr<Texture>(texture),
                     batch = std::weak_ptr<char>(pending), adopt] {
            // Shared, so the bytes outlive the worker's job until the posted call moves them out.
            auto bytes = std::make_shared<std::vector<std::uint8_t>>();
            if (!read(*bytes)) return;
            queue.Post([wanted, batch, bytes, adopt] {
                auto texture = wanted.lock();
                // Both checks are made when the main thread reaches the call, so a DropPending
                // that comes after the read has finished still counts.
                if (texture && !batch.expired()) ((*texture).*adopt)(std::move(*bytes));
            });
        });
    }
    return handed;
}
