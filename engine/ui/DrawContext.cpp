/*
 * Turns sprites and textures into two-triangle quads for DrawGeometry. Sprite regions in pixels
 * become texture coordinates, while a whole texture uses the default 0 to 1 range.
 */
#include "engine/ui/DrawContext.h"

#include <algorithm>
#include <cmath>

namespace {
// Clamped before the cast so that values outside 0 to 1 cannot wrap: 1.2 gives 255, and 0.5 gives
// 128.
std::uint8_t ToByte(float value) { return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255)); }
}  // namespace

void DrawContext::DrawSprite(const Sprite& sprite, Vec2 min, Vec2 max, Color tint) {
    const Texture* sheet = sprite.texture.get();
    // Also keeps the divisions below from dividing by zero. On a 128 by 64 sheet, a 32 by 32
    // region at (64, 0) spans u 0.5 to 0.75 and v 0 to 0.5.
    if (!sheet || sheet->width <= 0 || sheet->height <= 0) return;
    const float width = static_cast<float>(sheet->width), height = static_cast<float>(sheet->height);
    const Sprite::Region& region = sprite.region;
    DrawQuad(
        sprite.texture,
        {region.x / width, region.y / height, (region.x + region.width) / width, (region.y + region.height) / height},
        min, max, tint);
}

void DrawContext::DrawTexture(const std::shared_ptr<Texture>& texture, Vec2 min, Vec2 max, Color tint) {
    if (texture) DrawQuad(texture, {}, min, max, tint);
}

void DrawContext::DrawQuad(const std::shared_ptr<Texture>& texture, UvRect uv, Vec2 min, Vec2 max, Color tint) {
    const std::uint8_t r = ToByte(tint.r), g = ToByte(tint.g), b = ToByte(tint.b), a = ToByte(tint.a);
    if (a == 0 || alpha <= 0) return;
    // Local y is up and a picture's v runs down it: its top row goes to max.y.
    const DrawVertex corners[4] = {
        {{min.x, max.y}, r, g, b, a, {uv.u0, uv.v0}},
        {{max.x, max.y}, r, g, b, a, {uv.u1, uv.v0}},
        {{max.x, min.y}, r, g, b, a, {uv.u1, uv.v1}},
        {{min.x, min.y}, r, g, b, a, {uv.u0, uv.v1}},
    };
    // Both triangles share the diagonal from corner 0 to corner 2.
    static constexpr int quad[6] = {0, 1, 2, 0, 2, 3};
    DrawGeometry(texture, corners, quad);
}
