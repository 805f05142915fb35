#pragma once
#include <cstddef>
#include <cstdlib>

#include "engine/resources/Texture.h"

// Reading a screenshot (RGBA, origin top left) in the picture tests.
struct Rgb {
    int r, g, b;
};

inline Rgb PixelAt(const Texture& picture, int x, int y) {
    const auto* p = &picture.rgba[(static_cast<std::size_t>(y) * picture.width + x) * 4];
    return {p[0], p[1], p[2]};
}

// Whether a pixel is within `tolerance` of the colour 0xRRGGBB in every channel.
inline bool Near(Rgb actual, unsigned hex, int tolerance = 24) {
    return std::abs(actual.r - static_cast<int>((hex >> 16) & 0xFF)) <= tolerance &&
           std::abs(actual.g - static_cast<int>((hex >> 8) & 0xFF)) <= tolerance &&
           std::abs(actual.b - static_cast<int>(hex & 0xFF)) <= tolerance;
}
