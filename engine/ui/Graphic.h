#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

// Base of everything drawn in the UI. Only an enabled graphic with
// `raycastTarget` set catches presses, even when fully transparent, which is
// how an invisible full-screen image blocks the screen.
class Graphic : public Component {
public:
    Color color;
    bool raycastTarget = true;

    Tween ColorTo(Color target, float duration);
    Tween FadeTo(float alpha, float duration);

    // Whether a press at the canvas point lands on this graphic: by default
    // anywhere inside its rectangle, rotated and scaled with it. A rectangle
    // scaled to nothing catches nothing.
    virtual bool HitTest(Vec2 world) const;

    // A multiplier on top of `color` that controls use for their pressed
    // look, so it never fights a colour tween on the graphic.
    void SetTint(Color multiplier) { tint = multiplier; }
    Color Tint() const { return tint; }
    // What the renderer draws with: colour times tint, alpha times the
    // alphas of the opacity groups above.
    Color DrawColor() const;

private:
    Color tint;
};
