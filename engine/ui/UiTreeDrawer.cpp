#include "engine/ui/UiTreeDrawer.h"

#include <algorithm>
#include <vector>

#include "engine/core/Canvas.h"
#include "engine/core/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/DrawContext.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollRect.h"

namespace {
struct Box {
    Vec2 min, max;
};

// Walks the tree in drawing order, depth first, later siblings on top,
// numbering every graphic that shows. Without a context it only looks for
// the last graphic that covers the canvas; with one it draws from
// `firstDrawn` on. Both passes share this one definition of the order.
struct TreeWalk {
    DrawContext* context = nullptr;  // null: only counting, nothing drawn
    int firstDrawn = 0;              // graphics before this one are hidden
    int count = 0;
    int lastCover = 0;  // the last graphic covering the canvas opaquely
    int clipDepth = 0;
    int clippedAway = 0;     // inside a scroll view with no room left: counted, not drawn
    std::vector<Box> clips;  // drawing: the scroll views' rectangles in force, in canvas units

    void Object(const GameObject& object, const Affine& parentWorld, float parentAlpha) {
        if (!object.ActiveSelf()) return;
        const float alpha = parentAlpha * CanvasGroup::OnObject(object).alpha;
        if (alpha <= 0) return;  // nothing below can show
        const Affine world = parentWorld * object.Transform().LocalMatrix();

        const bool drawing = context && clippedAway == 0;
        if (drawing) context->Place(world, alpha);
        bool clipsChildren = false;
        for (const auto& component : object.Components()) {
            if (!component->IsEnabled()) continue;
            if (auto* graphic = dynamic_cast<Graphic*>(component.get()); graphic && graphic->TintedColor().a > 0) {
                const int number = count++;
                if (drawing && number >= firstDrawn && !OutsideClip(*graphic, world)) {
                    context->BeginGraphic(*graphic);
                    graphic->Draw(*context);
                }
                if (!context && clipDepth == 0 && CoversCanvas(*graphic, world, alpha)) lastCover = number;
            }
            clipsChildren = clipsChildren || dynamic_cast<const ScrollRect*>(component.get());
        }
        // A scroll view shows its content only inside its own rectangle.
        bool pushed = false;
        if (clipsChildren) {
            pushed = drawing && context->PushClip(object.Transform().LocalMin(), object.Transform().LocalMax());
            if (drawing && !pushed) ++clippedAway;
            if (pushed) {
                Box clip = Bounds(world, object.Transform().LocalMin(), object.Transform().LocalMax());
                if (!clips.empty()) clip = {Max(clip.min, clips.back().min), Min(clip.max, clips.back().max)};
                clips.push_back(clip);
            }
            ++clipDepth;
        }
        for (std::size_t i = 0; i < object.ChildCount(); ++i) Object(object.Child(i), world, alpha);
        if (clipsChildren) {
            --clipDepth;
            if (pushed) {
                context->PopClip();
                clips.pop_back();
            } else if (drawing)
                --clippedAway;
        }
    }

    // Wholly outside the scroll view it sits in: recording it would only
    // add steps that clip to nothing. The margin keeps edge pixels the
    // output's rounding may still touch.
    bool OutsideClip(const Graphic& graphic, const Affine& world) const {
        Vec2 min, max;
        if (clips.empty() || !graphic.DrawnArea(min, max)) return false;
        constexpr float margin = 1;
        const Box drawn = Bounds(world, min, max);
        const Box& clip = clips.back();
        return drawn.max.x < clip.min.x - margin || drawn.min.x > clip.max.x + margin ||
               drawn.max.y < clip.min.y - margin || drawn.min.y > clip.max.y + margin;
    }

    // The canvas-unit box around a local rectangle, turned and scaled.
    static Box Bounds(const Affine& world, Vec2 min, Vec2 max) {
        const Vec2 corners[4] = {world.Apply(min), world.Apply({max.x, min.y}), world.Apply(max),
                                 world.Apply({min.x, max.y})};
        Box box{corners[0], corners[0]};
        for (const Vec2& corner : corners) box = {Min(box.min, corner), Max(box.max, corner)};
        return box;
    }
    static Vec2 Min(Vec2 a, Vec2 b) { return {std::min(a.x, b.x), std::min(a.y, b.y)}; }
    static Vec2 Max(Vec2 a, Vec2 b) { return {std::max(a.x, b.x), std::max(a.y, b.y)}; }

    // Opaque at full opacity, unturned, over the whole canvas.
    static bool CoversCanvas(const Graphic& graphic, const Affine& world, float alpha) {
        Vec2 min, max;
        if (alpha < 1 || world.b != 0 || world.c != 0 || !graphic.OpaqueArea(min, max)) return false;
        const Vec2 a = world.Apply(min), b = world.Apply(max);
        return std::min(a.x, b.x) <= 0 && std::max(a.x, b.x) >= canvasSize.x && std::min(a.y, b.y) <= 0 &&
               std::max(a.y, b.y) >= canvasSize.y;
    }
};
}  // namespace

void DrawUiTree(const Scene& scene, DrawContext& context) {
    // A full-screen opaque picture (the splash video, a background) hides
    // everything drawn before it: those graphics are skipped, so neither
    // their pixels nor their pictures and labels cost anything.
    TreeWalk find;
    for (GameObject* root : scene.Roots()) find.Object(*root, Affine{}, 1);
    TreeWalk draw;
    draw.context = &context;
    draw.firstDrawn = find.lastCover;
    for (GameObject* root : scene.Roots()) draw.Object(*root, Affine{}, 1);
}
