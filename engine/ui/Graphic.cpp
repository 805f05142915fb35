/*
 * Shared behaviour of drawn components: colour and fade tweens, the default hit test, and the
 * colour as tinted and as seen through the opacity groups.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/CanvasGroup.h"

Tween Graphic::ColorTo(Color target, float duration) {
    // The start colour is read when the outer lambda runs, so the blend begins from the colour
    // held at that moment.
    return OwnerScene().tweens.Create(*this, duration, [this, target] {
        Color from = color;
        return [this, from, target](float t) { color = Lerp(from, target, t); };
    });
}

Tween Graphic::FadeTo(float alpha, float duration) {
    return OwnerScene().tweens.Create(*this, duration, [this, alpha] {
        float from = color.a;
        return [this, from, alpha](float t) { color.a = Lerp(from, alpha, t); };
    });
}

bool Graphic::HitTest(Vec2 world) const {
    // A singular matrix has no inverse: every point would map onto the pivot
    // and count as inside.
    Affine m = Transform().WorldMatrix();
    // A scale of 0 on x makes a and b 0, and so the determinant.
    if (m.a * m.d - m.b * m.c == 0) return false;
    return Transform().ContainsWorldPoint(world);
}

Color Graphic::TintedColor() const { return color * tint; }

Color Graphic::DrawColor() const {
    Color shown = TintedColor();
    shown.a *= CanvasGroup::EffectiveAlpha(Owner());
    return shown;
}

bool Graphic::OpaqueArea(Vec2&, Vec2&) const { return false; }

bool Graphic::DrawnArea(Vec2&, Vec2&) const { return false; }
