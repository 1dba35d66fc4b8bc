/*
 * Sums the impulses of a step's contacts and gives the body one scaled push at their weighted mean
 * point. Flush empties the sums before it looks for a body, so with none, or a kinematic one, they
 * are dropped and not carried over.
 */
#include "runtime/particles/ParticleRigidbodyLink.h"

#include <cmath>

#include "runtime/core/ComponentType.h"
#include "runtime/core/GameObject.h"
#include "runtime/particles/ParticleWorld.h"
#include "runtime/physics/Rigidbody.h"

namespace rt {

void ParticleRigidbodyLink::OnLiveChanged(bool live) {
    if (auto* w = ParticleWorld::Find()) w->SetRigidbodyLinkLive(this, live);
}

Rigidbody* ParticleRigidbodyLink::rigidbody() const { return GetComponentInParent<Rigidbody>(); }

void ParticleRigidbodyLink::Accumulate(const Vec3& impulse, const Vec3& point) {
    float w = glm::length(impulse);
    if (!(w > 0) || !std::isfinite(w)) return;
    _impulse += impulse;
    // Longer impulses count more: lengths 1 at x=0 and 3 at x=4 give 12 / 4 = 3.
    _torquePoint += point * w;
    _weight += w;
}

void ParticleRigidbodyLink::Flush() {
    _lastImpulse = Vec3(0);
    if (_weight <= 0) return;
    Vec3 impulse = _impulse * strength;
    Vec3 at = _torquePoint / _weight;
    _impulse = Vec3(0), _torquePoint = Vec3(0), _weight = 0;
    Rigidbody* rb = rigidbody();
    if (!rb || rb->isKinematic()) return;
    _lastImpulse = impulse;
    rb->AddForceAtPosition(impulse, at, ForceMode::Impulse);
}

RT_REGISTER_COMPONENT(ParticleRigidbodyLink);

}  // namespace rt
