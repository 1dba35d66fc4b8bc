#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "runtime/core/ComponentType.h"
#include "runtime/core/Object.h"

namespace rt {

class GameObject;
class Transform;

// Something attached to a game object. The lifecycle hooks run in the order the engine documents:
// Awake when first active, OnEnable/OnDisable as it goes live or not, OnDestroy before it is freed.
class Component : public Object {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    ~Component() override = default;

    GameObject* gameObject() const { return _gameObject; }
    Transform* transform() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    // Components that can be switched off (behaviours, colliders, renderers) honour this.
    bool enabled() const { return _enabled; }
    void set_enabled(bool value);
    // Enabled, awake, and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const { return _live; }

    const ComponentType& type() const { return *_type; }

    template <typename T>
    T* GetComponent() const;
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // For runtime components: the engine's own bookkeeping around the hooks above.
    virtual void OnLiveChanged(bool live) { (void)live; }

private:
    friend class GameObject;
    friend class Engine;
    GameObject* _gameObject = nullptr;
    const ComponentType* _type = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _live = false;
    bool _destroyCalled = false;
};

}  // namespace rt
