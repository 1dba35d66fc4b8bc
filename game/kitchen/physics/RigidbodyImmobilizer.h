#pragma once
#include "game/kitchen/physics/BaseImmobilizer.h"
#include "runtime/physics/Rigidbody.h"

namespace sushi {

// A rigid piece: freezing makes its body kinematic and its mesh collider solid for the pieces
// that land on it later, and lets the soft bodies see it through its collider.
class RigidbodyImmobilizer : public BaseImmobilizer {
public:
    static void Describe(rt::Fields<RigidbodyImmobilizer>& f) {
        auto base = f.template As<BaseImmobilizer>();
        BaseImmobilizer::Describe(base);
    }

protected:
    void Awake() override;
    void OnCollisionStay(const rt::Collision& c) override;
    void RemoveComponentsOnImmobilized() override;

    rt::Ref<rt::Rigidbody> _rigidbody;
};

}  // namespace sushi
