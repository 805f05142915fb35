#pragma once
#include <SDL.h>

#include <span>

// Fills untextured triangles from their exact corners, for SDL's software
// renderer: that one moves every corner to the whole
// pixel at its top left before filling, which shifts a shape by up to a
// pixel and turns the one-pixel soft edge of a figure's shapes into steps
// of half a pixel. Here each pixel takes the corner colours interpolated at
// its centre, as a GPU does; the step's triangles are laid over each other
// in a picture of their bounds, which is then blended onto the target once.
class TriangleFiller {
public:
    explicit TriangleFiller(SDL_Renderer* renderer) : renderer(renderer) {}
    ~TriangleFiller();
    TriangleFiller(const TriangleFiller&) = delete;
    TriangleFiller& operator=(const TriangleFiller&) = delete;

    // Draws the triangle list (`indices` into `vertices`, or the vertices in
    // threes when there are none) inside `area`, output pixels. Corners
    // that are not numbers or not in the list leave their triangle out.
    // False, with nothing drawn, when no picture can be made.
    bool Draw(std::span<const SDL_Vertex> vertices, std::span<const int> indices, SDL_BlendMode blend,
              const SDL_Rect& area);

private:
    SDL_Renderer* renderer;
    SDL_Texture* picture = nullptr;  // grows to the largest step drawn
    int width = 0, height = 0;

    bool Reserve(int wantedWidth, int wantedHeight);
};
