#pragma once
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/resources/Texture.h"

// GPU copies of engine textures for one SDL renderer. A texture is uploaded
// on first use and again when its `version` changes; the copy is dropped
// once the engine texture is gone (swept once per frame).
class GpuTextureCache {
public:
    explicit GpuTextureCache(SDL_Renderer* renderer) : renderer(renderer) {}
    ~GpuTextureCache();
    GpuTextureCache(const GpuTextureCache&) = delete;
    GpuTextureCache& operator=(const GpuTextureCache&) = delete;

    // Null, with an error line in the log, when the texture is empty or
    // cannot be uploaded.
    SDL_Texture* Get(const std::shared_ptr<Texture>& texture);
    // Frees the copies of textures that no longer exist.
    void Sweep();
    std::size_t Size() const { return entries.size(); }

private:
    struct Entry {
        std::weak_ptr<Texture> source;
        std::uint64_t version = 0;
        int width = 0, height = 0;
        SDL_Texture* gpu = nullptr;
    };

    SDL_Renderer* renderer;
    std::unordered_map<const Texture*, Entry> entries;
    std::vector<std::uint8_t> scratch;  // pixels converted to the GPU layout

    bool Upload(Texture& texture, Entry& entry);
};
