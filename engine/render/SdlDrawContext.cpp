/*
 * Turns drawing calls in local units into steps of a frame record in output pixels; nothing
 * reaches the renderer here. Placed rebuilds toOutput from the current world matrix, and the calls
 * after it map their corners through that matrix. Each step takes its owner from the last
 * BeginGraphic and its clip from the top of the clip stack, then gets its bounds and is appended,
 * so the record keeps the order of the calls.
 */
#include "engine/render/SdlDrawContext.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/core/Canvas.h"

// DrawGeometry reads DrawVertex arrays through an SDL_Vertex pointer, so the size and these
// offsets have to agree; a change that shifts them stops the build here.
static_assert(sizeof(DrawVertex) == sizeof(SDL_Vertex));
static_assert(offsetof(DrawVertex, r) == offsetof(SDL_Vertex, color));
static_assert(offsetof(DrawVertex, uv) == offsetof(SDL_Vertex, tex_coord));

namespace {
// Clamping comes first so that a value outside 0 to 1 cannot wrap round the byte: 1.2 gives 255,
// and 0.5 gives 127.5, which rounds to 128.
Uint8 ToByte(float value) { return static_cast<Uint8>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255)); }
}  // namespace

// toOutput copies canvasToOutput, so canvasToOutput must stay declared before it. The record and
// both caches are held by reference and must outlive the context.
SdlDrawContext::SdlDrawContext(FrameRecord& record, GpuTextureCache& textures, TextTextureCache& texts,
                               const Affine& screenToOutput, float outputScale, SDL_Rect area)
    : record(record),
      textures(textures),
      texts(texts),
      canvasToOutput(screenToOutput * canvasToScreen),
      outputScale(outputScale),
      toOutput(canvasToOutput),
      clips{area} {}

void SdlDrawContext::Placed() { toOutput = canvasToOutput * World(); }

FrameRecord::Step SdlDrawContext::NewStep(FrameRecord::Step::Kind kind) const {
    FrameRecord::Step step;
    step.kind = kind;
    step.owner = owner;
    step.clip = clips.back();
    return step;
}

// Corners from 10.2 to 20.5 give a left of 9 and a width of 21 - 10 + 2 = 13, which is pixels 9 to
// 21.
void SdlDrawContext::Bound(FrameRecord::Step& step, float left, float top, float right, float bottom) {
    // A pixel beyond the corners on every side: filtering and the soft
    // edges reach no further.
    const SDL_Rect corners{static_cast<int>(std::floor(left)) - 1, static_cast<int>(std::floor(top)) - 1,
                           static_cast<int>(std::ceil(right) - std::floor(left)) + 2,
                           static_cast<int>(std::ceil(bottom) - std::floor(top)) + 2};
    if (!SDL_IntersectRect(&corners, &step.clip, &step.bounds)) step.bounds = {};
}

void SdlDrawContext::DrawGeometry(const std::shared_ptr<Texture>& texture, std::span<const DrawVertex> vertices,
                                  std::span<const int> indices) {
    if (vertices.empty()) return;
    SDL_Texture* gpu = nullptr;
    // A texture that the cache cannot supply drops the whole call, while a null texture means
    // plain coloured triangles.
    if (texture && !(gpu = textures.Get(texture))) return;
    FrameRecord::Step step = NewStep(FrameRecord::Step::Kind::Geometry);
    step.texture = gpu;
    // A bare pointer: the step does not keep the texture alive.
    step.source = texture.get();
    step.version = texture ? texture->version : 0;
    // Both offsets are read before anything is appended, so they mark where this call's data
    // begins.
    step.firstVertex = static_cast<int>(record.vertices.size());
    step.vertexCount = static_cast<int>(vertices.size());
    step.firstIndex = static_cast<int>(record.indices.size());
    step.indexCount = static_cast<int>(indices.size());
    const float alpha = std::clamp(Alpha(), 0.0f, 1.0f);
    bool solid = true;
    float left = INFINITY, top = INFINITY, right = -INFINITY, bottom = -INFINITY;
    const SDL_Vertex* first = reinterpret_cast<const SDL_Vertex*>(vertices.data());
    for (const SDL_Vertex* corner = first; corner != first + vertices.size(); ++corner) {
        SDL_Vertex vertex = *corner;
        const Vec2 at = toOutput.Apply({vertex.position.x, vertex.position.y});
        vertex.position = {at.x, at.y};
        vertex.color.a = static_cast<Uint8>(std::lround(vertex.color.a * alpha));
        // Tested after the opacity is applied, so a single corner at 254 is enough to make the
        // step blend.
        solid = solid && vertex.color.a == 255;
        left = std::min(left, at.x), right = std::max(right, at.x);
        top = std::min(top, at.y), bottom = std::max(bottom, at.y);
        record.vertices.push_back(vertex);
    }
    // The indices are copied unshifted and count from firstVertex: with 10 vertices already
    // recorded, index 2 means vertex 12.
    record.indices.insert(record.indices.end(), indices.begin(), indices.end());
    // An opaque picture drawn at full opacity (a background, a video frame)
    // covers what is under it: blending would only cost time.
    step.blend = gpu && solid && texture->opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    Bound(step, left, top, right, bottom);
    record.steps.push_back(step);
}

