#pragma once
#include "game/kitchen/gunkan/NozzleRotationer.h"
#include "game/kitchen/physics/ColliderPointer.h"
#include "runtime/core/Behaviour.h"
#include "runtime/core/Fields.h"
#include "runtime/core/Math.h"
#include "runtime/core/Ref.h"
#include "runtime/render/Camera.h"

namespace sushi {


// One tank of the carousel: dragging it turns the drum, a flick lets the drum spin on, and
// lifting the finger selects its topping.
class GunkanNetaTank : public rt::Behaviour {
public:
    rt::Ref<rt::Camera> targetCamera;          // serialized
    rt::Ref<NozzleRotationer> nozzleRotationer;  // serialized
    int Index = 0;

    static void Describe(rt::Fields<GunkanNetaTank>& f) {
        f.Field("targetCamera", &GunkanNetaTank::targetCamera).Field("nozzleRotationer", &GunkanNetaTank::nozzleRotationer);
    }

protected:
    void Update() override;
    void OnDisable() override { _pointer.Reset(); }
    void OnBecameVisible() override;
    void OnBecameInvisible() override;

private:
    rt::Camera* ViewCamera() const;
    void OnTouchDown(rt::Camera* camera);
    void OnTouchUp(rt::Camera* camera);

    ColliderPointer _pointer;
    rt::Vec3 _screenPoint{0, 0, 0};
    rt::Vec3 _lastOnMousePosition{0, 0, 0};
};

}  // namespace sushi
