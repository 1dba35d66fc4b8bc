#pragma once
#include "game/kitchen/gunkan/GunkanNozzleControllerBase.h"

namespace sushi {

// The gunkan kitchen's nozzles: the topping chosen in the menu pours.
class GunkanNozzleController : public GunkanNozzleControllerBase {
public:
    static void Describe(rt::Fields<GunkanNozzleController>& f) {
        auto base = f.template As<GunkanNozzleControllerBase>();
        GunkanNozzleControllerBase::Describe(base);
    }
    static constexpr float kNetaRaycastDistance = 15;

    NetaType GetSelectedNetaType() const override;
    float NetaRaycastDistance() const override { return kNetaRaycastDistance; }
};

}  // namespace sushi
