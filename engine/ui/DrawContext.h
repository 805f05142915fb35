#pragma once
#include <cstdint>
#include <memory>
#include <span>

#include "engine/core/Math.h"
#include "engine/resources/Sprite.h"
#include "engine/resources/Texture.h"

class Graphic;
class Text;

// One corner of a triangle: position in local units, 8-bit colour, texture
// coordinate (0..1, v down the picture). Laid out like SDL_Vertex, so a
// renderer may hand an array of them to the GPU as it is.
struct DrawVertex {
    Vec2 position;
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    Vec2 uv;
};

// Where graphics draw: the tree pass places it at each object (local units
// to canvas units, y up, and the opacity of the groups above), and every
// call takes the object's local units, the space of RectTransform's
// LocalMin..LocalMax. Every colour drawn has its alpha multiplied by
// Alpha(). The renderer supplies the implementation; tests may record.
class DrawContext {
public:
    virtual ~DrawContext() = default;

    void Place(const Affine& placeWorld, float placeAlpha) {
        world = placeWorld;
        alpha = placeAlpha;
        Placed();
    }
    const Affine& World() const { return world; }
    float Alpha() const { return alpha; }
    // Output pixels per canvas unit; pictures made at run time (text) look
    // crisp when made this much larger.
    virtual float OutputScale() const = 0;
    // Says which graphic the calls until the next one come from.
    virtual void BeginGraphic(const Graphic&) {}

    // Triangles with their own colours (each corner may differ, so a soft
    // edge is a ring of corners with alpha 0). A null texture fills.
    virtual void DrawGeometry(const std::shared_ptr<Texture>& texture, std::span<const DrawVertex> vertices,
                              std::span<const int> indices) = 0;
    virtual void FillRect(Vec2 min, Vec2 max, Color color) = 0;
    // The label rasterised over the local rectangle, glyphs in `color`.
    virtual void DrawText(const Text& label, Vec2 min, Vec2 max, Color color) = 0;
    // Keeps later drawing inside the bounding box of a local rectangle, and
    // inside any clip already in force, until PopClip. False, with nothing
    // pushed, when no pixel is left to draw in.
    virtual bool PushClip(Vec2 min, Vec2 max) = 0;
    virtual void PopClip() = 0;

    // The sprite's region stretched over the local rectangle, tinted.
    void DrawSprite(const Sprite& sprite, Vec2 min, Vec2 max, Color tint);
    // The whole texture stretched over the local rectangle, tinted.
    void DrawTexture(const std::shared_ptr<Texture>& texture, Vec2 min, Vec2 max, Color tint);

protected:
    // Tells the implementation World() and Alpha() changed.
    virtual void Placed() {}

private:
    Affine world;
    float alpha = 1;

    struct UvRect {
        float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    };
    void DrawQuad(const std::shared_ptr<Texture>& texture, UvRect uv, Vec2 min, Vec2 max, Color tint);
};
