#pragma once
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

class GameObject;

// Placement of an object on the canvas: position of its pivot relative to
// the parent's pivot, size, pivot (0..1 of the size, from the top left),
// scale and rotation (degrees, counter-clockwise on screen). Canvas units,
// x to the right, y downwards.
class RectTransform {
public:
    explicit RectTransform(GameObject& owner) : owner(owner) {}

    Vec2 localPosition;
    Vec2 size{100, 100};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 localScale{1, 1};
    float localRotation = 0;

    Affine LocalMatrix() const;
    Affine WorldMatrix() const;
    Vec2 WorldPosition() const;
    void SetWorldPosition(Vec2 position);
    Vec2 WorldScale() const;
    // The rectangle in local units, relative to the pivot.
    Vec2 LocalMin() const { return {-pivot.x * size.x, -pivot.y * size.y}; }
    Vec2 LocalMax() const { return {(1 - pivot.x) * size.x, (1 - pivot.y) * size.y}; }
    Vec2 WorldCenter() const;
    bool ContainsWorldPoint(Vec2 point) const;
    // Normalised position of a world point inside the rectangle (0..1 from the top left).
    Vec2 NormalizedPoint(Vec2 worldPoint) const;

    Tween MoveTo(Vec2 worldPosition, float duration);
    Tween LocalMoveTo(Vec2 position, float duration);
    Tween LocalMoveXTo(float x, float duration);
    Tween LocalMoveYTo(float y, float duration);
    Tween ScaleTo(Vec2 scale, float duration);
    Tween ScaleTo(float scale, float duration) { return ScaleTo(Vec2{scale, scale}, duration); }
    Tween LocalRotateTo(float degrees, float duration);

    GameObject& Owner() const { return owner; }

private:
    GameObject& owner;
};
