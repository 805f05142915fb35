#pragma once
#include <cstdint>
#include <memory>
#include <vector>

class BackgroundWorker;
class GameObject;
class MainThreadQueue;
class Texture;

// Decodes on a worker the file pictures that the active objects under a
// root draw (images, raw images, figures' sprites; none an opacity group
// hides at alpha 0), while something else
// plays, so the first frame that shows them only uploads them. The pixels
// come back through the scene's queue; a picture gone by then is skipped,
// one that fails is left to its first draw, which reports it.
class PicturesAhead {
public:
    explicit PicturesAhead(MainThreadQueue& queue);
    PicturesAhead(MainThreadQueue& queue, std::unique_ptr<BackgroundWorker> worker);
    ~PicturesAhead();
    PicturesAhead(const PicturesAhead&) = delete;
    PicturesAhead& operator=(const PicturesAhead&) = delete;

    // Hands every picture under `root` still to be decoded to the worker,
    // each once; returns how many.
    int Prepare(const GameObject& root);
    // The same for pictures not shown yet (those the next screen may show).
    int Prepare(const std::vector<std::shared_ptr<Texture>>& pictures);
    // Reads on the worker the alpha that hit tests of the active images under
    // `root` read from their file (those whose taps follow their outline),
    // so the first tap on one does not; returns how many.
    int PrepareHitTests(const GameObject& root);
    // What was handed before now and is not back yet is no longer wanted:
    // it is dropped as it comes back, so a picture passed over holds none.
    void DropPending() { pending = std::make_shared<char>(); }

private:
    MainThreadQueue& queue;
    std::unique_ptr<BackgroundWorker> worker;
    std::shared_ptr<char> pending = std::make_shared<char>();

    // Runs each picture's reader (null: nothing to read) on the worker and
    // hands what it read to `adopt` on the main thread, unless the picture
    // is gone by then or its batch was dropped.
    template <class Range, class Read>
    int ReadEachAhead(const Range& pictures, Read (Texture::*readerFor)() const,
                      bool (Texture::*adopt)(std::vector<std::uint8_t>&&));
};
