/*
 * Manages a picture's pixels and the smaller alpha copy used for hit tests, loading either on
 * demand. A loader that stays set means the pixels can be dropped and read again; clearing it ends
 * all further attempts. Data read ahead elsewhere enters through the Adopt methods, which check
 * that it is still wanted and of the right size.
 */
#include "engine/resources/Texture.h"

#include <cstddef>
#include <utility>

// Starts fully transparent and without a loader, so ReleasePixels will refuse to drop these
// pixels.
Texture::Texture(int width, int height)
    : width(width), height(height), rgba(static_cast<std::size_t>(width) * height * 4, 0) {}

std::shared_ptr<Texture> Texture::Deferred(int width, int height, std::string name, PixelLoader loader) {
    auto texture = std::make_shared<Texture>();
    texture->width = width;
    texture->height = height;
    texture->name = std::move(name);
    texture->loader = std::move(loader);
    return texture;
}

bool Texture::EnsurePixels() {
    const std::size_t size = static_cast<std::size_t>(width) * height * 4;
    if (rgba.size() == size && size > 0) return true;
    if (!loader) return false;
    std::vector<std::uint8_t> loaded;
    if (!loader(loaded) || loaded.size() != size) {
        // Stops later retries and, while no alpha copy is held, makes PixelsLost true.
        loader = nullptr;
        return false;
    }
    rgba = std::move(loaded);
    return true;
}

bool Texture::ReleasePixels() {
    if (!loader) return false;
    rgba.clear();
    // clear alone keeps the capacity; this asks for the memory back.
    rgba.shrink_to_fit();
    return true;
}

bool Texture::AdoptPixels(std::vector<std::uint8_t>&& pixels) {
    // The texture may have loaded its own pixels meanwhile; then it is no longer deferred and the
    // late ones are refused.
    if (!IsDeferred() || pixels.size() != static_cast<std::size_t>(width) * height * 4) return false;
    rgba = std::move(pixels);
    return true;
}

bool Texture::AdoptAlpha(std::vector<std::uint8_t>&& read) {
    if (!alpha.empty() || !alphaLoader || read.size() != static_cast<std::size_t>(width) * height) return false;
    alpha = std::move(read);
    alphaLoader = nullptr;
    return true;
}

std::uint8_t Texture::AlphaAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height || rgba.size() != static_cast<std::size_t>(width) * height * 4)
        return 0;
    // At width 10, pixel (3, 2) is number 23, so its alpha is byte 23 * 4 + 3 = 95.
    return rgba[(static_cast<std::size_t>(y) * width + x) * 4 + 3];
}

std::uint8_t Texture::HitAlphaAt(int x, int y) {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    const std::size_t pixels = static_cast<std::size_t>(width) * height;
    // Pixels in memory take precedence over the alpha copy, so a hit test sees them as they are
    // now.
    if (rgba.size() == pixels * 4) return AlphaAt(x, y);
    if (alpha.size() != pixels && alphaLoader) {
        std::vector<std::uint8_t> loaded;
        if (alphaLoader(loaded) && loaded.size() == pixels) alpha = std::move(loaded);
        alphaLoader = nullptr;  // read once; a failure falls back to the pixels
    }
    if (alpha.size() != pixels) {
        if (!EnsurePixels()) return 0;
        alpha.resize(pixels);
        for (std::size_t i = 0; i < pixels; ++i) alpha[i] = rgba[i * 4 + 3];
        // The pixels were not in memory on entry and were decoded only for their alpha, so they
        // are dropped again.
        ReleasePixels();
    }
    return alpha[static_cast<std::size_t>(y) * width + x];
}
