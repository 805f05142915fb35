/*
 * Routes pointer events to controls, triggers and scroll views, from an input handler registered
 * in Awake. Each event is turned into a canvas point and goes to Press, Move or Release, which
 * share the pressed control, the drag target and the dragging flag. One press ends as a click or
 * as a drag, not both: Move drops the pressed control at the threshold, so Release finds nothing
 * to click.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/Canvas.h"
#include "engine/core/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"

namespace {
// Looks past disabled components, so a disabled T does not hide an enabled one on the same object.
template <class T>
T* EnabledOn(const GameObject& object) {
    for (T* component : object.GetComponents<T>())
        if (component->IsEnabled()) return component;
    return nullptr;
}

// The nearest enabled T on the object or above it.
template <class T>
T* NearestAbove(GameObject& object) {
    for (GameObject* up = &object; up; up = up->Parent())
        if (T* found = EnabledOn<T>(*up)) return found;
    return nullptr;
}

GameObject* RaycastIn(GameObject& object, Vec2 point) {
    if (!object.ActiveSelf() || object.IsDestroying()) return nullptr;
    if (!CanvasGroup::OnObject(object).blocksRaycasts) return nullptr;
    // A scroll view shows its content only inside its own rectangle.
    bool clipped = EnabledOn<ScrollRect>(object) && !object.Transform().ContainsWorldPoint(point);
    // Clipping skips the children only; the view's own graphics are still tested below.
    if (!clipped) {
        std::vector<GameObject*> children = object.Children();
        for (auto child = children.rbegin(); child != children.rend(); ++child)
            if (GameObject* hit = RaycastIn(**child, point)) return hit;
    }
    for (Graphic* graphic : object.GetComponents<Graphic>())
        if (graphic->IsEnabled() && graphic->raycastTarget && graphic->HitTest(point)) return &object;
    return nullptr;
}
}  // namespace

EventSystem& EventSystem::Install(Scene& scene) {
    if (auto* existing = scene.FindObjectOfType<EventSystem>()) return *existing;
    return scene.CreateObject("EventSystem").AddComponent<EventSystem>();
}

GameObject* EventSystem::RaycastTop(const Scene& scene, Vec2 point) {
    std::vector<GameObject*> roots = scene.Roots();
    for (auto root = roots.rbegin(); root != roots.rend(); ++root)
        if (GameObject* hit = RaycastIn(**root, point)) return hit;
    return nullptr;
}

void EventSystem::Awake() {
    // The handler stays registered while the component is disabled, hence the check inside it.
    OwnerScene().AddInputHandler(this, [this] {
        if (!IsActiveAndEnabled()) return;
        for (const Input::PointerEvent& event : OwnerScene().input.PointerEvents()) Handle(event);
    });
}

void EventSystem::Handle(const Input::PointerEvent& event) {
    const Vec2 at = ScreenToCanvas(event.position);
    switch (event.kind) {
        case Input::PointerEvent::Kind::Down: Press(at); break;
        case Input::PointerEvent::Kind::Move: Move(at); break;
        case Input::PointerEvent::Kind::Up: Release(at); break;
    }
}

void EventSystem::Press(Vec2 position) {
    // A second Down without an Up between would otherwise leave the earlier control tinted.
    CancelPress();
    GameObject* hit = RaycastTop(OwnerScene(), position);
    if (!hit) return;
    Selectable* control = NearestAbove<Selectable>(*hit);
    // A control that is not interactable still ends the search, so a press on it does not pass to
    // a control further up.
    if (control && control->IsInteractable()) {
        pressed = control;
        control->SetPressed(true);
    }
    dragTarget = NearestAbove<ScrollRect>(*hit);
    pressPosition = lastPosition = position;
    if (auto* trigger = NearestAbove<EventTrigger>(*hit)) trigger->OnPointerDown();
}

void EventSystem::Move(Vec2 position) {
    ScrollRect* scroll = dragTarget.Get();
    if (!scroll) return;
    if (!dragging) {
        // With a threshold of 10, a move 6 units from the press is ignored and one 12 units away
        // starts the drag without scrolling; going on to 15 then scrolls by 3, so the content does
        // not jump.
        if ((position - pressPosition).Length() < dragThreshold) return;
        // From here on it is a drag, measured from where it began.
        dragging = true;
        if (Selectable* control = pressed.Get()) control->SetPressed(false);
        pressed.Reset();
        lastPosition = position;
        return;
    }
    scroll->OnDrag(position - lastPosition);
    lastPosition = position;
}

void EventSystem::Release(Vec2 position) {
    // Copied first because CancelPress resets `pressed`; the tint is thus gone before the click
    // handler runs.
    Ref<Selectable> released = pressed;
    CancelPress();
    Selectable* control = released.Get();
    if (!control || !control->IsInteractable()) return;
    GameObject* hit = RaycastTop(OwnerScene(), position);
    // Controls are compared, not hit objects, so press and release may land on different children
    // of one control.
    if (hit && NearestAbove<Selectable>(*hit) == control) control->OnPointerClick();
}

void EventSystem::CancelPress() {
    if (Selectable* control = pressed.Get()) control->SetPressed(false);
    pressed.Reset();
    dragTarget.Reset();
    dragging = false;
}
