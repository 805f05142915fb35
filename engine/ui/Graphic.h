#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

class DrawContext;

// Base of everything drawn in the UI: images, labels, particles, figures,
// and whatever the game adds. The tree pass calls Draw for every enabled
// graphic on an active object, in hierarchy order, with the context placed
// at the object; a graphic draws in its local units with TintedColor(), and
// the context adds the opacity of the groups above.
//
// Only an enabled graphic with `raycastTarget` set catches presses, even
// when fully transparent, which is how an invisible full-screen image
// blocks the screen.
class Graphic : public Component {
public:
    Color color;
    bool raycastTarget = true;

    virtual void Draw(DrawContext& context) = 0;

    Tween ColorTo(Color target, float duration);
    Tween FadeTo(float alpha, float duration);

    // Whether a press at the canvas point lands on this graphic: by default
    // anywhere inside its rectangle, rotated and scaled with it. A rectangle
    // scaled to nothing catches nothing.
    virtual bool HitTest(Vec2 world) const;
    // The local rectangle this graphic paints with fully opaque pixels
    // (before the opacity of the groups above), if it paints one: whatever
    // is drawn earlier under it need not be drawn at all.
    virtual bool OpaqueArea(Vec2& min, Vec2& max) const;
    // The local rectangle all its pixels fall in, if it keeps to one: a
    // graphic wholly outside the scroll view it sits in is then not drawn.
    virtual bool DrawnArea(Vec2& min, Vec2& max) const;

    // A multiplier on top of `color` that controls use for their pressed
    // look, so it never fights a colour tween on the graphic.
    void SetTint(Color multiplier) { tint = multiplier; }
    Color Tint() const { return tint; }
    // Colour times tint: what the graphic draws with.
    Color TintedColor() const;
    // What shows on screen: TintedColor with its alpha times the alphas of
    // the opacity groups above.
    Color DrawColor() const;

private:
    Color tint;
};
