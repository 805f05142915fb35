#pragma once
#include <memory>

class BackgroundWorker;
class GameObject;
class MainThreadQueue;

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

private:
    MainThreadQueue& queue;
    std::unique_ptr<BackgroundWorker> worker;
};
