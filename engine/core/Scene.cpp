/*
 * Runs the life of a scene: it builds the object tree, moves components through their lifecycle
 * calls and steps time. Objects hang below a hidden root, and RefreshComponent compares what a
 * component should be with its `awoken` and `live` flags, then makes the calls that are due. Frame
 * fixes the order of work: input, starts, updates, timed calls, tweens, routines, queued
 * main-thread work, and destruction last. Game code can change the tree during any callback, so
 * loops run over copied lists of Refs and ask each Ref again before use.
 */
#include "engine/core/Scene.h"

#include <unordered_set>

#include "engine/core/Dispatch.h"
#include "engine/core/Engine.h"

namespace {
// A lifecycle call into game code: a throw is logged and the frame goes on.
void Run(Component& component, void (Component::*step)(), const char* name) {
    Dispatch(name, &component, [&] { (component.*step)(); });
}

// Lists a parent's components before those of its children. Holding Refs lets callbacks add or
// remove components without upsetting the caller's loop.
void CollectTree(GameObject& object, std::vector<Ref<Component>>& out) {
    for (auto& component : object.Components()) out.emplace_back(component.get());
    for (GameObject* child : object.Children()) CollectTree(*child, out);
}
}  // namespace

Scene::Scene() : engine(Engine::Current()), root(std::make_unique<GameObject>(*this, "")) {
    // Remembered so that the destructor can make the earlier scene active again.
    previous = engine.activeScene;
    engine.activeScene = this;
}

Scene::~Scene() {
    // The tree goes first, while the scheduler, tweens and other members still exist for
    // destructors that use them.
    root.reset();
    if (engine.activeScene == this) engine.activeScene = previous;
}

Scene& Scene::Active() { return Engine::Current().ActiveScene(); }

GameObject& Scene::CreateObject(std::string name, GameObject* parent) {
    GameObject* target = parent ? parent : root.get();
    target->children.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    GameObject& created = *target->children.back();
    created.parent = target;
    return created;
}

GameObject& Scene::Instantiate(const ObjectTemplate& objectTemplate, GameObject* parent) {
    GameObject* created = nullptr;
    // Building inside Build holds back Awake and OnEnable until the template has finished setting
    // up the whole object.
    Build([&] {
        created = &CreateObject(objectTemplate.name, parent);
        if (objectTemplate.build) objectTemplate.build(*created);
    });
    return *created;
}

void Scene::Build(const std::function<void()>& build) {
    ++buildDepth;
    build();
    // Nested builds only add to the list; the outermost one refreshes it.
    if (--buildDepth > 0) return;
    // Only what the build touched, each subtree once and outermost first:
    // adding an entry to a long list costs the entry, not the whole scene.
    std::vector<Ref<GameObject>> touched;
    // Emptied before any callback runs, because an Awake may start a build of its own and fill the
    // list again.
    touched.swap(builtSubtrees);
    std::unordered_set<const GameObject*> marked;
    for (auto& ref : touched)
        if (auto* object = ref.Get()) marked.insert(object);
    std::unordered_set<const GameObject*> refreshed;
    for (auto& ref : touched) {
        GameObject* object = ref.Get();
        if (!object || !refreshed.insert(object).second) continue;
        bool inside = false;
        // If Panel, Panel/Button and Panel again were touched, Panel is refreshed once and Button
        // is skipped, since Panel's refresh already covers it.
        for (const GameObject* up = object->parent; up && !inside; up = up->parent) inside = marked.contains(up);
        if (!inside) RefreshLifecycle(*object);
    }
}

void Scene::Destroy(GameObject& object) {
    if (object.destroying) return;
    // Only marks and queues, so references held by running code stay valid; the object leaves the
    // tree in FlushDestroyed. The flag also keeps a second request out of the queue.
    object.destroying = true;
    destroyQueue.emplace_back(&object);
}

void Scene::Destroy(Component& component) {
    if (component.destroying) return;
    component.destroying = true;
    componentDestroyQueue.emplace_back(&component);
}

std::vector<GameObject*> Scene::Roots() const { return root->Children(); }

