#include "engine/core/Component.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

RectTransform& Component::Transform() const { return owner->Transform(); }

GameObject* Component::Parent() const { return owner->Parent(); }

Scene& Component::OwnerScene() const { return owner->OwnerScene(); }

void Component::SetEnabled(bool enable) {
    if (enabled == enable) return;
    enabled = enable;
    OwnerScene().RefreshComponent(*this);
}

bool Component::IsActiveAndEnabled() const { return enabled && owner->ActiveInHierarchy(); }

void Component::Invoke(std::string name, float delay, std::function<void()> call) {
    Scene& scene = OwnerScene();
    scene.scheduler.Invoke(Id().Packed(), std::move(name), scene.clock.Time() + delay, std::move(call));
}

void Component::InvokeRepeating(std::string name, float delay, float interval, std::function<void()> call) {
    Scene& scene = OwnerScene();
    scene.scheduler.InvokeRepeating(Id().Packed(), std::move(name), scene.clock.Time() + delay, interval,
                                    std::move(call));
}

void Component::CancelInvoke(std::string_view name) { OwnerScene().scheduler.Cancel(Id().Packed(), name); }

void Component::CancelInvoke() { OwnerScene().scheduler.CancelAll(Id().Packed()); }

bool Component::IsInvoking(std::string_view name) const {
    return OwnerScene().scheduler.IsPending(Id().Packed(), name);
}

bool Component::IsInvoking() const { return OwnerScene().scheduler.IsPending(Id().Packed()); }

RoutineHandle Component::StartRoutine(Routine routine) {
    return OwnerScene().routines.Start(Id().Packed(), std::move(routine));
}

void Component::StopRoutine(const RoutineHandle& routine) { OwnerScene().routines.Stop(routine); }

void Component::StopAllRoutines() { OwnerScene().routines.StopAll(Id().Packed()); }

void Component::OnMessage(std::string name, std::function<void()> handler) {
    messageHandlers.emplace_back(std::move(name), std::move(handler));
}

bool Component::HandlesMessage(std::string_view name) const {
    return std::any_of(messageHandlers.begin(), messageHandlers.end(),
                       [&](const auto& handler) { return handler.first == name; });
}

void Component::ReceiveMessage(std::string_view name) {
    auto handlers = messageHandlers;  // a handler may register more
    for (auto& [handlerName, handler] : handlers)
        if (handlerName == name) handler();
}
