#pragma once
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

class GameObject;

// Placement of an object in its parent's rectangle (a root's parent is the
// canvas), in canvas units, y up.
//
// `anchorMin`/`anchorMax` pick points of the parent's rectangle, (0, 0) its
// bottom left and (1, 1) its top right; by default both are its centre.
// `localPosition` is the pivot's offset from the anchor point, so {0, -30}
// sits 30 units lower. With the anchors apart the rectangle stretches with
// the parent: its size is the span between the anchors plus `size`, and the
// anchor point is the point of that span the pivot picks.
// `pivot` is the point of the object's own rectangle (0..1 from its bottom
// left) that is placed, scaled and turned about; rotation is in degrees,
// counter-clockwise.
class RectTransform {
public:
    explicit RectTransform(GameObject& owner) : owner(owner) {}

    Vec2 localPosition;
    Vec2 size{100, 100};
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 localScale{1, 1};
    float localRotation = 0;

    // Both anchors at one point of the parent's rectangle.
    void SetAnchor(Vec2 anchor) { anchorMin = anchorMax = anchor; }
    // Covers the parent's rectangle exactly, whatever its size.
    void Stretch();

    // The rectangle's size: `size`, plus the span between the anchors.
    Vec2 RectSize() const;
    // Where localPosition is measured from, in the parent's local units.
    Vec2 AnchorPoint() const;

    // Local units (relative to the pivot) to the parent's local units.
    Affine LocalMatrix() const;
    // Local units to canvas units (y up, origin at the canvas's bottom left).
    Affine WorldMatrix() const;
    Vec2 WorldPosition() const;
    void SetWorldPosition(Vec2 position);
    Vec2 WorldScale() const;
    // The rectangle in local units, relative to the pivot: bottom left, top right.
    Vec2 LocalMin() const;
    Vec2 LocalMax() const;
    Vec2 WorldCenter() const;
    bool ContainsWorldPoint(Vec2 point) const;
    // Normalised position of a canvas point inside the rectangle (0..1 from the bottom left).
    Vec2 NormalizedPoint(Vec2 worldPoint) const;

    Tween MoveTo(Vec2 worldPosition, float duration);
    Tween LocalMoveXTo(float x, float duration);
    Tween LocalMoveYTo(float y, float duration);
    Tween ScaleTo(Vec2 scale, float duration);
    Tween ScaleTo(float scale, float duration) { return ScaleTo(Vec2{scale, scale}, duration); }
    Tween LocalRotateTo(float degrees, float duration);

    GameObject& Owner() const { return owner; }

private:
    GameObject& owner;

    struct Span {
        Vec2 min, max;
    };
    // The parent's rectangle in the parent's local units.
    Span ParentRect() const;
};
