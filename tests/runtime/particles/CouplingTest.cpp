#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "runtime/core/Engine.h"
#include "runtime/particles/ParticleRigidbodyLink.h"
#include "runtime/physics/Rigidbody.h"
#include "tests/runtime/particles/ParticleFixture.h"
#include "tests/support/World.h"

using namespace rt;
using namespace particles_test;

namespace {

constexpr float kG = 9.81f;

// Kinetic plus potential energy of a soft body's particles (each carries mass / count).
float ActorEnergy(const SoftBody& sb) {
    const float m = sb.mass() / static_cast<float>(sb.particleCount());
    float e = 0;
    for (int i = 0; i < sb.particleCount(); ++i) {
        const Vec3 v = sb.GetParticleVelocity(i);
        e += m * (0.5f * glm::dot(v, v) + kG * sb.GetParticlePosition(i).y);
    }
    return e;
}

// A free cube of side `side`: kinetic (linear and rotational) plus potential energy.
float BoxEnergy(const Rigidbody& rb, float side) {
    const float m = rb.mass();
    const Vec3 v = rb.velocity();
    const Vec3 w = glm::inverse(rb.rotation()) * rb.angularVelocity();
    const float inertia = m * side * side / 6.0f;  // a solid cube about any axis through its centre
    return m * (0.5f * glm::dot(v, v) + kG * rb.worldCenterOfMass().y) + 0.5f * inertia * glm::dot(w, w);
}

GameObject* MakeFreeBox(float mass, float side, const Vec3& at) {
    auto* go = GameObject::Create("Box");
    go->transform()->set_position(at);
    go->AddComponent<BoxCollider>()->set_size({side, side, side});
    go->AddComponent<Rigidbody>()->set_mass(mass);
    go->AddComponent<ParticleColliderLink>();
    go->AddComponent<ParticleRigidbodyLink>();
    return go;
}

}  // namespace

// A soft body dropped on a free box gives the box at most what it brought: the correction of a
// contact is shared between the particle and the body by their inverse masses.
TEST(ParticleRigidbodyCoupling, TotalEnergyNeverGrows) {
    for (float boxMass : {0.05f, 1.0f, 10.0f}) {
        SCOPED_TRACE(::testing::Message() << "box of " << boxMass << " kg");
        rt::testing::World world;
        auto* solver = MakeSolver();
        MakeFloor();
        const float side = 0.4f;
        auto* box = MakeFreeBox(boxMass, side, {0, side / 2, 0});
        auto* rb = box->GetComponent<Rigidbody>();
        world.Step(5);  // the box settles on the floor
        auto* cube = MakeCube(solver, {0.05f, side + 0.3f + 0.2f, 0.02f});
        cube->SetMass(1.0f);
        world.Step(1);
        const float start = ActorEnergy(*cube) + BoxEnergy(*rb, side);
        float most = start, fastestBox = 0;
        for (int f = 0; f < 180; ++f) {
            world.Step(1);
            most = std::max(most, ActorEnergy(*cube) + BoxEnergy(*rb, side));
            fastestBox = std::max(fastestBox, glm::length(rb->velocity()));
        }
        // A small allowance for the solver's rounding and the body's integration.
        EXPECT_LE(most, start + 0.05f * std::abs(start) + 0.05f) << "energy grew; fastest box " << fastestBox << " m/s";
        // 2.9 J dropped can never send the box faster than all of it would.
        EXPECT_LT(fastestBox, std::sqrt(2.0f * 3.0f / boxMass) + 0.1f);
    }
}

TEST(ParticleRigidbodyCoupling, AHeavyBoxIsBarelyMovedAndALightOneGivesWay) {
    struct Case {
        float boxMass;
        float minSpeed, maxSpeed;  // of the box, pushed sideways by a 1 kg cube at 2 m/s
    };
    const Case cases[] = {{100.0f, 0.0f, 0.06f}, {1.0f, 0.3f, 2.1f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "box of " << c.boxMass << " kg");
        rt::testing::World world;
        auto* solver = MakeSolver();
        solver->gravity = Vec3(0);
        auto* box = MakeFreeBox(c.boxMass, 0.4f, {0, 0, 0});
        auto* rb = box->GetComponent<Rigidbody>();
        rb->set_useGravity(false);
        auto* cube = MakeCube(solver, {-0.8f, 0, 0});
        cube->SetMass(1.0f);
        world.Step(2);
        cube->AddForce({2, 0, 0}, ForceMode::VelocityChange);
        float fastest = 0;
        for (int f = 0; f < 60; ++f) {
            world.Step(1);
            fastest = std::max(fastest, rb->velocity().x);
        }
        EXPECT_GE(fastest, c.minSpeed);
        EXPECT_LE(fastest, c.maxSpeed);
    }
}

// Fast particles never pass through thin boards: the speed limit holds before they move, and a
// crossing between the last and the new position is caught.
TEST(ParticleSolver, FastParticlesDoNotTunnelThroughThinBoards) {
    struct Case {
        const char* what;
        float thickness;
        float dropHeight;
        float launchSpeed;  // downwards, m/s, on top of the fall
        float maxSpeed;     // the solver's limit
    };
    const Case cases[] = {
        {"3 m drop onto 5 cm", 0.05f, 3.0f, 0.0f, 20.0f},
        {"3 m drop onto 1 cm", 0.01f, 3.0f, 0.0f, 20.0f},
        {"thrown at 1000 m/s, limit 20", 0.05f, 0.5f, 1000.0f, 20.0f},
        {"thrown at 60 m/s, high limit", 0.02f, 0.5f, 60.0f, 1000.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        rt::testing::World world;
        auto* solver = MakeSolver();
        solver->maxSpeed = c.maxSpeed;
        auto* board = GameObject::Create("Board");
        board->transform()->set_position({0, -c.thickness / 2, 0});
        board->AddComponent<BoxCollider>()->set_size({4, c.thickness, 4});
        board->AddComponent<ParticleColliderLink>();
        auto* cube = MakeCube(solver, {0, c.dropHeight + 0.2f, 0});
        cube->particleRadius = 0.03f;
        world.Step(1);
        if (c.launchSpeed > 0) cube->AddForce({0, -c.launchSpeed, 0}, ForceMode::VelocityChange);
        float fastest = 0;
        for (int f = 0; f < 150; ++f) {
            world.Step(1);
            fastest = std::max(fastest, cube->GetMaxParticleSpeed());
        }
        for (int i = 0; i < cube->particleCount(); ++i)
            EXPECT_GT(cube->GetParticlePosition(i).y, 0.0f) << "particle " << i << " passed through";
        EXPECT_LE(fastest, c.maxSpeed + 1e-3f);
    }
}
