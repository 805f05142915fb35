/*
 * Draws quads, triangles and plain fills given in an object's own coordinates onto an SDL
 * renderer. Place sets the transform and alpha that the drawing calls share. Sprites, textures and
 * turned fills go through DrawQuad to DrawGeometry, which applies both; an unturned fill takes a
 * direct path and applies them itself. Clips nest through a stack that holds what to restore, so
 * each successful PushClip needs its PopClip.
 */
#include "engine/render/DrawContext.h"

#include <algorithm>
#include <cmath>

namespace {
// Clamps first, so values out of range saturate instead of wrapping; 0.5 gives 127.5, which rounds
// to 128.
Uint8 ToByte(float value) { return static_cast<Uint8>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255)); }
}  // namespace

DrawContext::DrawContext(SDL_Renderer* renderer, GpuTextureCache& textures, const Affine& canvasToOutput,
                         float outputScale)
    : renderer(renderer), textures(textures), canvasToOutput(canvasToOutput), outputScale(outputScale),
      toOutput(canvasToOutput) {}

// Later draws and clips use this transform and alpha until the next call. Before the first call,
// coordinates are taken as canvas units.
void DrawContext::Place(const Affine& placeWorld, float placeAlpha) {
    world = placeWorld;
    toOutput = canvasToOutput * world;
    alpha = placeAlpha;
}

void DrawContext::DrawGeometry(const std::shared_ptr<Texture>& texture, std::span<const SDL_Vertex> vertices,
                               std::span<const int> indices) {
    SDL_Texture* gpu = nullptr;
    // A texture that was given but cannot be had draws nothing; only a null one means plain
    // colours.
    if (texture && !(gpu = textures.Get(texture))) return;
    transformed.assign(vertices.begin(), vertices.end());
    for (SDL_Vertex& vertex : transformed) {
        const Vec2 at = toOutput.Apply({vertex.position.x, vertex.position.y});
        vertex.position = {at.x, at.y};
        // The object's alpha scales each vertex's own: 200 at 0.5 becomes 100.
        vertex.color.a = static_cast<Uint8>(std::lround(vertex.color.a * std::clamp(alpha, 0.0f, 1.0f)));
    }
    if (!gpu) SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);  // a fill may have turned it off
    SDL_RenderGeometry(renderer, gpu, transformed.data(), static_cast<int>(transformed.size()),
                       indices.empty() ? nullptr : indices.data(), static_cast<int>(indices.size()));
}

void DrawContext::DrawSprite(const Sprite& sprite, Vec2 min, Vec2 max, Color tint) {
    const Texture* sheet = sprite.texture.get();
    if (!sheet || sheet->width <= 0 || sheet->height <= 0) return;
    const float width = static_cast<float>(sheet->width), height = static_cast<float>(sheet->height);
    const Sprite::Region& region = sprite.region;
    // Region pixels become fractions of the sheet: x 128 and width 64 on a sheet 256 wide span 0.5
    // to 0.75.
    DrawQuad(sprite.texture,
             {region.x / width, region.y / height, (region.x + region.width) / width,
              (region.y + region.height) / height},
             min, max, tint);
}

void DrawContext::DrawTexture(const std::shared_ptr<Texture>& texture, Vec2 min, Vec2 max, Color tint) {
    if (texture) DrawQuad(texture, {}, min, max, tint);
}

void DrawContext::FillRect(Vec2 min, Vec2 max, Color color) {
    if (toOutput.b != 0 || toOutput.c != 0) {  // turned: only triangles can fill it
        DrawQuad(nullptr, {}, min, max, color);
        return;
    }
    // This path does not reach DrawGeometry, so the object's alpha has to be applied here.
    const Uint8 a = ToByte(color.a * std::clamp(alpha, 0.0f, 1.0f));
    if (a == 0) return;
    const Vec2 from = toOutput.Apply(min), to = toOutput.Apply(max);
    // The transform may mirror an axis and swap the corners, so the rectangle is rebuilt from the
    // smaller coordinates.
    const SDL_FRect rect{std::min(from.x, to.x), std::min(from.y, to.y), std::abs(to.x - from.x),
                         std::abs(to.y - from.y)};
    // An opaque fill (backgrounds, cards) needs no blending, which on the
    // software renderer costs thirty times a plain fill.
    SDL_SetRenderDrawBlendMode(renderer, a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, ToByte(color.r), ToByte(color.g), ToByte(color.b), a);
    SDL_RenderFillRectF(renderer, &rect);
}

void DrawContext::DrawQuad(const std::shared_ptr<Texture>& texture, UvRect uv, Vec2 min, Vec2 max, Color tint) {
    const SDL_Color color{ToByte(tint.r), ToByte(tint.g), ToByte(tint.b), ToByte(tint.a)};
    // `alpha` is only tested here. DrawGeometry multiplies it in, and doing so here as well would
    // apply it twice.
    if (color.a == 0 || alpha <= 0) return;
    const SDL_Vertex corners[4] = {
        {{min.x, min.y}, color, {uv.u0, uv.v0}},
        {{max.x, min.y}, color, {uv.u1, uv.v0}},
        {{max.x, max.y}, color, {uv.u1, uv.v1}},
        {{min.x, max.y}, color, {uv.u0, uv.v1}},
    };
    static constexpr int quad[6] = {0, 1, 2, 0, 2, 3};
    DrawGeometry(texture, corners, quad);
}

// A turned rectangle clips to its bounding box. False means nothing inside would be visible and
// nothing was pushed, so the caller must not call PopClip for it: that would undo an outer clip.
bool DrawContext::PushClip(Vec2 min, Vec2 max) {
    const Vec2 corners[4] = {toOutput.Apply(min), toOutput.Apply({max.x, min.y}), toOutput.Apply(max),
                             toOutput.Apply({min.x, max.y})};
    float left = corners[0].x, right = left, top = corners[0].y, bottom = top;
    for (const Vec2& corner : corners) {
        left = std::min(left, corner.x), right = std::max(right, corner.x);
        top = std::min(top, corner.y), bottom = std::max(bottom, corner.y);
    }
    // Rounds outwards to keep partly covered pixels: 10.3 to 20.2 gives x 10 and width 11.
    const SDL_Rect wanted{static_cast<int>(std::floor(left)), static_cast<int>(std::floor(top)),
                          static_cast<int>(std::ceil(right) - std::floor(left)),
                          static_cast<int>(std::ceil(bottom) - std::floor(top))};
    SDL_Rect current{};
    SDL_RenderGetClipRect(renderer, &current);
    // With no clip set, the whole output is what the new one is cut against.
    if (!SDL_RenderIsClipEnabled(renderer)) SDL_GetRendererOutputSize(renderer, &current.w, &current.h);
    SDL_Rect clipped{};
    if (!SDL_IntersectRect(&wanted, &current, &clipped)) return false;
    // An empty rectangle stands for no clip at all, which PopClip recognises by its zero width.
    clips.push_back(SDL_RenderIsClipEnabled(renderer) ? current : SDL_Rect{});
    SDL_RenderSetClipRect(renderer, &clipped);
    return true;
}

void DrawContext::PopClip() {
    if (clips.empty()) return;
    const SDL_Rect previous = clips.back();
    clips.pop_back();
    SDL_RenderSetClipRect(renderer, previous.w > 0 ? &previous : nullptr);
}
