/*
 * Forwards a component's queries to its game object and routes enabling through the engine.
 */
#include "runtime/core/Component.h"

#include "runtime/core/Engine.h"
#include "runtime/core/GameObject.h"

namespace rt {

Transform* Component::transform() const { return _gameObject ? _gameObject->transform() : nullptr; }

const std::string& Component::tag() const { return _gameObject->tag(); }

bool Component::CompareTag(std::string_view t) const { return _gameObject && _gameObject->CompareTag(t); }

void Component::set_enabled(bool value) {
    // Before attachment there are no hooks to run, so only the flag is stored for activation to
    // read.
    if (!_gameObject) {
        _enabled = value;
        return;
    }
    Engine::Current().SetComponentEnabled(this, value);
}

}  // namespace rt
