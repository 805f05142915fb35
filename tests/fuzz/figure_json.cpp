// Figure files: load, play every animation on two tracks, build the draw
// list and fill its shapes as the software canvas does.
#include <SDL.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/TriangleFiller.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/SkeletonDrawList.h"
#include "engine/skeleton/SkeletonJson.h"

// Reads the input as a figure, poses one skeleton through its animations while rebuilding one draw
// list, checks that list's indices, then builds it again at a smaller scale and rasterises the
// batches that have no texture.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Log::SetEcho(false);
    Log::Clear();
    auto figure = SkeletonJson::Read(std::string(reinterpret_cast<const char*>(data), size), "Figures/Fuzz", nullptr);
    if (!figure) return 0;

    Skeleton skeleton(figure);
    AnimationState state(figure);
    SkeletonDrawList drawList;
    const auto toCanvas = SkeletonTransform::FromLocal(960, 540, 0, 1, -1);
    // Each animation loops on track 0 while the next, wrapping round, plays unlooped on track 1:
    // three give 0+1, 1+2, 2+0, and a lone one pairs with itself.
    for (std::size_t i = 0; i < figure->animations.size() && i < 8; ++i) {
        state.SetAnimation(0, figure->animations[i].name, true);
        state.SetAnimation(1, figure->animations[(i + 1) % figure->animations.size()].name, false);
        for (float step : {0.0f, 0.016f, 0.25f, 1.0f, 7.5f}) {
            state.Update(step);
            state.Apply(skeleton);
            skeleton.UpdateWorldTransform();
            drawList.Build(skeleton, toCanvas);
        }
    }
    // The loop above did not run, so the unanimated pose is built here to give the index check
    // something to read.
    if (figure->animations.empty()) {
        skeleton.UpdateWorldTransform();
        drawList.Build(skeleton, toCanvas);
    }
    for (const auto& batch : drawList.batches)
        for (int index : batch.indices)
            if (index < 0 || static_cast<std::size_t>(index) >= batch.vertices.size()) std::abort();

    static SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, 480, 270, 32, SDL_PIXELFORMAT_ARGB8888);
    static SDL_Renderer* renderer = canvas ? SDL_CreateSoftwareRenderer(canvas) : nullptr;
    if (!renderer) std::abort();
    static TriangleFiller fills(renderer);
    drawList.Build(skeleton, SkeletonTransform::FromLocal(240, 200, 0, 0.5f, -0.5f), {}, 2);
    // The cast holds only while the batch vertices share SDL_Vertex's memory layout.
    for (const auto& batch : drawList.batches)
        if (!batch.texture)
            fills.Draw({reinterpret_cast<const SDL_Vertex*>(batch.vertices.data()), batch.vertices.size()},
                       batch.indices, SDL_BLENDMODE_BLEND, {0, 0, canvas->w, canvas->h});
    // SDL may queue geometry; flushing makes the software renderer rasterise it during this input,
    // not a later one.
    SDL_RenderFlush(renderer);
    return 0;
}
