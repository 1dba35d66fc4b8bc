/*
 * Routes object creation to the current engine and keeps an object's active flag and component
 * list. Each change is written to the object first, and the engine hears of it only if the
 * object's effective activity changed or a component joined a live object.
 */
#include "runtime/core/GameObject.h"

#include "runtime/core/Engine.h"
#include "runtime/core/Log.h"
#include "runtime/scene/Scene.h"

namespace rt {

GameObject* GameObject::Create(std::string name, Scene* scene) {
    return Engine::Current().CreateObject(std::move(name), scene, false);
}

GameObject* GameObject::CreateDetached(std::string name) {
    return Engine::Current().CreateObject(std::move(name), nullptr, true);
}

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = _transform; t; t = t->parent())
        if (!t->gameObject()->_activeSelf) return false;
    return _scene != nullptr;
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active || IsDestroyed()) {
        _activeSelf = active;
        return;
    }
    // Activity is measured on both sides of the write, since a parent can mask the flag. Under an
    // inactive parent, SetActive(true) gives false before and after, so only the flag changes.
    bool was = activeInHierarchy();
    _activeSelf = active;
    bool now = activeInHierarchy();
    if (was == now) return;
    if (now)
        Engine::Current().ActivateTree(this);
    else
        Engine::Current().DeactivateTree(this);
}

Component* GameObject::Attach(std::unique_ptr<Component> c, const ComponentType& type) {
    Component* raw = c.get();
    raw->_gameObject = this;
    raw->_type = &type;
    raw->set_name(name());
    _components.push_back(std::move(c));
    // A late component is marked destroyed too, so lookups skip it, yet the caller still gets a
    // non-null pointer.
    if (IsDestroyed()) {
        raw->MarkDestroyed();
        return raw;
    }
    Engine::Current().OnComponentAttached(raw);
    return raw;
}

Component* GameObject::AddComponent(const ComponentType& type) {
    if (!type.create) {
        Log::Error("AddComponent: {} cannot be created by name", type.name);
        return nullptr;
    }
    return Attach(type.create(), type);
}

std::vector<Component*> GameObject::components() const {
    std::vector<Component*> out;
    for (auto& c : _components)
        if (!c->IsDestroyed()) out.push_back(c.get());
    return out;
}

}  // namespace rt
