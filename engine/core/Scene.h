#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Callback.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Ref.h"
#include "engine/time/Clock.h"
#include "engine/time/MainThreadQueue.h"
#include "engine/time/RoutineRunner.h"
#include "engine/time/Scheduler.h"
#include "engine/tween/TweenManager.h"

class Engine;

// A recipe that builds an object tree (a mission, a catalogue entry);
// Scene::Instantiate runs it under a parent.
struct ObjectTemplate {
    std::string name;
    std::function<void(GameObject& root)> build;
};

// The one loaded scene: owns the object tree and the facilities that tick
// with it. The engine makes one with itself; a scene made later (a test's
// own) is the active one while it lives, which the static finds use.
class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The current engine's active scene.
    static Scene& Active();

    Clock clock;
    Scheduler scheduler;
    TweenManager tweens{clock};
    RoutineRunner routines{clock};
    MainThreadQueue mainThread;
    Input input;

    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
    GameObject& Instantiate(const ObjectTemplate& objectTemplate, GameObject* parent);
    // Runs `build` as one step: components added inside get Awake/OnEnable
    // only after the whole tree is there, so Awake can look at siblings.
    void Build(const std::function<void()>& build);

    void Destroy(GameObject& object);
    void Destroy(Component& component);

    std::vector<GameObject*> Roots() const;
    // The first object by that name, depth first in hierarchy order, or by
    // a path "A/B/C" from a root. Active objects only, unless
    // `includeInactive`; even then an active match wins over an inactive one.
    // The one name search: objects, the scene and the script runner use it.
    GameObject* Find(std::string_view nameOrPath, bool includeInactive = false) const;

    template <class T>
    std::vector<T*> FindObjectsOfType() const {
        std::vector<T*> found;
        for (auto& child : root->children) child->CollectInChildren(found, false);
        return found;
    }
    template <class T>
    T* FindObjectOfType() const {
        for (auto& child : root->children)
            if (auto* found = child->GetComponentInChildren<T>()) return found;
        return nullptr;
    }

    // One frame of `seconds`: input, Start, Update, timed calls, tweens,
    // routines, main-thread work, then destruction of what was destroyed.
    void Frame(double seconds);
    // Headless: runs fixed steps (the last one shorter) until `seconds` passed.
    void Advance(double seconds, double step = Clock::DefaultStep);

    // Runs before Update each frame, after the input of the frame is known,
    // for as long as its owner exists.
    template <class Owner, class Call>
    void AddInputHandler(Owner* owner, Call call) {
        AddInputHandler(Callback<>(owner, std::move(call)));
    }
    void AddInputHandler(Callback<> handler);
    // Tells every component the application is quitting.
    void NotifyQuit();

    // Internal to the core: keep lifecycle state in step with activation.
    void RefreshLifecycle(GameObject& subtreeRoot);
    void RefreshComponent(Component& component);
    // How many times a component's lifecycle state was checked so far: what
    // building and activating cost, for tests and benchmarks.
    std::uint64_t LifecycleChecks() const { return lifecycleChecks; }

private:
    Engine& engine;
    Scene* previous = nullptr;  // active again once this one goes
    std::unique_ptr<GameObject> root;
    std::vector<Ref<Component>> pendingStart;
    std::vector<Ref<GameObject>> destroyQueue;
    std::vector<Ref<Component>> componentDestroyQueue;
    std::vector<Callback<>> inputHandlers;
    int buildDepth = 0;
    std::uint64_t lifecycleChecks = 0;
    std::vector<Ref<GameObject>> builtSubtrees;  // touched by the build under way

    void RunStarts();
    void RunUpdates();
    void FlushDestroyed();
    void Dispose(GameObject& object);
    void Dispose(Component& component);
    void ForgetOwner(ObjectId owner);
    friend class GameObject;
};

// Destroys at the end of the frame, in the object's own scene.
void Destroy(GameObject& object);
void Destroy(Component& component);