GameObject* Scene::Find(std::string_view nameOrPath, bool includeInactive) const {
    // A slash makes it a path from the roots; a plain name is searched for at any depth.
    if (nameOrPath.find('/') != std::string_view::npos) {
        GameObject* found = root->FindChild(nameOrPath);
        return found && (includeInactive || found->ActiveInHierarchy()) ? found : nullptr;
    }
    std::function<GameObject*(GameObject&, bool)> search = [&](GameObject& object, bool activeOnly) -> GameObject* {
        // Checking the object's own flag is enough here, since the search never descends below an
        // inactive object.
        if (activeOnly && !object.ActiveSelf()) return nullptr;
        // The hidden root is excluded by address, so it is never handed out.
        if (object.name == nameOrPath && &object != root.get()) return &object;
        for (GameObject* child : object.Children())
            if (auto* found = search(*child, activeOnly)) return found;
        return nullptr;
    };
    // Active objects are preferred even when inactive ones are allowed: the second pass runs only
    // if the first finds nothing.
    if (GameObject* active = search(*root, true)) return active;
    return includeInactive ? search(*root, false) : nullptr;
}

void Scene::RefreshLifecycle(GameObject& subtreeRoot) {
    // During a build the request is only recorded; Build replays it at the end.
    if (buildDepth > 0) {
        builtSubtrees.emplace_back(&subtreeRoot);
        return;
    }
    std::vector<Ref<Component>> components;
    CollectTree(subtreeRoot, components);
    for (auto& component : components)
        if (auto* live = component.Get()) RefreshComponent(*live);
}

void Scene::RefreshComponent(Component& component) {
    if (buildDepth > 0) {
        builtSubtrees.emplace_back(component.owner);
        return;
    }
    ++lifecycleChecks;
    Ref<Component> alive(component);
    bool objectActive = component.owner->ActiveInHierarchy() && !component.destroying;
    if (objectActive && !component.awoken) {
        // Set before the call, so a refresh triggered from inside Awake does not run Awake again.
        component.awoken = true;
        Run(component, &Component::Awake, "Awake");
        if (!alive) return;
    }
    // `enabled` is read after Awake, so a component that clears it there gets no OnEnable.
    bool shouldBeLive = objectActive && component.enabled;
    if (shouldBeLive && !component.live) {
        component.live = true;
        // Start waits for RunStarts. A component switched off and on before then is queued twice,
        // and the `started` check there drops the repeat.
        if (!component.started) pendingStart.emplace_back(&component);
        Run(component, &Component::OnEnable, "OnEnable");
    } else if (!shouldBeLive && component.live) {
        component.live = false;
        Run(component, &Component::OnDisable, "OnDisable");
    }
}

void Scene::AddInputHandler(Callback<> handler) { inputHandlers.push_back(std::move(handler)); }

void Scene::Frame(double seconds) {
    clock.BeginFrame(seconds);
    input.BeginFrame();
    std::erase_if(inputHandlers, [](const Callback<>& handler) { return !handler; });
    auto handlers = inputHandlers;  // a handler may add another
    for (auto& handler : handlers) Dispatch("input handler", handler.Owner(), handler);
    // Starts come before updates, so a component made live by an input handler gets Start and its
    // first Update in this frame. One made live during the updates waits for the next frame's
    // starts.
    RunStarts();
    RunUpdates();
    scheduler.RunDue(clock.Time());
    tweens.Step();
    routines.ResumeDue();
    mainThread.Drain();
    FlushDestroyed();
}

void Scene::Advance(double seconds, double step) {
    double left = seconds;
    // Advancing 0.25 by steps of 0.1 runs frames of 0.1, 0.1 and 0.05. The small threshold keeps
    // rounding leftovers from adding another frame; `step` must be above zero or the loop does not
    // end.
    while (left > 1e-9) {
        double frame = left < step ? left : step;
        Frame(frame);
        left -= frame;
    }
}

