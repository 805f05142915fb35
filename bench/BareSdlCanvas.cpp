/*
 * Replays a recorded draw list into an off-screen surface through a software renderer. Upload
 * turns engine pictures into this renderer's textures, which the list's steps then carry into
 * Draw. The copies live as long as the canvas or until their picture changes, so a list must be
 * replayed on the canvas that uploaded its textures.
 */
#include "bench/BareSdlCanvas.h"

#include <vector>

BareSdlCanvas::BareSdlCanvas() {
    surface = SDL_CreateRGBSurfaceWithFormat(0, 1920, 1080, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface) renderer = SDL_CreateSoftwareRenderer(surface);
    if (renderer) fills = std::make_unique<TriangleFiller>(renderer);
}

// Textures and the filler go before the renderer they belong to, and the surface goes last because
// the renderer draws into it.
BareSdlCanvas::~BareSdlCanvas() {
    for (auto& [source, copy] : copies)
        if (copy.gpu) SDL_DestroyTexture(copy.gpu);
    fills.reset();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
}

SDL_Texture* BareSdlCanvas::Upload(const std::shared_ptr<Texture>& texture) {
    if (!texture || !texture->EnsurePixels()) return nullptr;
    // The key is a bare address, which a new picture may reuse after the old one dies; the expired
    // weak pointer tells the two apart even when their versions match.
    Copy& copy = copies[texture.get()];
    if (!copy.source.expired() && copy.version == texture->version) return copy.gpu;
    if (copy.gpu) SDL_DestroyTexture(copy.gpu);
    copy.source = texture;
    copy.version = texture->version;
    copy.gpu = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, texture->width,
                                 texture->height);
    if (!copy.gpu) return nullptr;
    std::vector<std::uint8_t> converted(texture->rgba.size());
    SDL_ConvertPixels(texture->width, texture->height, SDL_PIXELFORMAT_RGBA32, texture->rgba.data(), texture->width * 4,
                      SDL_PIXELFORMAT_ARGB8888, converted.data(), texture->width * 4);
    SDL_UpdateTexture(copy.gpu, nullptr, converted.data(), texture->width * 4);
    SDL_SetTextureBlendMode(copy.gpu, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(copy.gpu, SDL_ScaleModeLinear);
    return copy.gpu;
}

// Needs Ready() to be true, as the surface and the filler are used unchecked.
void BareSdlCanvas::Draw(const DrawList& list) {
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    // Follows the renderer's clip through the list, because the filler is handed its bounds
    // explicitly.
    SDL_Rect clip{0, 0, surface->w, surface->h};
    for (const DrawList::Step& step : list.steps) {
        switch (step.kind) {
            case DrawList::Step::Kind::Geometry:
                // Shapes as the engine's software canvas fills them.
                if (!step.texture &&
                    fills->Draw({list.vertices.data() + step.firstVertex, static_cast<std::size_t>(step.vertexCount)},
                                {list.indices.data() + step.firstIndex, static_cast<std::size_t>(step.indexCount)},
                                SDL_BLENDMODE_BLEND, clip))
                    break;
                // Untextured geometry takes the renderer's blend mode, which an opaque fill may
                // have left at NONE; textured geometry uses the mode set in Upload.
                if (!step.texture) SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
                SDL_RenderGeometry(renderer, step.texture, &list.vertices[step.firstVertex], step.vertexCount,
                                   &list.indices[step.firstIndex], step.indexCount);
                break;
            case DrawList::Step::Kind::Fill:
                SDL_SetRenderDrawBlendMode(renderer, step.color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
                SDL_SetRenderDrawColor(renderer, step.color.r, step.color.g, step.color.b, step.color.a);
                SDL_RenderFillRectF(renderer, &step.rect);
                break;
            case DrawList::Step::Kind::Clip:
                SDL_RenderSetClipRect(renderer, step.clip.w > 0 ? &step.clip : nullptr);
                clip = step.clip.w > 0 ? step.clip : SDL_Rect{0, 0, surface->w, surface->h};
                break;
        }
    }
    // SDL may batch draw calls, and nothing is presented here, so the flush makes the drawing
    // happen within this call.
    SDL_RenderFlush(renderer);
}