void SdlDrawContext::FillRect(Vec2 min, Vec2 max, Color color) {
    const Uint8 a = ToByte(color.a * std::clamp(Alpha(), 0.0f, 1.0f));
    if (a == 0) return;
    if (toOutput.b != 0 || toOutput.c != 0) {  // turned: only triangles can fill it
        // The colour's own alpha goes in here, because DrawGeometry multiplies by the object's
        // opacity itself. Passing `a` would apply it twice, turning an opacity of 0.5 into 0.25.
        const Uint8 r = ToByte(color.r), g = ToByte(color.g), b = ToByte(color.b), opaque = ToByte(color.a);
        const DrawVertex corners[4] = {{min, r, g, b, opaque, {}},
                                       {{max.x, min.y}, r, g, b, opaque, {}},
                                       {max, r, g, b, opaque, {}},
                                       {{min.x, max.y}, r, g, b, opaque, {}}};
        static constexpr int quad[6] = {0, 1, 2, 0, 2, 3};
        DrawGeometry(nullptr, corners, quad);
        return;
    }
    const Vec2 from = toOutput.Apply(min), to = toOutput.Apply(max);
    FrameRecord::Step step = NewStep(FrameRecord::Step::Kind::Fill);
    // The y flip can swap the two corners, so the rectangle is rebuilt from the smaller
    // coordinates: y values 300 and 200 give a top of 200 and a height of 100.
    step.rect = {std::min(from.x, to.x), std::min(from.y, to.y), std::abs(to.x - from.x), std::abs(to.y - from.y)};
    step.color = {ToByte(color.r), ToByte(color.g), ToByte(color.b), a};
    // An opaque fill (backgrounds, cards) needs no blending, which on the
    // software renderer costs thirty times a plain fill.
    step.blend = a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    Bound(step, step.rect.x, step.rect.y, step.rect.x + step.rect.w, step.rect.y + step.rect.h);
    record.steps.push_back(step);
}

void SdlDrawContext::DrawText(const Text& label, Vec2 min, Vec2 max, Color color) {
    if (auto texture = texts.Get(label, outputScale)) DrawTexture(texture, min, max, color);
}

// Clips are upright, so a turned rectangle is clipped to the box around its four corners, rounded
// outwards to whole pixels. On false nothing has been pushed, and a PopClip would then remove an
// outer clip; call it only after true.
bool SdlDrawContext::PushClip(Vec2 min, Vec2 max) {
    const Vec2 corners[4] = {toOutput.Apply(min), toOutput.Apply({max.x, min.y}), toOutput.Apply(max),
                             toOutput.Apply({min.x, max.y})};
    float left = corners[0].x, right = left, top = corners[0].y, bottom = top;
    for (const Vec2& corner : corners) {
        left = std::min(left, corner.x), right = std::max(right, corner.x);
        top = std::min(top, corner.y), bottom = std::max(bottom, corner.y);
    }
    const SDL_Rect wanted{static_cast<int>(std::floor(left)), static_cast<int>(std::floor(top)),
                          static_cast<int>(std::ceil(right) - std::floor(left)),
                          static_cast<int>(std::ceil(bottom) - std::floor(top))};
    SDL_Rect clipped{};
    if (!SDL_IntersectRect(&wanted, &clips.back(), &clipped)) return false;
    clips.push_back(clipped);
    return true;
}

void SdlDrawContext::PopClip() {
    // The first entry, the area, stays, so that clips.back() is valid in NewStep and PushClip.
    if (clips.size() > 1) clips.pop_back();
}
