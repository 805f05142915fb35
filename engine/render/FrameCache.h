#pragma once
#include <SDL.h>

#include <unordered_map>
#include <vector>

#include "engine/render/FrameRecord.h"
#include "engine/render/TriangleFiller.h"

// The window's picture kept between frames, so a frame costs what changed.
// Each frame's record is compared graphic by graphic with what the picture
// shows: only the pixels of a graphic that moved, changed or came and went
// are drawn again (everything over them included, in order). A graphic
// that moved less than `FastPixels` since it was drawn (clouds drifting, a
// figure breathing) waits for the next slow turn, every `SlowFrames`
// frames, where all such motion is drawn together: slow ambient motion is
// drawn at the rate it needs, fast motion and every change of colour or
// picture at once, and a still screen not at all.
class FrameCache {
public:
    static constexpr float FastPixels = 3;
    static constexpr int SlowFrames = 4;

    // Where the kept pixels live: a picture of the cache's own, shown by
    // copying it to the output, or the output itself, where it keeps its
    // pixels from frame to frame (a software renderer's window surface).
    enum class Keeper { OwnPicture, Output };

    // `fills`, when given, fills the untextured triangles (FrameRecord::Draw).
    FrameCache(SDL_Renderer* renderer, Keeper keeper, TriangleFiller* fills = nullptr)
        : renderer(renderer), keeper(keeper), fills(fills) {}
    ~FrameCache();
    FrameCache(const FrameCache&) = delete;
    FrameCache& operator=(const FrameCache&) = delete;

    // Brings the picture up to date with `frame` (output pixels, `width` x
    // `height`); false when it already showed it, nothing drawn. `frame` is
    // left with what the picture showed before.
    bool Update(FrameRecord& frame, int width, int height);
    // The picture to show; null when the output keeps the pixels itself.
    SDL_Texture* Picture() const { return picture; }
    // The next Update draws everything: the window was covered, resized.
    void Invalidate() { whole = true; }
    // The rectangles the last Update drew.
    const std::vector<SDL_Rect>& Drawn() const { return dirty; }

private:
    SDL_Renderer* renderer;
    Keeper keeper;
    TriangleFiller* fills;
    SDL_Texture* picture = nullptr;
    int width = 0, height = 0;
    bool whole = true;
    FrameRecord shown;  // what the picture shows
    FrameRecord next;   // what it will show; the buffers swap each frame
    int framesSinceSlowTurn = 0;
    std::unordered_map<const void*, std::pair<int, int>> runs;  // owner: first step and count in `shown`
    std::vector<SDL_Rect> dirty;

    // A picture (or output) of the new size starts over from nothing.
    bool Resize(int newWidth, int newHeight);
    // Where the steps `from`..`from + count` of `frame` stand against those
    // of `shown` from `old`: 0 the same, 1 moved less than FastPixels, 2 changed.
    int Compare(const FrameRecord& frame, int from, int old, int count) const;
    void AddDirty(SDL_Rect rect);
    void DrawDirty(const FrameRecord& record);
};