void Scene::RunStarts() {
    std::vector<Ref<Component>> starting;
    // Components that become live during a Start go into the emptied list and start next frame.
    starting.swap(pendingStart);
    for (auto& ref : starting) {
        Component* component = ref.Get();
        if (!component || component->started) continue;
        if (!component->live) {
            pendingStart.push_back(ref);  // starts once it is live again
            continue;
        }
        component->started = true;
        Run(*component, &Component::Start, "Start");
    }
}

void Scene::RunUpdates() {
    std::vector<Ref<Component>> components;
    // Taken once per frame: components added during the updates are not visited until the next
    // one.
    CollectTree(*root, components);
    for (auto& ref : components) {
        Component* component = ref.Get();
        if (component && component->live && component->started) Run(*component, &Component::Update, "Update");
    }
}

void Scene::FlushDestroyed() {
    // Destroying may destroy more (OnDestroy can call Destroy): loop until quiet.
    while (!destroyQueue.empty() || !componentDestroyQueue.empty()) {
        // Swapped out first, because OnDisable and OnDestroy may queue more while this batch runs;
        // the outer loop then picks those up.
        std::vector<Ref<Component>> components;
        components.swap(componentDestroyQueue);
        for (auto& ref : components)
            if (auto* component = ref.Get()) Dispose(*component);
        std::vector<Ref<GameObject>> objects;
        objects.swap(destroyQueue);
        for (auto& ref : objects)
            if (auto* object = ref.Get()) Dispose(*object);
    }
}

void Scene::Dispose(Component& component) {
    Ref<Component> alive(component);
    if (component.live) {
        component.live = false;
        Run(component, &Component::OnDisable, "OnDisable");
    }
    if (!alive) return;
    // A component that never woke gets no OnDestroy, so Awake and OnDestroy stay paired.
    if (component.awoken) Run(component, &Component::OnDestroy, "OnDestroy");
    if (!alive) return;
    // Timed calls, tweens and routines are dropped while the component still exists, so none is
    // left to run for a freed owner.
    ForgetOwner(component.Id());
    auto& list = component.owner->components;
    std::erase_if(list, [&](auto& owned) { return owned.get() == &component; });
}

void Scene::Dispose(GameObject& object) {
    object.destroying = true;
    std::vector<Ref<Component>> components;
    CollectTree(object, components);
    for (auto& ref : components) {
        Component* component = ref.Get();
        if (!component) continue;
        // From here RefreshComponent treats it as inactive, so a callback that refreshes the tree
        // cannot make it live again.
        component->destroying = true;
        if (component->live) {
            component->live = false;
            Run(*component, &Component::OnDisable, "OnDisable");
        }
    }
    // A second pass, so the whole subtree has been disabled before the first OnDestroy runs.
    for (auto& ref : components)
        if (auto* component = ref.Get(); component && component->awoken)
            Run(*component, &Component::OnDestroy, "OnDestroy");
    // Comes after the callbacks, so work scheduled from OnDestroy is cancelled too.
    for (auto& ref : components)
        if (auto* component = ref.Get()) ForgetOwner(component->Id());
    std::function<void(GameObject&)> forgetTree = [&](GameObject& node) {
        ForgetOwner(node.Id());
        for (GameObject* child : node.Children()) forgetTree(*child);
    };
    forgetTree(object);
    Ref<GameObject> alive(object);
    // The hidden root has no parent and is therefore not detached here.
    if (alive && object.parent) object.Detach();  // the unique_ptr dies here
}

void Scene::ForgetOwner(ObjectId owner) {
    scheduler.CancelAll(owner.Packed());
    tweens.KillAll(owner);
    routines.StopAll(owner);
}

void Scene::NotifyQuit() {
    std::vector<Ref<Component>> components;
    CollectTree(*root, components);
    // Asks only whether the object is active, so a disabled component on an active object is told
    // as well.
    for (auto& ref : components)
        if (auto* component = ref.Get(); component && component->owner->ActiveInHierarchy())
            Run(*component, &Component::OnApplicationQuit, "OnApplicationQuit");
}

void Destroy(GameObject& object) { object.OwnerScene().Destroy(object); }
void Destroy(Component& component) { component.OwnerScene().Destroy(component); }
