#pragma once
#include "game/kitchen/base/KitchenBaseManager.h"

namespace sushi {

// The nigiri kitchen's service: its plate and turntable sizes, and where a resting piece goes.
class NigiriManager : public KitchenBaseManager<NigiriManager> {
public:
    float GetPlateRadius() const override { return 1.24f; }
    float GetTurntableRadius() const override { return 1.25f; }
    // True from the touch that takes a topping slice until that drag ends.
    bool IsNetaDragged = false;
    using KitchenBaseManager<NigiriManager>::AddNetaOnSyari;
    using KitchenBaseManager<NigiriManager>::AddNetaCount;
};

}  // namespace sushi
