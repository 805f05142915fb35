/*
 * Passes a component's requests on to its owner object and that object's scene, which holds the
 * clock, the scheduler and the routines. Timed calls are filed under the component's packed id, so
 * cancelling and querying find them by the same key. Message handlers are the exception and stay
 * in the component itself. The owner is null until GameObject::Attach sets it, so whatever goes
 * through it cannot be used in a component's constructor.
 */
#include "engine/core/Component.h"

#include <algorithm>

#include "engine/core/Dispatch.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeName.h"

RectTransform& Component::Transform() const { return owner->Transform(); }

std::string Component::Describe() const { return owner->Path() + " (" + TypeName(typeid(*this)) + ")"; }

GameObject* Component::Parent() const { return owner->Parent(); }

Scene& Component::OwnerScene() const { return owner->OwnerScene(); }

void Component::SetEnabled(bool enable) {
    if (enabled == enable) return;
    enabled = enable;
    OwnerScene().RefreshComponent(*this);
}

bool Component::IsActiveAndEnabled() const { return enabled && owner->ActiveInHierarchy(); }

void Component::Invoke(std::string name, float delay, std::function<void()> call) {
    Schedule(std::move(name), delay, std::nullopt, Callback<>(this, std::move(call)));
}

void Component::InvokeRepeating(std::string name, float delay, float interval, std::function<void()> call) {
    Schedule(std::move(name), delay, interval, Callback<>(this, std::move(call)));
}

// The due time is absolute on the scene's clock: a delay of 1.5 at time 12 is due at 13.5. The key
// is this component's id even when the call is bound to another target, so this component's
// CancelInvoke ends it.
void Component::Schedule(std::string name, float delay, std::optional<float> interval, Callback<> call) {
    Scene& scene = OwnerScene();
    double due = scene.clock.Time() + delay;
    if (interval)
        scene.scheduler.InvokeRepeating(Id().Packed(), std::move(name), due, *interval, std::move(call));
    else
        scene.scheduler.Invoke(Id().Packed(), std::move(name), due, std::move(call));
}

void Component::CancelInvoke(std::string_view name) { OwnerScene().scheduler.Cancel(Id().Packed(), name); }

void Component::CancelInvoke() { OwnerScene().scheduler.CancelAll(Id().Packed()); }

bool Component::IsInvoking(std::string_view name) const {
    return OwnerScene().scheduler.IsPending(Id().Packed(), name);
}

bool Component::IsInvoking() const { return OwnerScene().scheduler.IsPending(Id().Packed()); }

RoutineHandle Component::StartRoutine(Routine routine) { return OwnerScene().routines.Start(Id(), std::move(routine)); }

void Component::StopRoutine(const RoutineHandle& routine) { OwnerScene().routines.Stop(routine); }

void Component::OnMessage(std::string name, std::function<void()> handler) {
    messageHandlers.emplace_back(std::move(name), std::move(handler));
}

bool Component::HandlesMessage(std::string_view name) const {
    return std::any_of(messageHandlers.begin(), messageHandlers.end(),
                       [&](const auto& handler) { return handler.first == name; });
}

void Component::ReceiveMessage(std::string_view name) {
    auto handlers = messageHandlers;  // a handler may register more
    // Handlers of the same name run in the order they were registered, and one that throws does
    // not stop the next.
    for (auto& [handlerName, handler] : handlers)
        if (handlerName == name) Dispatch("message " + handlerName, this, handler);
}
