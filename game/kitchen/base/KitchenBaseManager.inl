#pragma once
// The out-of-line parts of KitchenBaseManager<T>; included by its header only.
#include "game/kitchen/base/ExcludeCombinedToMesh.h"
#include "game/kitchen/base/KitchenMeshCombiner.h"

namespace sushi {

template <typename T>
bool KitchenBaseManager<T>::IncludeCombinedToMeshCondition(const rt::GameObject* object,
                                                           const rt::Transform* exceptParent) {
    if (!object) return false;
    if (exceptParent && object->transform() == exceptParent) return false;
    if (object->name() == COMBINED_NETA_NAME) return false;
    return object->GetComponent<ExcludeCombinedToMesh>() == nullptr;
}

template <typename T>
void KitchenBaseManager<T>::CombineNetaMeshesUnder(rt::Transform* root) {
    if (!root) return;
    KitchenMeshCombiner::Combine(root, [root](const rt::GameObject* go) { return IncludeCombinedToMeshCondition(go, root); });
}

}  // namespace sushi
