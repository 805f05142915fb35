/*
 * Maps sprite coordinates to texture pixels; an alpha query may make the texture read its file.
 */
#include "engine/resources/Sprite.h"

#include <cmath>

std::shared_ptr<Sprite> Sprite::WholeTexture(std::shared_ptr<Texture> texture, std::string name) {
    auto sprite = std::make_shared<Sprite>();
    sprite->name = std::move(name);
    // Reads the size before the move below empties `texture`, which must not be null.
    sprite->region = {0, 0, texture->width, texture->height};
    sprite->texture = std::move(texture);
    return sprite;
}

float Sprite::AlphaAt(float u, float v) const {
    if (!texture || u < 0 || v < 0 || u > 1 || v > 1) return 0;
    // With width 5, u = 0.5 gives floor(2.5) = 2 and u = 1 gives 4, the last column.
    int x = region.x + static_cast<int>(std::floor(u * (region.width - 1) + 0.5f));
    int y = region.y + static_cast<int>(std::floor(v * (region.height - 1) + 0.5f));
    return texture->HitAlphaAt(x, y) / 255.0f;
}
