#include "engine/core/RectTransform.h"

#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

Affine RectTransform::LocalMatrix() const {
    float radians = localRotation * std::numbers::pi_v<float> / 180.0f;
    float cosine = std::cos(radians), sine = std::sin(radians);
    // y grows downwards, so a counter-clockwise turn on screen uses -sine.
    return {cosine * localScale.x, -sine * localScale.x, sine * localScale.y, cosine * localScale.y,
            localPosition.x, localPosition.y};
}

Affine RectTransform::WorldMatrix() const {
    const GameObject* parent = owner.Parent();
    return parent ? parent->Transform().WorldMatrix() * LocalMatrix() : LocalMatrix();
}

Vec2 RectTransform::WorldPosition() const { return WorldMatrix().Apply({0, 0}); }

void RectTransform::SetWorldPosition(Vec2 position) {
    const GameObject* parent = owner.Parent();
    localPosition = parent ? parent->Transform().WorldMatrix().Inverse().Apply(position) : position;
}

Vec2 RectTransform::WorldScale() const {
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
    Vec2 min = LocalMin();
    return {size.x > 0 ? (local.x - min.x) / size.x : -1, size.y > 0 ? (local.y - min.y) / size.y : -1};
}

bool RectTransform::ContainsWorldPoint(Vec2 point) const {
    Vec2 n = NormalizedPoint(point);
    return n.x >= 0 && n.x <= 1 && n.y >= 0 && n.y <= 1;
}

namespace {
Tween Animate(GameObject& owner, float duration, TweenManager::Begin begin) {
    return owner.OwnerScene().tweens.Create(owner, duration, std::move(begin));
}

// Eases one field of the transform from its value at the start to `target`.
// The field lives as long as its object, and so does the tween.
template <class Value>
Tween AnimateField(GameObject& owner, float duration, Value& field, Value target) {
    return Animate(owner, duration, [&field, target] {
        Value from = field;
        return [&field, from, target](float t) { field = Lerp(from, target, t); };
    });
}
}  // namespace

Tween RectTransform::MoveTo(Vec2 worldPosition, float duration) {
    return Animate(owner, duration, [this, worldPosition] {
        Vec2 from = WorldPosition();
        return [this, from, worldPosition](float t) { SetWorldPosition(Lerp(from, worldPosition, t)); };
    });
}

Tween RectTransform::LocalMoveTo(Vec2 position, float duration) {
    return AnimateField(owner, duration, localPosition, position);
}

Tween RectTransform::LocalMoveXTo(float x, float duration) {
    return AnimateField(owner, duration, localPosition.x, x);
}

Tween RectTransform::LocalMoveYTo(float y, float duration) {
    return AnimateField(owner, duration, localPosition.y, y);
}

Tween RectTransform::ScaleTo(Vec2 scale, float duration) { return AnimateField(owner, duration, localScale, scale); }

Tween RectTransform::LocalRotateTo(float degrees, float duration) {
    return AnimateField(owner, duration, localRotation, degrees);
}
