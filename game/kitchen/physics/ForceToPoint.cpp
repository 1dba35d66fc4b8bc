#include "game/kitchen/physics/ForceToPoint.h"

#include "runtime/core/GameObject.h"
#include "runtime/core/Time.h"

namespace sushi {

void ForceToPoint::Start() { _actor = GetComponent<rt::ParticleActor>(); }

void ForceToPoint::StartForceToCenter() {
    if (_isForced) return;
    _isForced = true;
    const rt::Vec3 e = transform()->localEulerAngles();
    transform()->set_localEulerAngles({e.x, 0, 0});
}

void ForceToPoint::FixedUpdate() {
    rt::ParticleActor* actor = _actor.get();
    if (!_isForced || !actor) return;
    // Impulses add up per step: a shorter step pulls less each time, so the pull per second
    // stays what it is at the default step.
    const float perStep = rt::Time::fixedDeltaTime() / kDefaultFixedStep;
    actor->AddForce((CenterPoint - actor->GetCenter()) * kStrength * perStep, rt::ForceMode::Impulse);
}

RT_REGISTER_COMPONENT(ForceToPoint);

}  // namespace sushi
