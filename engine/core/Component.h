#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Callback.h"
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
    // "Canvas/Button (Button)"
    std::string Describe() const override;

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

    // Timed calls by name, owned by this component (cancelled by name, and
    // with it). The call is bound to `target` when one is given, else to this
    // component, and is skipped once that object is gone:
    //     Invoke("TimeOver", 5.0f, this, &Block_Manager::TimeOver);
    //     Invoke("Close", 1.0f, [this] { Close(); });
    void Invoke(std::string name, float delay, std::function<void()> call);
    template <class Target, class Call>
    void Invoke(std::string name, float delay, Target* target, Call call) {
        Schedule(std::move(name), delay, std::nullopt, Callback<>(target, std::move(call)));
    }
    void InvokeRepeating(std::string name, float delay, float interval, std::function<void()> call);
    template <class Target, class Call>
    void InvokeRepeating(std::string name, float delay, float interval, Target* target, Call call) {
        Schedule(std::move(name), delay, interval, Callback<>(target, std::move(call)));
    }
    void CancelInvoke(std::string_view name);
    void CancelInvoke();
    bool IsInvoking(std::string_view name) const;
    bool IsInvoking() const;

    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& routine);

    // Answers the named message `name` sent to this object.
    void OnMessage(std::string name, std::function<void()> handler);
    bool HandlesMessage(std::string_view name) const;
    void ReceiveMessage(std::string_view name);

private:
    friend class GameObject;
    void Schedule(std::string name, float delay, std::optional<float> interval, Callback<> call);
    friend class Scene;
    GameObject* owner = nullptr;
    bool enabled = true;
    bool awoken = false;
    bool live = false;  // OnEnable ran and OnDisable has not
    bool started = false;
    bool destroying = false;
    std::vector<std::pair<std::string, std::function<void()>>> messageHandlers;
};
