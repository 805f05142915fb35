/*
 * Keeps the tree of scene objects, in which each parent owns its children and each child points
 * back at its parent. Top-level objects hang under the scene's own root, which Parent hides.
 * Moving an object takes it out with Detach and puts it back elsewhere. A new parent, a changed
 * active flag or an attached component is reported to the scene, which refreshes the lifecycle.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

GameObject::GameObject(Scene& scene, std::string name) : name(std::move(name)), scene(scene) {}

GameObject::~GameObject() {
    // Components before children: a component may still look at its children.
    components.clear();
    children.clear();
}

GameObject* GameObject::Parent() const {
    // The scene's own root is not part of the authored tree.
    return parent && parent->parent ? parent : nullptr;
}

std::vector<GameObject*> GameObject::Children() const {
    std::vector<GameObject*> list;
    list.reserve(children.size());
    for (auto& child : children) list.push_back(child.get());
    return list;
}

// Needs a parent. The returned pointer is the object's only owner, so dropping it destroys the
// object.
std::unique_ptr<GameObject> GameObject::Detach() {
    auto& siblings = parent->children;
    auto found = std::find_if(siblings.begin(), siblings.end(), [&](auto& child) { return child.get() == this; });
    std::unique_ptr<GameObject> self = std::move(*found);
    siblings.erase(found);
    parent = nullptr;
    return self;
}

void GameObject::SetParent(GameObject* newParent) {
    GameObject* target = newParent ? newParent : scene.root.get();
    if (target == parent) return;
    // Walks up from the new parent. With A above B above C, moving A under C meets C, B and then A
    // itself, so the call changes nothing.
    for (GameObject* up = target; up; up = up->parent)
        if (up == this) return;  // would make a cycle
    auto self = Detach();
    parent = target;
    target->children.push_back(std::move(self));
    scene.RefreshLifecycle(*this);
}

int GameObject::SiblingIndex() const {
    auto& siblings = parent->children;
    for (std::size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == this) return static_cast<int>(i);
    return -1;
}

void GameObject::SetSiblingIndex(int index) {
    auto& siblings = parent->children;
    // Detach clears parent, so it is kept here and restored.
    GameObject* keepParent = parent;
    auto self = Detach();
    parent = keepParent;
    // The index counts with the object already taken out: in A, B, C, moving A to 1 gives B, A, C.
    // SetAsLastSibling passes 3 there, which is clamped to 2, the end.
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, std::move(self));
}

void GameObject::SetAsLastSibling() { SetSiblingIndex(static_cast<int>(parent->children.size())); }

// Each part of the path picks the first child of that name, with no second try at a later namesake
// if the rest is not found below it. An empty path gives the object itself.
GameObject* GameObject::FindChild(std::string_view path) const {
    const GameObject* current = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        const GameObject* next = nullptr;
        for (auto& child : current->children)
            if (child->name == part) {
                next = child.get();
                break;
            }
        if (!next) return nullptr;
        current = next;
    }
    return const_cast<GameObject*>(current);
}

std::string GameObject::Path() const { return Parent() ? Parent()->Path() + "/" + name : name; }

bool GameObject::ActiveInHierarchy() const {
    for (const GameObject* object = this; object; object = object->parent)
        if (!object->activeSelf) return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (activeSelf == active) return;
    activeSelf = active;
    scene.RefreshLifecycle(*this);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    // Set before the refresh, because the component reaches its scene and transform through its
    // owner.
    component->owner = this;
    Component& attached = *component;
    components.push_back(std::move(component));
    scene.RefreshComponent(attached);
}

void GameObject::SendMessage(std::string_view message, SendMessageOptions options) {
    if (!ActiveInHierarchy()) return;
    bool received = false;
    // Collected as Refs before any handler runs, since a handler may destroy or add components.
    // One destroyed meanwhile resolves to null and is skipped.
    std::vector<Ref<Component>> receivers;
    for (auto& component : components)
        if (component->HandlesMessage(message)) receivers.emplace_back(component.get());
    for (auto& receiver : receivers)
        if (auto* component = receiver.Get()) {
            component->ReceiveMessage(message);
            received = true;
        }
    if (!received && options == SendMessageOptions::RequireReceiver)
        Log::Error("SendMessage " + std::string(message) + " has no receiver!");
}
