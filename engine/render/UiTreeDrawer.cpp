/*
 * Walks the active objects from the scene's roots down, carrying a world transform and an alpha,
 * and turns enabled components into calls on the DrawContext. DrawObject places the context, draws
 * the object's own components and then recurses into its children; DrawComponent picks the drawing
 * call by the component's type. Text textures come from a cache that is swept once, after the
 * whole walk.
 */
#include "engine/render/UiTreeDrawer.h"

#include "engine/core/Scene.h"
#include "engine/render/UiDrawable.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace {
// Colour times the pressed-look tint; the group alpha comes from the context.
Color TintedColor(const Graphic& graphic) {
    const Color color = graphic.color, tint = graphic.Tint();
    return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a};
}
}  // namespace

void UiTreeDrawer::Draw(const Scene& scene, DrawContext& context) {
    for (GameObject* root : scene.Roots()) DrawObject(*root, Affine{}, 1, context);
    texts.Sweep();
}

void UiTreeDrawer::DrawObject(const GameObject& object, const Affine& parentWorld, float parentAlpha,
                              DrawContext& context) {
    if (!object.ActiveSelf()) return;
    const Affine world = parentWorld * object.Transform().LocalMatrix();
    float alpha = parentAlpha;
    // Group alphas are gathered before anything is drawn, so a CanvasGroup also fades components
    // listed ahead of it. A group of 0.5 under another of 0.5 gives 0.25.
    for (const auto& component : object.Components())
        if (auto* group = dynamic_cast<const CanvasGroup*>(component.get()); group && group->IsEnabled())
            alpha *= group->alpha;

    // Each child places the context anew, so this object's components must be drawn before the
    // walk goes down.
    context.Place(world, alpha);
    bool clipsChildren = false;
    for (const auto& component : object.Components()) {
        if (!component->IsEnabled()) continue;
        DrawComponent(*component, context);
        // Only noted here: the clip is pushed after this loop, so the scroll view's own components
        // are drawn without it. A disabled ScrollRect never gets this far and clips nothing.
        clipsChildren = clipsChildren || dynamic_cast<const ScrollRect*>(component.get());
    }
    // A scroll view shows its content only inside its own rectangle.
    if (clipsChildren && !context.PushClip(object.Transform().LocalMin(), object.Transform().LocalMax())) return;
    for (std::size_t i = 0; i < object.ChildCount(); ++i) DrawObject(object.Child(i), world, alpha, context);
    // Pairs with a PushClip that returned true; on false the function has already left, skipping
    // the children and this pop.
    if (clipsChildren) context.PopClip();
}

void UiTreeDrawer::DrawComponent(Component& component, DrawContext& context) {
    // Tested first, so a component that is also a Graphic draws itself and bypasses the tint and
    // alpha test below.
    if (auto* drawable = dynamic_cast<UiDrawable*>(&component)) {
        drawable->Draw(context);
        return;
    }
    auto* graphic = dynamic_cast<const Graphic*>(&component);
    if (!graphic) return;
    const RectTransform& rect = component.Transform();
    const Color color = TintedColor(*graphic);
    // The colour leaves out the group alpha, so both are tested, and before the text cache is
    // asked for a texture.
    if (color.a <= 0 || context.Alpha() <= 0) return;

    if (auto* image = dynamic_cast<const Image*>(graphic)) {
        const Image::Area area = image->SpriteArea();
        if (image->sprite)
            context.DrawSprite(*image->sprite, area.min, area.max, color);
        else
            context.FillRect(area.min, area.max, color);
    } else if (auto* raw = dynamic_cast<const RawImage*>(graphic)) {
        if (raw->texture)
            context.DrawTexture(raw->texture, rect.LocalMin(), rect.LocalMax(), color);
        else
            context.FillRect(rect.LocalMin(), rect.LocalMax(), color);
    } else if (auto* text = dynamic_cast<const Text*>(graphic)) {
        // Without a texture a text draws nothing, whereas the images above fall back to a plain
        // rectangle.
        if (auto texture = texts.Get(*text, context.OutputScale()))
            context.DrawTexture(texture, rect.LocalMin(), rect.LocalMax(), color);
    }
}
