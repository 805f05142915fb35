// Catalogue thumbnails: downloaded bytes go through the picture decoder and,
// when they decode, onto the screen. Whatever the decoder accepts must upload
// and draw scaled into a catalogue entry's picture slot.
#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <span>

#include "engine/core/Log.h"
#include "engine/render/GpuTextureCache.h"
#include "engine/render/ImageDecoder.h"

namespace {
// A catalogue entry's picture, drawn into a canvas of its own size.
constexpr int slotSide = 256;

struct Screen {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, slotSide, slotSide, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Screen screen;
    if (!screen.renderer) std::abort();
    Log::SetEcho(false);
    Log::Clear();
    auto texture = ImageDecoder::DecodeBytes(std::span<const std::uint8_t>(data, size), "thumbnail.png");
    if (!texture) return 0;
    GpuTextureCache textures(screen.renderer);
    SDL_Texture* uploaded = textures.Get(texture);
    if (!uploaded) std::abort();
    const SDL_Rect slot{8, 8, slotSide - 16, slotSide - 16};
    if (SDL_RenderClear(screen.renderer) != 0 || SDL_RenderCopy(screen.renderer, uploaded, nullptr, &slot) != 0)
        std::abort();
    return 0;
}
