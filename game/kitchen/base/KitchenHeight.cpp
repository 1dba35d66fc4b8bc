/*
 * Measures how far a piece's drawn bounds extend from a floor height, and reads that floor from
 * the turntable's parent, or from the turntable itself when it has none.
 */
#include "game/kitchen/base/KitchenHeight.h"

#include "runtime/core/Bounds.h"
#include "runtime/core/GameObject.h"
#include "runtime/core/Transform.h"
#include "runtime/render/MeshRenderer.h"
#include "runtime/render/SkinnedMeshRenderer.h"

namespace sushi {

float KitchenHeight::HeightAbove(const rt::GameObject* object, float floorY) {
    if (!object || object->IsDestroyed()) return 0;
    rt::Bounds box({0, floorY, 0}, {0, 0, 0});  // on the floor, no size: the height counts from there
    for (auto* r : object->GetComponentsInChildren<rt::MeshRenderer>())
        if (r->enabled()) box.Encapsulate(r->bounds());
    for (auto* r : object->GetComponentsInChildren<rt::SkinnedMeshRenderer>())
        if (r->enabled()) box.Encapsulate(r->bounds());
    // The box also holds floorY, so a piece spanning 1.2 to 1.5 over a floor at 1.0 measures 0.5,
    // not 0.3.
    return box.size().y;
}

float KitchenHeight::FloorOf(const rt::Transform* turntable) {
    if (!turntable) return 0;
    const rt::Transform* root = turntable->parent() ? turntable->parent() : turntable;
    return root->position().y;
}

}  // namespace sushi
