#pragma once
#include <cstdint>

// One vertex of the draw output, laid out like SDL_Vertex (position, 8-bit
// colour, texture coordinate) so the renderer can hand the array to
// SDL_RenderGeometry as it is.
struct SkeletonVertex {
    float x, y;
    std::uint8_t r, g, b, a;
    float u, v;
};
static_assert(sizeof(SkeletonVertex) == 20, "SkeletonVertex must match SDL_Vertex");
