#pragma once
#include "runtime/core/Component.h"
#include "runtime/core/Fields.h"
#include "runtime/core/Math.h"

namespace rt {

class Rigidbody;
class ParticleColliderLink;

// Makes particles push back on the dynamic rigid body of this object: what the particles lose
// against the body's linked colliders each step goes to the body as an impulse at the contact.
class ParticleRigidbodyLink : public Component {
public:
    float strength = 1.0f;  // serialized: 0 one-way, 1 full reaction

    static void Describe(Fields<ParticleRigidbodyLink>& f) { f.Field("strength", &ParticleRigidbodyLink::strength); }

    Rigidbody* rigidbody() const;
    // Impulse handed to the body in the last step (for tests and tuning).
    const Vec3& lastImpulse() const { return _lastImpulse; }

    // The solver's side: called per contact, then Flush once a step.
    void Accumulate(const Vec3& impulse, const Vec3& point);
    void Flush();

protected:
    void OnLiveChanged(bool live) override;

private:
    Vec3 _impulse{0, 0, 0};
    Vec3 _torquePoint{0, 0, 0};
    float _weight = 0;
    Vec3 _lastImpulse{0, 0, 0};
};

}  // namespace rt
