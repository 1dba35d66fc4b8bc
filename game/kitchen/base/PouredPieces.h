#pragma once
#include <vector>

#include "game/kitchen/physics/BaseImmobilizer.h"
#include "runtime/core/GameObject.h"
#include "runtime/core/Ref.h"
#include "runtime/core/Transform.h"
#include "runtime/physics/Rigidbody.h"

namespace sushi {

// At finishing, every poured piece under `root` that rests on the rice (or the turntable) is
// attached to it, so it goes onto the plate with the piece.
template <typename Manager>
void AttachPouredPieces(Manager& manager, rt::Transform* root, rt::Transform* syari) {
    if (!root) return;
    // Every body first, then the moves: attaching one must not hide another from the walk.
    std::vector<rt::Ref<rt::GameObject>> pieces;
    for (rt::Rigidbody* body : root->GetComponentsInChildren<rt::Rigidbody>(true)) pieces.emplace_back(body->gameObject());
    for (const auto& ref : pieces) {
        rt::GameObject* piece = ref.get();
        if (!piece) continue;
        manager.AddNetaOnSyari(piece->transform());
        // Attached before it settled: its rest check would move it again from the plate.
        if (syari && piece->transform()->IsChildOf(syari))
            for (BaseImmobilizer* immobilizer : piece->GetComponentsInChildren<BaseImmobilizer>(true)) rt::Destroy(immobilizer);
    }
}

}  // namespace sushi
