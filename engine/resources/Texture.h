#pragma once
#include <cstdint>
#include <string>
#include <vector>

// A picture in main memory: 8-bit RGBA, row after row, no padding. The
// renderer uploads it to the GPU on first draw and again whenever `version`
// changes, so code that rewrites the pixels bumps the version.
class Texture {
public:
    Texture() = default;
    Texture(int width, int height);

    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
    std::uint64_t version = 0;
    std::string name;

    // Alpha of the pixel at (x, y), 0 outside the picture.
    std::uint8_t AlphaAt(int x, int y) const;
};
