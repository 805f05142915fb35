#pragma once
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/resources/Texture.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonTransform.h"
#include "engine/skeleton/SkeletonVertex.h"

// What a posed skeleton draws, in slot order: triangles grouped into batches
// that share a texture (null for the filled shapes), ready for
// SDL_RenderGeometry, one call per batch.
class SkeletonDrawList {
public:
    struct Batch {
        std::shared_ptr<Texture> texture;
        std::vector<SkeletonVertex> vertices;
        std::vector<int> indices;
    };

    std::vector<Batch> batches;

    // How close to the true outline curves are drawn, in screen pixels.
    static constexpr float CurvePixels = 0.15f;

    // Replaces the batches with `skeleton`'s attachments (world transforms
    // already updated), each vertex mapped by `toTarget` (skeleton space to
    // the drawing surface) and its colour multiplied by `tint`. Invisible
    // slots and sprites without a picture add nothing. Shapes get soft edges
    // `pixel` target units wide: the size of one screen pixel on the target;
    // their curves are cut for that size (SkeletonAttachment::CutFor).
    void Build(const Skeleton& skeleton, const SkeletonTransform& toTarget, Color tint = {}, float pixel = 1);
};
