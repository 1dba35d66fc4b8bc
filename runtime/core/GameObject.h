#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "runtime/core/Component.h"
#include "runtime/core/Object.h"
#include "runtime/core/Transform.h"

namespace rt {

class Scene;

// A node of a scene: name, tag, layer, active flag, a transform and components.
// Owned by the engine; the scene lists its roots.
class GameObject final : public Object {
public:
    // A new active object in `scene` (the scene being built, else the active scene).
    static GameObject* Create(std::string name = "GameObject", Scene* scene = nullptr);
    // An object that belongs to no scene: never awake, used as a template to instantiate.
    static GameObject* CreateDetached(std::string name);

    Transform* transform() const { return _transform; }

    const std::string& tag() const { return _tag; }
    void set_tag(std::string t) { _tag = std::move(t); }
    bool CompareTag(std::string_view t) const { return _tag == t; }
    int layer() const { return _layer; }
    void set_layer(int l) { _layer = l; }

    bool activeSelf() const { return _activeSelf; }
    bool activeInHierarchy() const;
    void SetActive(bool active);

    // Root's scene; null for detached templates.
    Scene* scene() const { return _scene; }

    template <typename T, typename... A>
    T* AddComponent(A&&... args);
    // Adds a component by its registered type (scene files); null when it cannot be created.
    Component* AddComponent(const ComponentType& type);

    template <typename T>
    T* GetComponent() const;
    template <typename T>
    std::vector<T*> GetComponents() const;
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    // Live components in order; the transform comes first.
    std::vector<Component*> components() const;

private:
    friend class Engine;
    friend class Transform;
    // Private, so that objects come from the engine, a friend that keeps them in its own list.
    GameObject() = default;
    Component* Attach(std::unique_ptr<Component> c, const ComponentType& type);

    template <typename T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const;

    std::string _tag = "Untagged";
    int _layer = 0;
    bool _activeSelf = true;
    // While this is null, activeInHierarchy() is false whatever the flags say.
    Scene* _scene = nullptr;
    // Must be set before a search through children, which follows it without a null check.
    Transform* _transform = nullptr;
    // Components already marked destroyed can still be in here, so each lookup tests IsDestroyed()
    // before the type.
    std::vector<std::unique_ptr<Component>> _components;
    size_t _storeIndex = 0;
};

// The component's constructor runs before Attach sets its owner, so it cannot reach the game
// object or its sibling components. `raw` is taken first because the move empties `c`.
template <typename T, typename... A>
T* GameObject::AddComponent(A&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    T* raw = c.get();
    Attach(std::move(c), TypeOf<T>());
    return raw;
}

namespace detail {

// GetComponent asks every component whether it is a T; dynamic_cast answers by walking the class
// tree and comparing type names, which made it most of a frame's work. The answer depends only
// on the component's own class, so it is worked out once per class and kept as an offset.
template <typename T>
T* CastComponent(Component* c) {
    if constexpr (std::is_same_v<T, Component>) {
        return c;
    } else {
        constexpr std::ptrdiff_t kUnknown = PTRDIFF_MIN, kNotA = PTRDIFF_MAX, kAsk = PTRDIFF_MAX - 1;
        const int slot = c->type().slot;
        if (slot < 0) return dynamic_cast<T*>(c);
        thread_local std::vector<std::ptrdiff_t> offsets;
        if (static_cast<size_t>(slot) >= offsets.size()) offsets.resize(static_cast<size_t>(slot) + 1, kUnknown);
        std::ptrdiff_t& offset = offsets[static_cast<size_t>(slot)];
        if (offset == kUnknown) {
            T* t = dynamic_cast<T*>(c);
            // Only a component whose recorded class is its own class speaks for that class.
            if (typeid(*c) != *c->type().info) offset = kAsk;
            else offset = t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : kNotA;
            return t;
        }
        if (offset == kAsk) return dynamic_cast<T*>(c);
        return offset == kNotA ? nullptr : reinterpret_cast<T*>(reinterpret_cast<char*>(c) + offset);
    }
}

}  // namespace detail

template <typename T>
T* GameObject::GetComponent() const {
    for (auto& c : _components)
        if (!c->IsDestroyed())
            if (auto* t = detail::CastComponent<T>(c.get())) return t;
    return nullptr;
}

template <typename T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (auto& c : _components)
        if (!c->IsDestroyed())
            if (auto* t = detail::CastComponent<T>(c.get())) out.push_back(t);
    return out;
}

template <typename T>
void GameObject::CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (IsDestroyed() || (!includeInactive && !activeInHierarchy())) return;
    for (auto& c : _components)
        if (!c->IsDestroyed())
            if (auto* t = detail::CastComponent<T>(c.get())) out.push_back(t);
    for (Transform* child : _transform->children()) child->gameObject()->CollectInChildren(out, includeInactive);
}

// Searches depth first, starting with this object: a match deep under the first child is returned
// before one directly on the second child.
template <typename T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (IsDestroyed() || (!includeInactive && !activeInHierarchy())) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : _transform->children())
        if (T* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <typename T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (const Transform* t = _transform; t; t = t->parent()) {
        const GameObject* go = t->gameObject();
        // Skips the object but keeps climbing, because an ancestor may still qualify. With an
        // inactive parent under an active root, a search from the child passes over both child and
        // parent, then looks at the root.
        if (go->IsDestroyed() || (!includeInactive && !go->activeInHierarchy())) continue;
        if (T* c = go->GetComponent<T>()) return c;
    }
    return nullptr;
}

template <typename T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive);
    return out;
}

// Component conveniences.
template <typename T>
T* Component::GetComponent() const { return _gameObject->GetComponent<T>(); }
// These forward to the owner, so they work only once Attach has set `_gameObject`. They are
// defined here because their bodies need the complete GameObject type.
template <typename T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return _gameObject->GetComponentInChildren<T>(includeInactive);
}
template <typename T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return _gameObject->GetComponentInParent<T>(includeInactive);
}
template <typename T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return _gameObject->GetComponentsInChildren<T>(includeInactive);
}

}  // namespace rt
