#pragma once
#include "game/kitchen/base/KitchenBaseManager.h"

namespace sushi {

// The gunkan kitchen's service: its plate and turntable sizes, and where a resting piece goes.
class GunkanManager : public KitchenBaseManager<GunkanManager> {
public:
    float GetPlateRadius() const override { return 1.5f; }
    float GetTurntableRadius() const override { return 3.8f; }
    using KitchenBaseManager<GunkanManager>::AddNetaOnSyari;
    using KitchenBaseManager<GunkanManager>::AddNetaCount;
    // Merges the toppings on the rice into "CombinedNeta" meshes.
    void CombineNetaMeshes() { CombineNetaMeshesUnder(Syari()); }
};

}  // namespace sushi
