/*
 * Records one frame of a scene as a flat draw list by acting as the canvas that the UI tree is
 * drawn on. Placed sets the transform that the drawing methods then use to turn local coordinates
 * into output pixels, so it must run before them for each placement. Clips are kept on a stack,
 * and each change to it becomes a step of its own.
 */
#include "bench/DrawListRecorder.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Canvas.h"
#include "engine/ui/UiTreeDrawer.h"

namespace {
// Clamping first keeps the rounded value within a byte: 0.5 becomes 128, and 1.7 becomes 255.
Uint8 ToByte(float value) { return static_cast<Uint8>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255)); }
// Must match the surface size of BareSdlCanvas and the starting clip in CoveredPixels.
const SDL_Rect wholeCanvas{0, 0, 1920, 1080};
}  // namespace

void DrawListRecorder::Record(const Scene& scene) {
    list.Clear();
    // The bottom entry stands for no clipping, and PopClip never removes it.
    clips.assign(1, wholeCanvas);
    DrawUiTree(scene, *this);
    texts.Sweep();
}

void DrawListRecorder::Placed() { toOutput = canvasToScreen * World(); }

void DrawListRecorder::DrawGeometry(const std::shared_ptr<Texture>& texture, std::span<const DrawVertex> vertices,
                                    std::span<const int> indices) {
    SDL_Texture* copy = nullptr;
    // A picture that cannot be uploaded is dropped, since a step with a null texture would be
    // filled with the corner colours instead.
    if (texture && !(copy = canvas.Upload(texture))) return;
    DrawList::Step step;
    step.texture = copy;
    step.firstVertex = static_cast<int>(list.vertices.size());
    step.vertexCount = static_cast<int>(vertices.size());
    step.firstIndex = static_cast<int>(list.indices.size());
    step.indexCount = static_cast<int>(indices.size());
    const float alpha = std::clamp(Alpha(), 0.0f, 1.0f);
    for (const DrawVertex& corner : vertices) {
        const Vec2 at = toOutput.Apply(corner.position);
        list.vertices.push_back({{at.x, at.y},
                                 {corner.r, corner.g, corner.b, static_cast<Uint8>(std::lround(corner.a * alpha))},
                                 {corner.uv.x, corner.uv.y}});
    }
    if (indices.empty()) {  // a plain triangle list
        for (int i = 0; i < step.vertexCount; ++i) list.indices.push_back(i);
        step.indexCount = step.vertexCount;
    } else {
        // Indices stay relative to the step's firstVertex, so they are copied without an offset.
        list.indices.insert(list.indices.end(), indices.begin(), indices.end());
    }
    list.steps.push_back(step);
}

void DrawListRecorder::FillRect(Vec2 min, Vec2 max, Color color) {
    const Uint8 a = ToByte(color.a * std::clamp(Alpha(), 0.0f, 1.0f));
    if (a == 0) return;
    if (toOutput.b != 0 || toOutput.c != 0) {
        // The colour's own alpha goes in here, because DrawGeometry multiplies by Alpha() itself;
        // passing a would apply it twice.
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
    DrawList::Step step;
    step.kind = DrawList::Step::Kind::Fill;
    // The transform may swap the corners, so the rectangle is put in order: (100,50) and (40,20)
    // give x 40, y 20, w 60, h 30.
    step.rect = {std::min(from.x, to.x), std::min(from.y, to.y), std::abs(to.x - from.x), std::abs(to.y - from.y)};
    step.color = {ToByte(color.r), ToByte(color.g), ToByte(color.b), a};
    list.steps.push_back(step);
}

void DrawListRecorder::DrawText(const Text& label, Vec2 min, Vec2 max, Color color) {
    if (auto texture = texts.Get(label, OutputScale())) DrawTexture(texture, min, max, color);
}

// Clips to the box around the transformed corners, rounded outwards: edges at 10.4 and 20.2 give x
// 10 and width 11. Intersecting with the current clip means a nested one can only shrink it. On
// false nothing was pushed, so no PopClip may follow; an empty clip is not recorded because the
// list reads it as clipping off.
bool DrawListRecorder::PushClip(Vec2 min, Vec2 max) {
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
    DrawList::Step step;
    step.kind = DrawList::Step::Kind::Clip;
    step.clip = clipped;
    list.steps.push_back(step);
    return true;
}

void DrawListRecorder::PopClip() {
    if (clips.size() <= 1) return;
    clips.pop_back();
    DrawList::Step step;
    step.kind = DrawList::Step::Kind::Clip;
    // Back at the bottom entry, the empty rectangle turns clipping off; otherwise the enclosing
    // clip is set again.
    step.clip = clips.size() == 1 ? SDL_Rect{} : clips.back();
    list.steps.push_back(step);
}
