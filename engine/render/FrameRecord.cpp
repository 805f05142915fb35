/*
 * Holds a frame's drawing steps with their vertices and indices in shared arrays, and replays them
 * on an SDL renderer. Each step finds its geometry by offset and count, so CopyStep can move a
 * step between records and Draw can pass over steps outside an area without changing the order of
 * the rest.
 */
#include "engine/render/FrameRecord.h"

#include "engine/render/TriangleFiller.h"

void FrameRecord::Clear() {
    steps.clear();
    vertices.clear();
    indices.clear();
}

void FrameRecord::CopyStep(const FrameRecord& from, const Step& step) {
    Step copy = step;
    // Indices count from the step's own first vertex, so they are copied unchanged and only the
    // two offsets move: after 8 vertices, a step that began at 20 begins at 8.
    copy.firstVertex = static_cast<int>(vertices.size());
    copy.firstIndex = static_cast<int>(indices.size());
    vertices.insert(vertices.end(), from.vertices.begin() + step.firstVertex,
                    from.vertices.begin() + step.firstVertex + step.vertexCount);
    indices.insert(indices.end(), from.indices.begin() + step.firstIndex,
                   from.indices.begin() + step.firstIndex + step.indexCount);
    steps.push_back(copy);
}

void FrameRecord::Draw(SDL_Renderer* renderer, const SDL_Rect* area, TriangleFiller* fills) const {
    // A negative size matches no real clip, so the first step drawn sets its own.
    SDL_Rect current{0, 0, -1, -1};
    for (const Step& step : steps) {
        SDL_Rect clip = step.clip, touched{};
        if (area && (!SDL_IntersectRect(&step.bounds, area, &touched) || !SDL_IntersectRect(&step.clip, area, &clip)))
            continue;
        if (!SDL_RectEquals(&clip, &current)) {
            SDL_RenderSetClipRect(renderer, &clip);
            current = clip;
        }
        if (step.kind == Step::Kind::Fill) {
            SDL_SetRenderDrawBlendMode(renderer, step.blend);
            SDL_SetRenderDrawColor(renderer, step.color.r, step.color.g, step.color.b, step.color.a);
            SDL_RenderFillRectF(renderer, &step.rect);
            continue;
        }
        // When the filler returns false, the renderer draws the triangles instead.
        if (!step.texture && fills &&
            fills->Draw({vertices.data() + step.firstVertex, static_cast<std::size_t>(step.vertexCount)},
                        {indices.data() + step.firstIndex, static_cast<std::size_t>(step.indexCount)}, step.blend,
                        clip))
            continue;
        if (step.texture)
            SDL_SetTextureBlendMode(step.texture, step.blend);
        else
            SDL_SetRenderDrawBlendMode(renderer, step.blend);
        SDL_RenderGeometry(renderer, step.texture, vertices.data() + step.firstVertex, step.vertexCount,
                           step.indexCount ? indices.data() + step.firstIndex : nullptr, step.indexCount);
    }
    SDL_RenderSetClipRect(renderer, nullptr);
}
