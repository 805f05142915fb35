/*
 * Represents one tree node and offers typed lookups over it. Ownership runs downward through
 * unique_ptr, from a node to its children and components, while `parent` is a plain back pointer
 * that Scene sets on creating a node. AddComponent builds a component and hands it to Attach; the
 * GetComponent family then searches by dynamic_cast, so a base class matches as well as the exact
 * type. Scene, a friend, also marks nodes as destroying and detaches them when it disposes of
 * them.
 */
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/RectTransform.h"

enum class SendMessageOptions { RequireReceiver, DontRequireReceiver };

// A node of the scene tree. It owns its children and its components; the
// scene owns the roots. Destroy through Scene::Destroy, never delete.
class GameObject final : public Object {
public:
    GameObject(Scene& scene, std::string name);
    ~GameObject() override;

    std::string name;

    RectTransform& Transform() { return rectTransform; }
    const RectTransform& Transform() const { return rectTransform; }
    Scene& OwnerScene() const { return scene; }

    GameObject* Parent() const;
    void SetParent(GameObject* newParent);  // null: a root of the scene
    std::size_t ChildCount() const { return children.size(); }
    // No bounds check: `index` must be below ChildCount().
    GameObject& Child(std::size_t index) const { return *children[index]; }
    std::vector<GameObject*> Children() const;
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    // A direct child by name, or a path of names "A/B/C".
    GameObject* FindChild(std::string_view path) const;
    // "Root/Child/Grandchild", for logs and automation.
    std::string Path() const;
    std::string Describe() const override { return Path(); }

    bool ActiveSelf() const { return activeSelf; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);
    bool IsDestroying() const { return destroying; }

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        // The component lives on the heap, so this reference still holds after the owning pointer
        // moves.
        T& added = *component;
        Attach(std::move(component));
        return added;
    }

    template <class T>
    T* GetComponent() const {
        // The first match in list order wins; GetComponents reaches further ones.
        for (auto& component : components)
            if (auto* match = dynamic_cast<T*>(component.get())) return match;
        return nullptr;
    }

    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (auto& component : components)
            if (auto* match = dynamic_cast<T*>(component.get())) found.push_back(match);
        return found;
    }

    // Depth first, this object first; inactive objects only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        // An inactive node ends the search for its whole subtree.
        if (!includeInactive && !ActiveInHierarchy()) return nullptr;
        if (auto* own = GetComponent<T>()) return own;
        for (auto& child : children)
            if (auto* found = child->GetComponentInChildren<T>(includeInactive)) return found;
        return nullptr;
    }

    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        // One vector is passed down the recursion, so a parent's matches come before its
        // children's.
        CollectInChildren(found, includeInactive);
        return found;
    }

    // This is the live list, not a copy: adding or removing a component while looping over it can
    // invalidate the iterators. Scene copies into Refs before it runs callbacks.
    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

    // Calls the handlers of `message` on every component of this object. An
    // inactive object receives nothing.
    void SendMessage(std::string_view message, SendMessageOptions options = SendMessageOptions::RequireReceiver);

private:
    friend class Scene;
    Scene& scene;
    RectTransform rectTransform{*this};
    GameObject* parent = nullptr;
    // Members are destroyed in reverse order, so a node's components go before its children.
    std::vector<std::unique_ptr<GameObject>> children;
    std::vector<std::unique_ptr<Component>> components;
    bool activeSelf = true;
    // Set once destruction is requested; the node stays in the tree until Scene flushes its queue.
    bool destroying = false;

    void Attach(std::unique_ptr<Component> component);
    std::unique_ptr<GameObject> Detach();

    template <class T>
    void CollectInChildren(std::vector<T*>& found, bool includeInactive) const {
        if (!includeInactive && !ActiveInHierarchy()) return;
        for (auto& component : components)
            if (auto* match = dynamic_cast<T*>(component.get())) found.push_back(match);
        for (auto& child : children) child->CollectInChildren(found, includeInactive);
    }
};
