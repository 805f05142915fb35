#pragma once
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/resources/Texture.h"

// GPU copies of engine textures for one SDL renderer. A texture is uploaded
// on first use and again when its `version` changes; the copy is dropped
// once the engine texture is gone, or once it has not been drawn for
// `IdleSeconds` of the engine clock (swept once per frame): the driver holds
// only what is on screen lately, and a picture from a file is decoded again
// when it comes back. A picture decoded for the screen first makes room:
// copies not drawn for `StaleSeconds` go before it arrives, so the screen
// left behind (the lobby, a finished mission) and the new one are never
// held at once.
class GpuTextureCache {
public:
    // Longer than any pause between two looks at the same screen (a
    // cross-fade, a popup), short enough that a mission's pictures leave
    // with it.
    static constexpr double IdleSeconds = 5;
    // Far longer than a frame, so nothing drawn on the current screen goes.
    static constexpr double StaleSeconds = 0.5;

    explicit GpuTextureCache(SDL_Renderer* renderer) : renderer(renderer) {}
    ~GpuTextureCache();
    GpuTextureCache(const GpuTextureCache&) = delete;
    GpuTextureCache& operator=(const GpuTextureCache&) = delete;

    // The engine time of the frame being drawn, which Get stamps its copies with.
    void BeginFrame(double now) { frameTime = now; }
    // Null, with an error line in the log, when the texture is empty or
    // cannot be uploaded.
    SDL_Texture* Get(const std::shared_ptr<Texture>& texture);
    // Frees the copies of textures that no longer exist or were not drawn lately.
    void Sweep();
    std::size_t Size() const { return entries.size(); }

private:
    struct Entry {
        std::weak_ptr<Texture> source;
        std::uint64_t version = 0;
        int width = 0, height = 0;
        SDL_Texture* gpu = nullptr;
        double lastDrawn = 0;
    };

    SDL_Renderer* renderer;
    std::unordered_map<const Texture*, Entry> entries;
    double frameTime = 0;

    bool Upload(Texture& texture, Entry& entry);
    // Frees the copies not drawn within `seconds` before this frame, but `keep`.
    void ReleaseUndrawn(double seconds, const Entry* keep);
};
