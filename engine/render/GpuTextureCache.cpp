#include "engine/render/GpuTextureCache.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace {
// Bytes B, G, R, A (Texture::Order::Bgra): ARGB8888 on little-endian
// machines, which both the software and the GPU back ends blit fastest.
constexpr Uint32 gpuFormat = SDL_PIXELFORMAT_BGRA32;

// RGBA to the GPU's byte order and back again: the same swap, done in
// place, so an upload needs no second copy of the picture.
void SwapRedAndBlue(std::vector<std::uint8_t>& pixels) {
    for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) std::swap(pixels[i], pixels[i + 2]);
}
}  // namespace

GpuTextureCache::~GpuTextureCache() {
    for (auto& [texture, entry] : entries)
        if (entry.gpu) SDL_DestroyTexture(entry.gpu);
}

SDL_Texture* GpuTextureCache::Get(const std::shared_ptr<Texture>& texture) {
    if (!texture) return nullptr;
    Entry& entry = entries[texture.get()];
    entry.lastDrawn = frameTime;
    // An expired source means another texture now lives at the same address.
    // A failed upload is kept as a null copy, so it is tried (and logged)
    // again only when the texture changes.
    if (!entry.source.expired() && entry.version == texture->version) return entry.gpu;
    entry.source = texture;
    entry.version = texture->version;
    if (!Upload(*texture, entry) && entry.gpu) {
        SDL_DestroyTexture(entry.gpu);
        entry.gpu = nullptr;
    }
    return entry.gpu;
}

bool GpuTextureCache::Upload(Texture& texture, Entry& entry) {
    const std::string name = texture.name.empty() ? std::string("(unnamed)") : texture.name;
    if (texture.IsDeferred()) ReleaseUndrawn(StaleSeconds, &entry);
    if (texture.width <= 0 || texture.height <= 0 || !texture.EnsurePixels() ||
        texture.rgba.size() != static_cast<std::size_t>(texture.width) * texture.height * 4) {
        Log::Error("Texture not uploaded: " + name + ": empty or malformed");
        return false;
    }
    if (entry.gpu && (entry.width != texture.width || entry.height != texture.height)) {
        SDL_DestroyTexture(entry.gpu);
        entry.gpu = nullptr;
    }
    if (!entry.gpu) {
        entry.gpu = SDL_CreateTexture(renderer, gpuFormat, SDL_TEXTUREACCESS_STATIC, texture.width, texture.height);
        if (!entry.gpu) {
            Log::Error("Texture not uploaded: " + name + ": " + SDL_GetError());
            return false;
        }
        SDL_SetTextureBlendMode(entry.gpu, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(entry.gpu, SDL_ScaleModeLinear);
        entry.width = texture.width;
        entry.height = texture.height;
    }
    const bool swapped = texture.order == Texture::Order::Rgba;
    if (swapped) SwapRedAndBlue(texture.rgba);
    const bool updated = SDL_UpdateTexture(entry.gpu, nullptr, texture.rgba.data(), texture.width * 4) == 0;
    // The renderer has its own copy now; a picture from a file is decoded
    // again if ever needed, pixels made in memory are put back as they were.
    if (!texture.ReleasePixels() && swapped) SwapRedAndBlue(texture.rgba);
    if (!updated) Log::Error("Texture not uploaded: " + name + ": " + SDL_GetError());
    return updated;
}

void GpuTextureCache::Sweep() {
    for (auto it = entries.begin(); it != entries.end();) {
        if (it->second.source.expired()) {
            if (it->second.gpu) SDL_DestroyTexture(it->second.gpu);
            it = entries.erase(it);
        } else {
            ++it;
        }
    }
    ReleaseUndrawn(IdleSeconds, nullptr);
}

void GpuTextureCache::ReleaseUndrawn(double seconds, const Entry* keep) {
    for (auto it = entries.begin(); it != entries.end();) {
        const Entry& entry = it->second;
        // A failed upload stays (as its null copy) while its texture lives, so it is not logged again.
        if (&entry != keep && entry.gpu && frameTime - entry.lastDrawn > seconds) {
            SDL_DestroyTexture(entry.gpu);
            it = entries.erase(it);
        } else {
            ++it;
        }
    }
}
