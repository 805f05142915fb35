#pragma once
#include "engine/core/Component.h"
#include "engine/core/Input.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

class GameObject;
class Scene;
class ScrollRect;
class Selectable;

// Turns the scene's pointer input into UI events, once per frame before
// Update. A press goes to the topmost raycast target under the pointer: the
// first EventTrigger above it hears the press at once, the first control
// above it (Button, Dropdown) is pressed if interactable, and clicked when
// the release lands on it again. A press on a scroll view that moves further
// than `dragThreshold` becomes a drag of its content and clicks nothing.
class EventSystem : public Component {
public:
    float dragThreshold = 10;  // canvas units

    // The scene's event system: an object "EventSystem" made on first call.
    static EventSystem& Install(Scene& scene);

    // The topmost object under the canvas point (y up; pointer input comes
    // in screen units and is turned round once, here) that catches presses, or
    // null. Drawing order is the tree depth first, parents before children
    // and later siblings on top, so the walk runs in exactly the reverse.
    static GameObject* RaycastTop(const Scene& scene, Vec2 point);

    void Awake() override;
    void OnDisable() override { CancelPress(); }

private:
    Ref<Selectable> pressed;
    Ref<ScrollRect> dragTarget;
    bool dragging = false;
    Vec2 pressPosition, lastPosition;

    void Handle(const Input::PointerEvent& event);
    void Press(Vec2 position);
    void Move(Vec2 position);
    void Release(Vec2 position);
    void CancelPress();
};
