/*
 * Builders shared by the particle tests: a solver on its own object, a static box floor linked to
 * the particles, and a soft cube parented under a given solver. None of them steps the world, so a
 * test can still change phases, parents or components before its first step.
 */
#pragma once
#include <memory>
#include <vector>

#include "runtime/core/GameObject.h"
#include "runtime/particles/ParticleColliderLink.h"
#include "runtime/particles/ParticleSolver.h"
#include "runtime/particles/SoftBody.h"
#include "runtime/physics/BoxCollider.h"
#include "runtime/render/Mesh.h"
#include "runtime/render/Primitives.h"
#include "runtime/render/RuntimeMeshes.h"

namespace particles_test {

inline rt::ParticleSolver* MakeSolver() {
    auto* go = rt::GameObject::Create("Solver");
    return go->AddComponent<rt::ParticleSolver>();
}

// A static floor box whose top is at y = 0, linked into the solvers.
inline rt::GameObject* MakeFloor(const char* name = "Floor", float size = 10) {
    auto* go = rt::GameObject::Create(name);
    // The box is 1 high, so its centre sits at -0.5; `size` widens only x and z.
    go->transform()->set_position({0, -0.5f, 0});
    go->AddComponent<rt::BoxCollider>()->set_size({size, 1, size});
    go->AddComponent<rt::ParticleColliderLink>();
    return go;
}

// A cube of 2x2x2 particles (0.2 apart) under the solver at `at`.
inline rt::SoftBody* MakeCube(rt::ParticleSolver* solver, const rt::Vec3& at, int phase = 1, const char* name = "Cube") {
    auto* go = rt::GameObject::Create(name);
    go->transform()->SetParent(solver->transform(), false);
    go->transform()->set_position(at);
    auto* sb = go->AddComponent<rt::SoftBody>();
    // Bits 0, 1 and 2 of i pick the sign of x, y and z: i = 5 gives (0.1, -0.1, 0.1). Particles 0
    // and 7 are therefore opposite corners.
    for (int i = 0; i < 8; ++i) sb->localParticles.push_back(rt::Vec3((i & 1) ? 0.1f : -0.1f, (i & 2) ? 0.1f : -0.1f, (i & 4) ? 0.1f : -0.1f));
    sb->particleRadius = 0.1f;
    sb->SetPhase(phase);
    sb->set_deformationResistance(0.6f);
    return sb;
}

}  // namespace particles_test
