/*
 * Redraws only the parts of a frame that differ from what was last drawn. Update groups the new
 * and the shown steps into runs by owner, judges each pair of runs with Compare, and builds in
 * `next` the record of what the picture will hold while AddDirty gathers the rectangles to redraw.
 * DrawDirty then clears those rectangles and replays the record inside each. `shown` must describe
 * the pixels really drawn, not the latest positions asked for, since the next comparison starts
 * from it.
 */
#include "engine/render/FrameCache.h"

#include <cmath>
#include <utility>

#include "engine/core/Log.h"

namespace {
// Beyond this many rectangles, or this share of the picture, one drawing of
// their union costs less than drawing the steps under each.
constexpr std::size_t mostRectangles = 12;
constexpr double mostShare = 0.6;

// Compares everything of a step but its owner, offsets, bounds, vertices and indices, and compares
// it exactly: a Fill whose rectangle shifts by half a pixel counts as changed, without the slack
// Compare gives to vertices.
bool SameStep(const FrameRecord::Step& a, const FrameRecord::Step& b) {
    return a.kind == b.kind && a.texture == b.texture && a.source == b.source && a.version == b.version &&
           a.blend == b.blend && SDL_RectEquals(&a.clip, &b.clip) && a.vertexCount == b.vertexCount &&
           a.indexCount == b.indexCount && a.rect.x == b.rect.x && a.rect.y == b.rect.y && a.rect.w == b.rect.w &&
           a.rect.h == b.rect.h && a.color.r == b.color.r && a.color.g == b.color.g && a.color.b == b.color.b &&
           a.color.a == b.color.a;
}

SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect both{};
    SDL_UnionRect(&a, &b, &both);
    return both;
}
}  // namespace

FrameCache::~FrameCache() {
    if (picture) SDL_DestroyTexture(picture);
}

bool FrameCache::Resize(int newWidth, int newHeight) {
    // Without a picture the sizes alone do not count as done, so a creation that failed is tried
    // again at the next Update.
    if (width == newWidth && height == newHeight && (picture || keeper == Keeper::Output)) return true;
    width = newWidth;
    height = newHeight;
    whole = true;
    if (picture) SDL_DestroyTexture(picture);
    picture = nullptr;
    if (keeper == Keeper::Output) return true;
    picture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, newWidth, newHeight);
    if (!picture) {
        Log::Error("No picture for the window's frames: " + std::string(SDL_GetError()));
        return false;
    }
    SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(picture, SDL_ScaleModeNearest);  // shown pixel for pixel
    return true;
}

int FrameCache::Compare(const FrameRecord& frame, int from, int old, int count) const {
    int result = 0;
    for (int i = 0; i < count; ++i) {
        const FrameRecord::Step &a = frame.steps[from + i], &b = shown.steps[old + i];
        if (!SameStep(a, b)) return 2;
        for (int k = 0; k < a.indexCount; ++k)
            if (frame.indices[a.firstIndex + k] != shown.indices[b.firstIndex + k]) return 2;
        for (int k = 0; k < a.vertexCount; ++k) {
            const SDL_Vertex &p = frame.vertices[a.firstVertex + k], &q = shown.vertices[b.firstVertex + k];
            if (p.color.r != q.color.r || p.color.g != q.color.g || p.color.b != q.color.b || p.color.a != q.color.a ||
                p.tex_coord.x != q.tex_coord.x || p.tex_coord.y != q.tex_coord.y)
                return 2;
            const float dx = std::fabs(p.position.x - q.position.x), dy = std::fabs(p.position.y - q.position.y);
            // Measured from the position last drawn, as Update keeps the old step while it waits:
            // at 1 pixel a frame the distances are 1, 2, then 3, which redraws even between slow
            // turns.
            if (dx >= FastPixels || dy >= FastPixels) return 2;
            if (dx > 0 || dy > 0) result = 1;
        }
    }
    return result;
}

