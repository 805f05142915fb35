/*
 * Computes where a rectangle lies from its anchors, pivot and offsets, and animates those fields.
 * Nothing is cached: sizes and matrices are worked out on each call by climbing to the root, so a
 * change to an ancestor shows at the next query. ParentRect feeds RectSize and AnchorPoint, these
 * feed LocalMatrix, and WorldMatrix multiplies the local matrices together. Hit tests go the other
 * way, through the inverse of the world matrix.
 */
#include "engine/core/RectTransform.h"

#include <numbers>

#include "engine/core/Canvas.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace {
Vec2 Scaled(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }

Tween Animate(GameObject& owner, float duration, TweenManager::Begin begin) {
    return owner.OwnerScene().tweens.Create(owner, duration, std::move(begin));
}

// Eases one field of the transform from its value at the start to `target`.
// The field lives as long as its object, and so does the tween.
template <class Value>
Tween AnimateField(GameObject& owner, float duration, Value& field, Value target) {
    return Animate(owner, duration, [&field, target] {
        // Read when the tween begins, not when it is created, so changes made in between are
        // respected.
        Value from = field;
        return [&field, from, target](float t) { field = Lerp(from, target, t); };
    });
}
}  // namespace

void RectTransform::Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    size = {0, 0};
    localPosition = {0, 0};
}

RectTransform::Span RectTransform::ParentRect() const {
    const GameObject* parent = owner.Parent();
    // A root's parent rectangle starts at (0, 0), which makes its local matrix map straight to
    // canvas units.
    if (!parent) return {{0, 0}, canvasSize};
    return {parent->Transform().LocalMin(), parent->Transform().LocalMax()};
}

Vec2 RectTransform::RectSize() const {
    const Span parent = ParentRect();
    // With anchors 0 and 1 across a parent 200 wide, a size of -20 gives a width of 180.
    return size + Scaled(parent.max - parent.min, anchorMax - anchorMin);
}

Vec2 RectTransform::AnchorPoint() const {
    const Span parent = ParentRect();
    // In a 200x100 parent with a centred pivot and anchors (0, 0) and (1, 1), an own pivot of (0,
    // 1) picks anchor (0, 1), the parent's top left at (-100, 50).
    const Vec2 anchor = anchorMin + Scaled(anchorMax - anchorMin, pivot);
    return parent.min + Scaled(parent.max - parent.min, anchor);
}

Vec2 RectTransform::LocalMin() const { return Scaled(RectSize(), pivot) * -1; }

Vec2 RectTransform::LocalMax() const { return Scaled(RectSize(), Vec2{1, 1} - pivot); }

Affine RectTransform::LocalMatrix() const {
    float radians = localRotation * std::numbers::pi_v<float> / 180.0f;
    float cosine = std::cos(radians), sine = std::sin(radians);
    const Vec2 at = AnchorPoint() + localPosition;
    // Scales first, then turns, then moves. With scale (2, 1) and 90 degrees, the point (1, 0)
    // becomes (0, 2) before the move.
    return {cosine * localScale.x, sine * localScale.x, -sine * localScale.y, cosine * localScale.y, at.x, at.y};
}

Affine RectTransform::WorldMatrix() const {
    const GameObject* parent = owner.Parent();
    return parent ? parent->Transform().WorldMatrix() * LocalMatrix() : LocalMatrix();
}

Vec2 RectTransform::WorldPosition() const { return WorldMatrix().Apply({0, 0}); }

void RectTransform::SetWorldPosition(Vec2 position) {
    const GameObject* parent = owner.Parent();
    // Under a parent scaled to nothing the inverse is the zero map, so the object lands on the
    // parent's pivot.
    const Vec2 inParent = parent ? parent->Transform().WorldMatrix().Inverse().Apply(position) : position;
    localPosition = inParent - AnchorPoint();
}

Vec2 RectTransform::WorldScale() const {
    // Multiplies the scales axis by axis up the chain; rotation plays no part.
    Vec2 scale = localScale;
    for (const GameObject* up = owner.Parent(); up; up = up->Parent()) {
        scale.x *= up->Transform().localScale.x;
        scale.y *= up->Transform().localScale.y;
    }
    return scale;
}

Vec2 RectTransform::WorldCenter() const {
    Vec2 min = LocalMin(), max = LocalMax();
    return WorldMatrix().Apply({(min.x + max.x) / 2, (min.y + max.y) / 2});
}

Vec2 RectTransform::NormalizedPoint(Vec2 worldPoint) const {
    Affine world = WorldMatrix();
    // Scaled to nothing: no point lies inside.
    if (world.a * world.d - world.b * world.c == 0) return {-1, -1};
    Vec2 local = world.Inverse().Apply(worldPoint);
    Vec2 min = LocalMin(), extent = RectSize();
    // For a width of 100 and a centred pivot, a local x of 25 gives (25 + 50) / 100 = 0.75. An
    // empty side gives -1, so ContainsWorldPoint reports a miss.
    return {extent.x > 0 ? (local.x - min.x) / extent.x : -1, extent.y > 0 ? (local.y - min.y) / extent.y : -1};
}

bool RectTransform::ContainsWorldPoint(Vec2 point) const {
    Vec2 n = NormalizedPoint(point);
    return n.x >= 0 && n.x <= 1 && n.y >= 0 && n.y <= 1;
}

Tween RectTransform::MoveTo(Vec2 worldPosition, float duration) {
    return Animate(owner, duration, [this, worldPosition] {
        Vec2 from = WorldPosition();
        // Each step converts through the parent's current matrix, so the path stays fixed on the
        // canvas even while the parent moves.
        return [this, from, worldPosition](float t) { SetWorldPosition(Lerp(from, worldPosition, t)); };
    });
}

Tween RectTransform::LocalMoveXTo(float x, float duration) { return AnimateField(owner, duration, localPosition.x, x); }

Tween RectTransform::LocalMoveYTo(float y, float duration) { return AnimateField(owner, duration, localPosition.y, y); }

Tween RectTransform::ScaleTo(Vec2 scale, float duration) { return AnimateField(owner, duration, localScale, scale); }

Tween RectTransform::LocalRotateTo(float degrees, float duration) {
    return AnimateField(owner, duration, localRotation, degrees);
}
