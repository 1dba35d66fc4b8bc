#pragma once
#include "runtime/core/Math.h"

namespace rt {

// One particle touching (or about to touch) a linked collider during a solver step.
struct ParticleContact {
    int particle = -1;    // solver index of the particle (ParticleSolver::GetActorOfParticle)
    int colliderId = -1;  // ParticleColliderLink::colliderId (ParticleSolver::GetCollider)
    float distance = 0;   // gap between the particle's surface and the collider's, negative when sunk in
    Vec3 point{0, 0, 0};  // on the collider's surface
    Vec3 normal{0, 1, 0}; // out of the collider
};

}  // namespace rt
