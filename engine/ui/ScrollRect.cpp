/*
 * Scrolls by moving the content object itself; no offset is stored. Scrolled and Hidden are
 * measured afresh from the transforms, and both the normalized position and drags end in ScrollTo
 * with a clamped distance.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>

#include "engine/core/GameObject.h"

ScrollRect::Extent ScrollRect::ContentExtent(const GameObject& shown) const {
    Affine toView = Transform().WorldMatrix().Inverse() * shown.Transform().WorldMatrix();
    float bottom = toView.Apply(shown.Transform().LocalMin()).y;
    float top = toView.Apply(shown.Transform().LocalMax()).y;
    // Taking the larger edge and the absolute difference keeps this right for content flipped
    // vertically.
    return {std::max(top, bottom), std::abs(top - bottom)};
}

float ScrollRect::Scrolled(const GameObject& shown) const {
    return ContentExtent(shown).top - Transform().LocalMax().y;
}

float ScrollRect::Hidden(const GameObject& shown) const {
    return std::max(ContentExtent(shown).height - Transform().RectSize().y, 0.0f);
}

void ScrollRect::ScrollTo(GameObject& shown, float scrolled) {
    float delta = scrolled - Scrolled(shown);  // in the view's units, upwards
    Affine view = Transform().WorldMatrix();
    // The view's y axis in world units, without its translation, since this is a distance and not
    // a point.
    Vec2 worldDelta{view.c * delta, view.d * delta};
    shown.Transform().SetWorldPosition(shown.Transform().WorldPosition() + worldDelta);
}

float ScrollRect::GetVerticalNormalizedPosition() const {
    const GameObject* shown = content.Get();
    if (!shown) return 1;
    float hidden = Hidden(*shown);
    // Also guards the division: content 500 high in a view of 300 hides 200, and scrolled by 50 it
    // reads 0.75.
    if (hidden <= 0) return 1;
    return 1 - Scrolled(*shown) / hidden;
}

void ScrollRect::SetVerticalNormalizedPosition(float position) {
    GameObject* shown = content.Get();
    if (!shown) return;
    ScrollTo(*shown, (1 - std::clamp(position, 0.0f, 1.0f)) * Hidden(*shown));
}

void ScrollRect::OnDrag(Vec2 worldDelta) {
    GameObject* shown = content.Get();
    if (!shown || !vertical) return;
    // Into the view's units, so a scaled view follows the finger exactly.
    Vec2 local =
        Transform().WorldMatrix().Inverse().Apply(worldDelta) - Transform().WorldMatrix().Inverse().Apply({0, 0});
    ScrollTo(*shown, std::clamp(Scrolled(*shown) + local.y, 0.0f, Hidden(*shown)));
}
