#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/time/Routine.h"

class GameObject;
class RectTransform;
class Scene;

// Base of everything attached to a scene object. The scene calls the
// lifecycle in this order: Awake when the object is first active,
// OnEnable/OnDisable as it goes live or not, Start before its first Update,
// Update every frame, OnDestroy at the end of the frame it is destroyed in,
// OnApplicationQuit when the application quits.
class Component : public Object {
public:
    GameObject& Owner() const { return *owner; }
    RectTransform& Transform() const;
    // The owner's parent object; null for a root.
    GameObject* Parent() const;
    Scene& OwnerScene() const;

    bool IsEnabled() const { return enabled; }
    void SetEnabled(bool enable);
    bool IsActiveAndEnabled() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationQuit() {}

    // Timed calls by name, owned by this component.
    void Invoke(std::string name, float delay, std::function<void()> call);
    void InvokeRepeating(std::string name, float delay, float interval, std::function<void()> call);
    void CancelInvoke(std::string_view name);
    void CancelInvoke();
    bool IsInvoking(std::string_view name) const;
    bool IsInvoking() const;

    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& routine);
    void StopAllRoutines();

    // Answers the named message `name` sent to this object.
    void OnMessage(std::string name, std::function<void()> handler);
    bool HandlesMessage(std::string_view name) const;
    void ReceiveMessage(std::string_view name);

private:
    friend class GameObject;
    friend class Scene;
    GameObject* owner = nullptr;
    bool enabled = true;
    bool awoken = false;
    bool live = false;  // OnEnable ran and OnDisable has not
    bool started = false;
    bool destroying = false;
    std::vector<std::pair<std::string, std::function<void()>>> messageHandlers;
};
