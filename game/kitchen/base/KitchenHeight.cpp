#include "game/kitchen/base/KitchenHeight.h"

#include "runtime/core/Bounds.h"
#include "runtime/core/GameObject.h"
#include "runtime/render/MeshRenderer.h"
#include "runtime/render/SkinnedMeshRenderer.h"

namespace sushi {

float KitchenHeight::HeightFromOrigin(const rt::GameObject* object) {
    if (!object || object->IsDestroyed()) return 0;
    rt::Bounds box;  // at the origin, no size: the height counts from world 0
    for (auto* r : object->GetComponentsInChildren<rt::MeshRenderer>())
        if (r->enabled()) box.Encapsulate(r->bounds());
    for (auto* r : object->GetComponentsInChildren<rt::SkinnedMeshRenderer>())
        if (r->enabled()) box.Encapsulate(r->bounds());
    return box.size().y;
}

}  // namespace sushi
