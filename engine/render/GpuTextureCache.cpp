#include "engine/render/GpuTextureCache.h"

#include <cstddef>
#include <string>

#include "engine/core/Log.h"

namespace {
// ARGB8888 is what both the software and the GPU back ends blit fastest.
constexpr Uint32 gpuFormat = SDL_PIXELFORMAT_ARGB8888;
}  // namespace

GpuTextureCache::~GpuTextureCache() {
    for (auto& [texture, entry] : entries)
        if (entry.gpu) SDL_DestroyTexture(entry.gpu);
}

SDL_Texture* GpuTextureCache::Get(const std::shared_ptr<Texture>& texture) {
    if (!texture) return nullptr;
    Entry& entry = entries[texture.get()];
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
    const int pitch = texture.width * 4;
    scratch.resize(texture.rgba.size());
    if (SDL_ConvertPixels(texture.width, texture.height, SDL_PIXELFORMAT_RGBA32, texture.rgba.data(), pitch, gpuFormat,
                          scratch.data(), pitch) != 0 ||
        SDL_UpdateTexture(entry.gpu, nullptr, scratch.data(), pitch) != 0) {
        Log::Error("Texture not uploaded: " + name + ": " + SDL_GetError());
        return false;
    }
    // The renderer has its own copy now; a picture from a file can be decoded again if ever needed.
    texture.ReleasePixels();
    return true;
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
}
