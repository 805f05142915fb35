#pragma once
#include <SDL.h>

#include <cstdint>
#include <vector>

class TriangleFiller;

// One frame as the renderer will draw it: triangles and fills in output
// pixels, each with its clip, blend mode and the graphic that drew it.
// Drawn whole it gives the pixels the direct calls would; kept, it says
// what the next frame changed (FrameCache).
struct FrameRecord {
    struct Step {
        enum class Kind : std::uint8_t { Geometry, Fill };
        Kind kind = Kind::Geometry;
        const void* owner = nullptr;     // the graphic that drew it, the same from frame to frame
        SDL_Texture* texture = nullptr;  // Geometry; null fills with the corner colours
        const void* source = nullptr;    // the picture uploaded into `texture`, and its version
        std::uint64_t version = 0;
        SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
        SDL_Rect clip{};   // always set: the canvas's area at least
        SDL_FRect rect{};  // Fill
        SDL_Color color{};
        int firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;  // no indices: a triangle list
        SDL_Rect bounds{};  // the pixels it may touch, inside its clip; empty when none
    };
    std::vector<Step> steps;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;

    void Clear();
    // Appends `step` of `from` with its vertices and indices.
    void CopyStep(const FrameRecord& from, const Step& step);
    // Draws the steps in order; with an area, only those touching it, held
    // inside it. With `fills`, untextured triangles are filled by it instead
    // of the renderer (a software renderer's own are a pixel off).
    void Draw(SDL_Renderer* renderer, const SDL_Rect* area = nullptr, TriangleFiller* fills = nullptr) const;
};
