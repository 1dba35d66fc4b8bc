#pragma once
#include "runtime/core/Behaviour.h"
#include "runtime/core/Fields.h"
#include "runtime/core/Math.h"
#include "runtime/core/Ref.h"
#include "runtime/core/Transform.h"

namespace sushi {

// The aquarium camera's look at a catch: it turns up after the leaping fish for the moment
// before the kitchen opens, and looks straight ahead again when the tank is shown anew.
// Only the camera turns; the tank's rules do not see it.
class AquariumCatchView : public rt::Behaviour {
public:
    float turnRate = 10;      // serialized: share of the remaining turn per second
    float maxPitch = 55;      // serialized, degrees up

    static void Describe(rt::Fields<AquariumCatchView>& f) {
        f.Field("turnRate", &AquariumCatchView::turnRate).Field("maxPitch", &AquariumCatchView::maxPitch);
    }

    void Follow(rt::Transform* target) { _target = target; }
    // Straight ahead at once, following nothing.
    void ResetView();
    bool IsFollowing() const { return static_cast<bool>(_target); }

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    rt::Ref<rt::Transform> _target;
    rt::Quat _initialLocalRotation{1, 0, 0, 0};
};

}  // namespace sushi
