/*
 * Declares the draggable nozzle with its drag anchor, its home and the state of its way back.
 * Awake records the home, and the touch handlers then move the state between resting, returning
 * and interrupted.
 */
#pragma once
#include <cstdint>

#include "game/kitchen/gunkan/NozzleRotationer.h"
#include "game/kitchen/physics/ColliderPointer.h"
#include "runtime/core/Behaviour.h"
#include "runtime/core/Fields.h"
#include "runtime/core/Math.h"
#include "runtime/core/Ref.h"
#include "runtime/core/Transform.h"
#include "runtime/render/Camera.h"

namespace sushi {

class GunkanNetaSpawner;

// A tank's nozzle the finger can pull away: it pours while dragged and springs back home when
// let go.
class GunkanNozzle : public rt::Behaviour {
public:
    // ReturnToInitialPositionPaused means a press cancelled the return; the next release starts a
    // fresh tween from wherever the nozzle is.
    enum class State : int { Idle = 0, ReturnToInitialPosition = 1, ReturnToInitialPositionPaused = 2 };

    rt::Ref<rt::Camera> targetCamera;            // serialized; the main camera when not set
    rt::Ref<NozzleRotationer> nozzleRotationer;  // serialized
    // Only z is used, as the depth at which the pointer is turned into a world position.
    rt::Vec3 screenPoint{0, 0, 0};
    rt::Vec3 offset{0, 0, 0};

    static void Describe(rt::Fields<GunkanNozzle>& f) {
        f.Field("targetCamera", &GunkanNozzle::targetCamera).Field("nozzleRotationer", &GunkanNozzle::nozzleRotationer);
    }

    static constexpr float kReturnSpeed = 1.5f;

    State CurrentState() const { return _currentState; }
    GunkanNetaSpawner* Spawner() const { return _netaSpawner.get(); }

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    rt::Camera* ViewCamera() const;
    void OnTouchDown(rt::Camera* camera);
    void OnTouchUp();

    ColliderPointer _pointer;
    rt::Ref<GunkanNetaSpawner> _netaSpawner;
    rt::Ref<rt::Transform> _initialParent;
    rt::Vec3 _initialLocalPosition{0, 0, 0};
    State _currentState = State::Idle;
    // Id of the latest return tween, used to cancel it while the state is ReturnToInitialPosition.
    uint64_t _returnTween = 0;
};

}  // namespace sushi
