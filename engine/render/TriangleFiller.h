#pragma once
#include <SDL.h>

#include "engine/render/FrameRecord.h"

// Fills the untextured triangles of a frame step from their exact corners,
// for SDL's software renderer: that one moves every corner to the whole
// pixel at its top left before filling, which shifts a shape by up to a
// pixel and turns the one-pixel soft edge of a figure's shapes into steps
// of half a pixel. Here each pixel takes the corner colours interpolated at
// its centre, as a GPU does; the step's triangles are laid over each other
// in a picture of its bounds, which is then blended onto the target once.
class TriangleFiller {
public:
    explicit TriangleFiller(SDL_Renderer* renderer) : renderer(renderer) {}
    ~TriangleFiller();
    TriangleFiller(const TriangleFiller&) = delete;
    TriangleFiller& operator=(const TriangleFiller&) = delete;

    // Draws the untextured geometry `step` of `record` inside `area` (output
    // pixels). False, with nothing drawn, when no picture can be made.
    bool Draw(const FrameRecord& record, const FrameRecord::Step& step, const SDL_Rect& area);

private:
    SDL_Renderer* renderer;
    SDL_Texture* picture = nullptr;  // grows to the largest step drawn
    int width = 0, height = 0;

    bool Reserve(int wantedWidth, int wantedHeight);
};
