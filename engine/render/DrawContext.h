#pragma once
#include <SDL.h>

#include <memory>
#include <span>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/GpuTextureCache.h"
#include "engine/resources/Sprite.h"
#include "engine/resources/Texture.h"

// What a drawing component gets from the tree pass: where its object is
// (local units to canvas), the CanvasGroup alpha inherited down to it, and
// calls that draw in the object's local units (the space of
// RectTransform::LocalMin/LocalMax, relative to the pivot).
class DrawContext {
public:
    DrawContext(SDL_Renderer* renderer, GpuTextureCache& textures, const Affine& canvasToOutput,
                float outputScale);

    // Set by the tree pass before each object is drawn.
    void Place(const Affine& world, float alpha);

    const Affine& World() const { return world; }
    float Alpha() const { return alpha; }
    // Output pixels per canvas unit; pictures made at run time (text) look
    // crisp when made this much larger.
    float OutputScale() const { return outputScale; }

    // Triangles in local units; each colour's alpha is multiplied by
    // Alpha(). A null texture fills with the vertex colours.
    void DrawGeometry(const std::shared_ptr<Texture>& texture, std::span<const SDL_Vertex> vertices,
                      std::span<const int> indices);
    // The sprite's region stretched over the local rectangle, tinted.
    void DrawSprite(const Sprite& sprite, Vec2 min, Vec2 max, Color tint);
    // The whole texture stretched over the local rectangle, tinted.
    void DrawTexture(const std::shared_ptr<Texture>& texture, Vec2 min, Vec2 max, Color tint);
    void FillRect(Vec2 min, Vec2 max, Color color);

    // Keeps later drawing inside the bounding box of a local rectangle, and
    // inside any clip already in force, until PopClip. False, with nothing
    // pushed, when no pixel is left to draw in.
    bool PushClip(Vec2 min, Vec2 max);
    void PopClip();

private:
    struct UvRect {
        float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    };

    SDL_Renderer* renderer;
    GpuTextureCache& textures;
    Affine canvasToOutput;
    float outputScale;
    Affine world;
    Affine toOutput;
    float alpha = 1;
    std::vector<SDL_Vertex> transformed;
    std::vector<SDL_Rect> clips;  // the clip in force before each push, empty for none


    void DrawQuad(const std::shared_ptr<Texture>& texture, UvRect uv, Vec2 min, Vec2 max, Color tint);
};
