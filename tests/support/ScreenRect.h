#pragma once
#include <string>
#include <utility>

#include "engine/core/Canvas.h"
#include "engine/core/Scene.h"

// Engine tests place things the way their expectations read: in screen
// units, y down from the top left (game code builds with scene/SceneKit.h).

// Hangs the object from its parent's top-left corner (a root's: the
// screen's), its pivot `offset` right and down from there.
inline void PlaceFromTopLeft(RectTransform& rect, Vec2 offset) {
    rect.SetAnchor({0, 1});
    rect.localPosition = {offset.x, -offset.y};
}

// A rectangle whose top-left corner is `topLeft` right and down from its
// parent's top-left corner.
inline GameObject& ScreenRect(Scene& scene, std::string name, Vec2 topLeft, Vec2 size, GameObject* parent = nullptr) {
    GameObject& object = scene.CreateObject(std::move(name), parent);
    object.Transform().pivot = {0, 1};
    object.Transform().size = size;
    PlaceFromTopLeft(object.Transform(), topLeft);
    return object;
}

// Where a point of the object's local rectangle shows on the screen.
inline Vec2 OnScreen(const GameObject& object, Vec2 local = {}) {
    return CanvasToScreen(object.Transform().WorldMatrix().Apply(local));
}

// The object's top-left corner on the screen.
inline Vec2 ScreenTopLeft(const GameObject& object) {
    const RectTransform& rect = object.Transform();
    return OnScreen(object, {rect.LocalMin().x, rect.LocalMax().y});
}
