#include "engine/resources/Texture.h"

#include <cstddef>

Texture::Texture(int width, int height)
    : width(width), height(height), rgba(static_cast<std::size_t>(width) * height * 4, 0) {}

std::uint8_t Texture::AlphaAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    return rgba[(static_cast<std::size_t>(y) * width + x) * 4 + 3];
}
