#include "engine/render/SdlDrawContext.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/core/Canvas.h"

static_assert(sizeof(DrawVertex) == sizeof(SDL_Vertex));
static_assert(offsetof(DrawVertex, r) == offsetof(SDL_Vertex, color));
static_assert(offsetof(DrawVertex, uv) == offsetof(SDL_Vertex, tex_coord));

namespace {
Uint8 ToByte(float value) { return static_cast<Uint8>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255)); }
}  // namespace

SdlDrawContext::SdlDrawContext(SDL_Renderer* renderer, GpuTextureCache& textures, TextTextureCache& texts,
                               const Affine& screenToOutput, float outputScale)
    : renderer(renderer),
      textures(textures),
      texts(texts),
      canvasToOutput(screenToOutput * canvasToScreen),
      outputScale(outputScale),
      toOutput(canvasToOutput) {}

void SdlDrawContext::Placed() { toOutput = canvasToOutput * World(); }

void SdlDrawContext::DrawGeometry(const std::shared_ptr<Texture>& texture, std::span<const DrawVertex> vertices,
                                  std::span<const int> indices) {
    SDL_Texture* gpu = nullptr;
    if (texture && !(gpu = textures.Get(texture))) return;
    const SDL_Vertex* first = reinterpret_cast<const SDL_Vertex*>(vertices.data());
    transformed.assign(first, first + vertices.size());
    const float alpha = std::clamp(Alpha(), 0.0f, 1.0f);
    for (SDL_Vertex& vertex : transformed) {
        const Vec2 at = toOutput.Apply({vertex.position.x, vertex.position.y});
        vertex.position = {at.x, at.y};
        vertex.color.a = static_cast<Uint8>(std::lround(vertex.color.a * alpha));
    }
    if (!gpu) SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);  // a fill may have turned it off
    SDL_RenderGeometry(renderer, gpu, transformed.data(), static_cast<int>(transformed.size()),
                       indices.empty() ? nullptr : indices.data(), static_cast<int>(indices.size()));
}

void SdlDrawContext::FillRect(Vec2 min, Vec2 max, Color color) {
    const Uint8 a = ToByte(color.a * std::clamp(Alpha(), 0.0f, 1.0f));
    if (a == 0) return;
    if (toOutput.b != 0 || toOutput.c != 0) {  // turned: only triangles can fill it
        const Uint8 r = ToByte(color.r), g = ToByte(color.g), b = ToByte(color.b), opaque = ToByte(color.a);
        const DrawVertex corners[4] = {{min, r, g, b, opaque, {}},
                                       {{max.x, min.y}, r, g, b, opaque, {}},
                                       {max, r, g, b, opaque, {}},
                                       {{min.x, max.y}, r, g, b, opaque, {}}};
        static constexpr int quad[6] = {0, 1, 2, 0, 2, 3};
        DrawGeometry(nullptr, corners, quad);
        return;
    }
    const Vec2 from = toOutput.Apply(min), to = toOutput.Apply(max);
    const SDL_FRect rect{std::min(from.x, to.x), std::min(from.y, to.y), std::abs(to.x - from.x),
                         std::abs(to.y - from.y)};
    // An opaque fill (backgrounds, cards) needs no blending, which on the
    // software renderer costs thirty times a plain fill.
    SDL_SetRenderDrawBlendMode(renderer, a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, ToByte(color.r), ToByte(color.g), ToByte(color.b), a);
    SDL_RenderFillRectF(renderer, &rect);
}

void SdlDrawContext::DrawText(const Text& label, Vec2 min, Vec2 max, Color color) {
    if (auto texture = texts.Get(label, outputScale)) DrawTexture(texture, min, max, color);
}

bool SdlDrawContext::PushClip(Vec2 min, Vec2 max) {
    const Vec2 corners[4] = {toOutput.Apply(min), toOutput.Apply({max.x, min.y}), toOutput.Apply(max),
                             toOutput.Apply({min.x, max.y})};
    float left = corners[0].x, right = left, top = corners[0].y, bottom = top;
    for (const Vec2& corner : corners) {
        left = std::min(left, corner.x), right = std::max(right, corner.x);
        top = std::min(top, corner.y), bottom = std::max(bottom, corner.y);
    }
    const SDL_Rect wanted{static_cast<int>(std::floor(left)), static_cast<int>(std::floor(top)),
                          static_cast<int>(std::ceil(right) - std::floor(left)),
                          static_cast<int>(std::ceil(bottom) - std::floor(top))};
    SDL_Rect current{};
    SDL_RenderGetClipRect(renderer, &current);
    if (!SDL_RenderIsClipEnabled(renderer)) SDL_GetRendererOutputSize(renderer, &current.w, &current.h);
    SDL_Rect clipped{};
    if (!SDL_IntersectRect(&wanted, &current, &clipped)) return false;
    clips.push_back(SDL_RenderIsClipEnabled(renderer) ? current : SDL_Rect{});
    SDL_RenderSetClipRect(renderer, &clipped);
    return true;
}

void SdlDrawContext::PopClip() {
    if (clips.empty()) return;
    const SDL_Rect previous = clips.back();
    clips.pop_back();
    SDL_RenderSetClipRect(renderer, previous.w > 0 ? &previous : nullptr);
}
