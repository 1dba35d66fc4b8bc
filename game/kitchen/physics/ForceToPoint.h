#pragma once
#include "runtime/core/Behaviour.h"
#include "runtime/particles/ParticleActor.h"

namespace sushi {

// Pulls a soft body towards a point while switched on, harder the further it is.
class ForceToPoint : public rt::Behaviour {
public:
    bool IsStart = false;                // serialized
    rt::Vec3 CenterPoint{0, 0, 0};       // serialized: world

    static void Describe(rt::Fields<ForceToPoint>& f) {
        f.Field("IsStart", &ForceToPoint::IsStart).Field("CenterPoint", &ForceToPoint::CenterPoint);
    }

    // The pull per unit of distance, as an impulse each step of the default length.
    static constexpr float kStrength = 8;
    static constexpr float kDefaultFixedStep = 0.02f;

    void StartForceToCenter();
    void StopForceToCenter() { _isForced = false; }
    bool IsForced() const { return _isForced; }

protected:
    void Start() override;
    void Update() override { _isForced = IsStart; }
    void FixedUpdate() override;

private:
    rt::Ref<rt::ParticleActor> _actor;
    bool _isForced = false;
};

}  // namespace sushi