void FrameCache::AddDirty(SDL_Rect rect) {
    if (rect.w <= 0 || rect.h <= 0) return;
    // Overlapping rectangles merge, so no pixel is drawn twice.
    for (bool merged = true; merged;) {
        // A grown rectangle may reach ones already passed, so the scan starts over. With x spans
        // 0-10 and 20-30 held, adding 5-22 takes in the first to become 0-22, then the second to
        // become 0-30.
        merged = false;
        for (std::size_t i = 0; i < dirty.size(); ++i)
            if (SDL_HasIntersection(&dirty[i], &rect)) {
                rect = Union(rect, dirty[i]);
                dirty.erase(dirty.begin() + static_cast<std::ptrdiff_t>(i));
                merged = true;
                break;
            }
    }
    dirty.push_back(rect);
    if (dirty.size() > mostRectangles) {
        SDL_Rect all = dirty.front();
        for (const SDL_Rect& one : dirty) all = Union(all, one);
        dirty.assign(1, all);
    }
}

bool FrameCache::Update(FrameRecord& frame, int newWidth, int newHeight) {
    if (!Resize(newWidth, newHeight)) return false;
    dirty.clear();
    next.Clear();
    if (whole) {
        AddDirty({0, 0, width, height});
        std::swap(next, frame);
    } else {
        runs.clear();
        for (int i = 0, n = static_cast<int>(shown.steps.size()); i < n;) {
            int end = i;
            while (end < n && shown.steps[end].owner == shown.steps[i].owner) ++end;
            runs.emplace(shown.steps[i].owner, std::pair{i, end - i});
            i = end;
        }
        const bool slowTurn = ++framesSinceSlowTurn >= SlowFrames;
        if (slowTurn) framesSinceSlowTurn = 0;
        int lastOld = -1;
        for (int i = 0, n = static_cast<int>(frame.steps.size()); i < n;) {
            int end = i;
            while (end < n && frame.steps[end].owner == frame.steps[i].owner) ++end;
            const int count = end - i;
            auto found = runs.find(frame.steps[i].owner);
            int verdict = 2;
            if (found != runs.end()) {
                auto [old, oldCount] = found->second;
                // Taken out once matched, so what is left in `runs` after the loop belongs to
                // owners that are gone.
                runs.erase(found);
                // A graphic that went under or over another is drawn again.
                if (oldCount == count && old > lastOld) verdict = Compare(frame, i, old, count);
                if (verdict == 1 && slowTurn) verdict = 2;
                if (verdict < 2) {
                    for (int k = 0; k < count; ++k) {
                        // Copied from `shown`, not `frame`: for a graphic that waits, the record
                        // must keep the position its pixels have.
                        next.CopyStep(shown, shown.steps[old + k]);
                    }
                } else {
                    // The old place is redrawn as well as the new one, or the graphic would stay
                    // visible where it was.
                    for (int k = 0; k < count; ++k) AddDirty(shown.steps[old + k].bounds);
                }
                // With A, B, C shown and B, A, C asked for, B raises this to 1, so A at 0 is
                // redrawn and C at 2 is still compared.
                lastOld = std::max(lastOld, old);
            }
            if (verdict == 2)
                for (int k = i; k < end; ++k) {
                    next.CopyStep(frame, frame.steps[k]);
                    AddDirty(frame.steps[k].bounds);
                }
            i = end;
        }
        for (const auto& [owner, run] : runs)  // gone since the last frame
            for (int k = 0; k < run.second; ++k) AddDirty(shown.steps[run.first + k].bounds);
        long long area = 0;
        // The rectangles do not overlap, so the sum counts no pixel twice.
        for (const SDL_Rect& rect : dirty) area += static_cast<long long>(rect.w) * rect.h;
        if (area > mostShare * width * height) dirty.assign(1, SDL_Rect{0, 0, width, height});
    }
    std::swap(shown, next);
    frame.Clear();
    whole = false;
    if (dirty.empty()) return false;
    DrawDirty(shown);
    return true;
}

void FrameCache::DrawDirty(const FrameRecord& record) {
    if (picture) SDL_SetRenderTarget(renderer, picture);
    for (const SDL_Rect& rect : dirty) {
        SDL_RenderSetClipRect(renderer, &rect);
        // No blending, so the black replaces the old pixels; see-through steps would otherwise mix
        // with their own earlier drawing.
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderFillRect(renderer, &rect);
        record.Draw(renderer, &rect, fills);
    }
    SDL_RenderSetClipRect(renderer, nullptr);
    if (picture) SDL_SetRenderTarget(renderer, nullptr);
}
