#pragma once
#include "game/kitchen/gunkan/GunkanNozzleControllerBase.h"

namespace sushi {

class NigiriDecorator;

// The nigiri decorations that pour (spring onion, onion, mayonnaise): the selected
// decoration's nozzle follows the finger, unless a slice is being dragged.
class NigiriNozzleController : public GunkanNozzleControllerBase {
public:
    rt::Ref<NigiriDecorator> nigiriDecorator;  // serialized

    static void Describe(rt::Fields<NigiriNozzleController>& f) {
        auto base = f.template As<GunkanNozzleControllerBase>();
        GunkanNozzleControllerBase::Describe(base);
        f.Field("nigiriDecorator", &NigiriNozzleController::nigiriDecorator);
    }
    static constexpr float kNetaRaycastDistance = 10;

    NetaType GetSelectedNetaType() const override;
    float NetaRaycastDistance() const override { return kNetaRaycastDistance; }

protected:
    bool CanStartTouch() const override;
};

}  // namespace sushi
