/*
 * Turns a posed skeleton into triangles for drawing. Each slot's attachment is looked up at a
 * fineness that suits its size on the target, then its vertices go through the bone and target
 * transforms into the current batch. Filled shapes may also get a soft band, made by pushing
 * vertices along mapped normals and fading their alpha. The bones' world transforms must be up to
 * date before Build runs.
 */
#include "engine/skeleton/SkeletonDrawList.h"

#include "engine/skeleton/ShapeMesh.h"

#include <algorithm>
#include <cmath>

namespace {
// Rounds to the nearest step after clamping, so 0.5 becomes 128 and 1.7 becomes 255.
std::uint8_t Channel(float value) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}
}  // namespace

void SkeletonDrawList::Build(const Skeleton& skeleton, const SkeletonTransform& toTarget, Color tint, float pixel) {
    static const std::shared_ptr<Texture> noTexture;
    // The batches of the last frame are filled again in place: their buffers
    // keep their room, so a figure drawn every frame allocates nothing.
    std::size_t used = 0;
    for (const Skeleton::Slot& slot : skeleton.slots) {
        if (!slot.attachment) continue;
        Color color = tint * slot.color * slot.attachment->color;
        // Judged after rounding: an alpha of 0.001 gives 0.255, which rounds to 0, so the slot is
        // skipped.
        if (Channel(color.a) == 0) continue;
        SkeletonTransform transform = toTarget * skeleton.bones[slot.data->bone].world;
        const float stretch = transform.Stretch();
        // The tolerance is turned into the shape's own units: at pixel 1 and stretch 3 it is 0.15
        // / 3 = 0.05. A stretch of 0 must not be divided by.
        const SkeletonAttachment* attachment =
            &slot.attachment->CutFor(stretch > 0 ? CurvePixels * pixel / stretch : 0);
        if (attachment->indices.empty()) continue;
        bool textured = attachment->type == SkeletonAttachment::Type::Sprite;
        if (textured && !attachment->sprite) continue;

        const std::shared_ptr<Texture>& texture = textured ? attachment->sprite->texture : noTexture;
        // Compares with the last batch alone, because joining an earlier one would change what
        // covers what: textures A, B, A need three batches.
        if (used == 0 || batches[used - 1].texture != texture) {
            if (used == batches.size()) batches.emplace_back();
            batches[used].texture = texture;
            batches[used].vertices.clear();
            batches[used].indices.clear();
            ++used;
        }
        Batch& batch = batches[used - 1];

        int first = static_cast<int>(batch.vertices.size());
        std::uint8_t r = Channel(color.r), g = Channel(color.g), b = Channel(color.b), a = Channel(color.a);
        // A flattened transform has no usable normals, so it gets no soft band.
        const bool feathered = !textured && attachment->feather.size() == attachment->vertices.size() &&
                               transform.a * transform.d != transform.b * transform.c;
        for (std::size_t i = 0; i < attachment->vertices.size(); ++i) {
            auto p = transform.Apply(attachment->vertices[i]);
            auto uv = textured ? attachment->uvs[i] : SkeletonTransform::Point{};
            std::uint8_t alpha = a;
            if (feathered) {
                // The edges' normals as drawn, so the band is a pixel wide
                // across every edge however the bones stretch the shape.
                const ShapeMesh::Feather& f = attachment->feather[i];
                if (f.side != 0) {
                    const auto mitre =
                        ShapeMesh::Feather::Mitre(transform.MapNormal(f.before), transform.MapNormal(f.after));
                    // Sides of 1 and -1 move half a pixel in opposite directions along the mitre.
                    p.x += mitre.x * f.side * 0.5f * pixel;
                    p.y += mitre.y * f.side * 0.5f * pixel;
                }
                alpha = static_cast<std::uint8_t>(std::lround(a * attachment->coverage[i]));
            }
            batch.vertices.push_back({p.x, p.y, r, g, b, alpha, uv.x, uv.y});
        }
        // Indices count from the shape's own first vertex, so after 4 earlier vertices index 0
        // becomes 4.
        for (int index : attachment->indices) batch.indices.push_back(first + index);
    }
    batches.resize(used);
}
