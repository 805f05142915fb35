#include "engine/ui/UiTreeDrawer.h"

#include "engine/core/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/DrawContext.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollRect.h"

namespace {
void DrawObject(const GameObject& object, const Affine& parentWorld, float parentAlpha, DrawContext& context) {
    if (!object.ActiveSelf()) return;
    const float alpha = parentAlpha * CanvasGroup::OnObject(object).alpha;
    if (alpha <= 0) return;  // nothing below can show
    const Affine world = parentWorld * object.Transform().LocalMatrix();

    context.Place(world, alpha);
    bool clipsChildren = false;
    for (const auto& component : object.Components()) {
        if (!component->IsEnabled()) continue;
        if (auto* graphic = dynamic_cast<Graphic*>(component.get()); graphic && graphic->TintedColor().a > 0)
            graphic->Draw(context);
        clipsChildren = clipsChildren || dynamic_cast<const ScrollRect*>(component.get());
    }
    // A scroll view shows its content only inside its own rectangle.
    if (clipsChildren && !context.PushClip(object.Transform().LocalMin(), object.Transform().LocalMax())) return;
    for (std::size_t i = 0; i < object.ChildCount(); ++i) DrawObject(object.Child(i), world, alpha, context);
    if (clipsChildren) context.PopClip();
}
}  // namespace

void DrawUiTree(const Scene& scene, DrawContext& context) {
    for (GameObject* root : scene.Roots()) DrawObject(*root, Affine{}, 1, context);
}
