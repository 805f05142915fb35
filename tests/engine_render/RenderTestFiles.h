/*
 * Builds single-colour textures in memory and moves pictures to and from disk for the render
 * tests. The pixels are tightly packed RGBA, four bytes each, which both the fill loop and the
 * JPEG writer rely on.
 */
#pragma once
#include <SDL_image.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/render/ImageWriter.h"
#include "engine/render/SdlSurface.h"
#include "engine/resources/Resources.h"
#include "tests/support/TempResources.h"
#include "engine/resources/Texture.h"

inline Texture SolidTexture(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                            std::uint8_t a = 255) {
    Texture texture(width, height);
    for (std::size_t i = 0; i < texture.rgba.size(); i += 4) {
        texture.rgba[i] = r;
        texture.rgba[i + 1] = g;
        texture.rgba[i + 2] = b;
        texture.rgba[i + 3] = a;
    }
    return texture;
}

inline std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void SaveJpeg(const Texture& texture, const std::filesystem::path& file) {
    /* SDL does not copy the pixels here, so the texture must outlive the surface. The cast is
       needed because SDL takes a mutable pointer. A row is width * 4 bytes with no padding, so 20
       pixels give a pitch of 80. */
    SdlSurface surface(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(texture.rgba.data()), texture.width,
                                                          texture.height, 32, texture.width * 4,
                                                          SDL_PIXELFORMAT_RGBA32));
    IMG_SaveJPG(surface.get(), file.string().c_str(), 95);
}
