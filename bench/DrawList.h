#pragma once
#include <SDL.h>

#include <vector>

// What one frame of a scene draws, in the plain SDL calls a hand-written
// program would make: triangles (sprites, shapes, pre-rendered text), filled
// rectangles and clip changes, already in output pixels.
struct DrawList {
    struct Step {
        enum class Kind { Geometry, Fill, Clip };
        Kind kind = Kind::Geometry;
        SDL_Texture* texture = nullptr;  // Geometry; null fills with the corner colours
        int firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
        SDL_FRect rect{};  // Fill
        SDL_Color color{};
        SDL_Rect clip{};  // Clip; an empty one turns clipping off
    };
    std::vector<Step> steps;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;

    // Pixels the frame puts down, counted once per step: the area of every
    // triangle and fill, each inside its clip's bounds at most.
    double CoveredPixels() const;

    void Clear() {
        steps.clear();
        vertices.clear();
        indices.clear();
    }
};
