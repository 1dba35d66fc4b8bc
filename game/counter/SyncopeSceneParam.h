#pragma once
#include "runtime/core/GameObject.h"
#include "runtime/core/Ref.h"
#include "runtime/render/Material.h"

namespace sushi {

// What the fainting cut-scene needs from the counter: who fainted, and the room's look.
struct SyncopeSceneParam {
    rt::Ref<rt::GameObject> customerPrefab;
    rt::Ref<rt::Material> bgMaterial;
};

}  // namespace sushi
