/*
 * Tests the particle solver through small soft cubes: resting contact, contact reports, phases,
 * mass and impulses, joining and leaving, repeatability, and the push back on rigid bodies. A cube
 * joins the solver during stepping, so the tests step a little before they read particles or apply
 * forces. Expected positions follow from the fixture's cube, whose particles lie 0.1 from its
 * centre on each axis and have a radius of 0.1.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "runtime/core/Engine.h"
#include "runtime/particles/ParticleRigidbodyLink.h"
#include "runtime/physics/Rigidbody.h"
#include "runtime/physics/SphereCollider.h"
#include "tests/runtime/particles/ParticleFixture.h"
#include "tests/support/World.h"

using namespace rt;
using namespace particles_test;

TEST(ParticleSolver, SoftCubeFallsOntoAColliderAndSettles) {
    rt::testing::World world;
    auto* solver = MakeSolver();
    MakeFloor();
    auto* cube = MakeCube(solver, {0, 1, 0});
    // A couple of steps let the cube join the solver and pick up some speed; after the long run
    // below the same speed must be close to zero.
    world.Step(2);
    ASSERT_TRUE(cube->isInSolver());
    EXPECT_EQ(cube->particleCount(), 8);
    EXPECT_GT(cube->GetMaxParticleSpeed(), 0.0f);
    world.Step(240);
    // Resting on the floor: the lowest particles sit a radius above it, and nothing moves.
    float lowest = 1e9f;
    for (int i = 0; i < cube->particleCount(); ++i) lowest = std::min(lowest, cube->GetParticlePosition(i).y);
    EXPECT_NEAR(lowest, 0.1f, 0.02f);
    EXPECT_LT(cube->GetMaxParticleSpeed(), 0.05f);
    // Shape matching keeps the cube a cube.
    EXPECT_NEAR(glm::length(cube->GetParticlePosition(0) - cube->GetParticlePosition(7)), std::sqrt(3.0f) * 0.2f, 0.03f);
}

TEST(ParticleSolver, ReportsContactsWithDistanceParticleAndCollider) {
    rt::testing::World world;
    auto* solver = MakeSolver();
    auto* floor = MakeFloor();
    auto* cube = MakeCube(solver, {0, 0.5f, 0});
    std::vector<ParticleContact> seen;
    // Counts the calls, because the checks inside the callback prove nothing if it never runs.
    int calls = 0;
    solver->AddCollisionCallback([&](ParticleSolver& s, const std::vector<ParticleContact>& contacts) {
        ++calls;
        for (auto& c : contacts) {
            EXPECT_EQ(s.GetActorOfParticle(c.particle), cube);
            EXPECT_EQ(ParticleSolver::GetCollider(c.colliderId), floor->GetComponent<BoxCollider>());
        }
        // Overwritten on each call, so after stepping it holds the contacts of the last report,
        // when the cube is at rest.
        seen = contacts;
    });
    world.Step(120);
    ASSERT_GT(calls, 0);
    ASSERT_EQ(seen.size(), 4u);  // the bottom four particles
    for (auto& c : seen) {
        // Only an upper bound: a particle pressed slightly into the floor may report a negative
        // distance.
        EXPECT_LT(c.distance, 0.01f);
        EXPECT_NEAR(c.normal.y, 1.0f, 1e-3f);
    }
}

TEST(ParticleSolver, SamePhaseParticlesAndCollidersPassThrough) {
    rt::testing::World world;
    auto* solver = MakeSolver();
    auto* floor = MakeFloor();
    // The ghost gets the floor's phase, 5. The other cubes have phases 1 to 3, so the floor still
    // stops them.
    floor->GetComponent<ParticleColliderLink>()->SetPhase(5);
    auto* ghost = MakeCube(solver, {0, 0.5f, 0}, 5, "Ghost");
    auto* a = MakeCube(solver, {2, 0.5f, 0}, 1, "A");
    auto* b = MakeCube(solver, {2, 1.0f, 0}, 1, "B");
    auto* c = MakeCube(solver, {-2, 0.5f, 0}, 2, "C");
    auto* d = MakeCube(solver, {-2, 1.0f, 0}, 3, "D");
    world.Step(90);
    // From 0.5 down past -0.5, the centre has gone through the floor's top at y = 0.
    EXPECT_LT(ghost->GetCenter().y, -0.5f) << "the floor has the ghost's phase";
    // Same phase: B sinks into A; different phases: D stacks on C.
    EXPECT_LT(std::abs(b->GetCenter().y - a->GetCenter().y), 0.1f);
    // A cube spans 0.2 between particles plus two radii, 0.4 in all, so stacked centres sit about
    // 0.4 apart and 0.35 leaves room for squash.
    EXPECT_GT(d->GetCenter().y - c->GetCenter().y, 0.35f);
}

TEST(ParticleSolver, MassLargestFloatIsImmovableAndImpulsesMoveTheActor) {
    rt::testing::World world;
    auto* solver = MakeSolver();
    auto* pinned = MakeCube(solver, {0, 2, 0}, 1, "Pinned");
    auto* pushed = MakeCube(solver, {3, 2, 0}, 2, "Pushed");
    // Without gravity, the impulses below are the only source of motion.
    solver->gravity = Vec3(0);
    world.Step(3);
    // Masses are set after the first steps, once both cubes are in the solver.
    pinned->SetMass(std::numeric_limits<float>::max());
    pushed->SetMass(2.0f);
    pushed->AddForce({4, 0, 0}, ForceMode::Impulse);  // 2 m/s for 2 kg
    pinned->AddForce({100, 0, 0}, ForceMode::Impulse);
    world.Step(2);
    EXPECT_NEAR(pushed->GetParticleVelocity(0).x, 2.0f, 0.1f);
    // Compared exactly: an immovable actor must take no speed at all from the impulse of 100.
    EXPECT_EQ(pinned->GetMaxParticleSpeed(), 0.0f);
    EXPECT_NEAR(pinned->GetCenter().x, 0.0f, 1e-5f);
}

TEST(ParticleSolver, ActorsLeaveAndRejoinAndFreeTheirParticles) {
    rt::testing::World world;
    auto* solver = MakeSolver();
    auto* cube = MakeCube(solver, {0, 2, 0});
    world.Step(3);
    EXPECT_EQ(solver->activeParticleCount(), 8);
    // Leaving takes effect at once: the count and the speed are read with no step in between, and
    // an actor outside the solver reports speed 0.
    cube->RemoveFromSolver();
    EXPECT_FALSE(cube->isInSolver());
    EXPECT_EQ(solver->activeParticleCount(), 0);
    EXPECT_EQ(cube->GetMaxParticleSpeed(), 0.0f);
    world.Step(2);
    EXPECT_FALSE(cube->isInSolver()) << "a removed actor stays out";
    // Turning the actor off and on again is what lets it rejoin; stepping alone did not.
    cube->set_enabled(false);
    cube->set_enabled(true);
    world.Step(3);
    EXPECT_TRUE(cube->isInSolver());
    // Destroying the solver's object takes its actors out with it.
    Destroy(cube->gameObject());
    // The object destroyed is the cube's. The solver is still there and must have no active
    // particles after this step.
    world.Step(1);
    EXPECT_EQ(solver->activeParticleCount(), 0);
}

TEST(ParticleSolver, SameSeedAndStepsGiveTheSameResult) {
    auto run = [] {
        // Both runs build their own world from the same seed, 7, so they start from equal states.
        rt::testing::World world(7);
        auto* solver = MakeSolver();
        MakeFloor();
        std::vector<SoftBody*> cubes;
        // Each cube has its own phase, so they collide with one another. They are 0.35 apart in
        // height but 0.4 tall, so neighbours touch from the start, and the small x and z offsets
        // make the pile lean.
        for (int i = 0; i < 6; ++i) cubes.push_back(MakeCube(solver, {0.05f * i, 0.4f + 0.35f * i, 0.03f * i}, i + 1));
        world.Step(120);
        std::vector<float> out;
        for (auto* c : cubes) {
            Vec3 p = c->GetCenter();
            out.insert(out.end(), {p.x, p.y, p.z});
        }
        return out;
    };
    // Floats are compared exactly, so any change in the order of the calculations between runs
    // would show.
    EXPECT_EQ(run(), run());
}

TEST(ParticleSolver, ParticlesPushBackOnALinkedDynamicBody) {
    rt::testing::World world;
    auto* solver = MakeSolver();
    solver->gravity = Vec3(0);
    auto* ball = GameObject::Create("Ball");
    ball->transform()->set_position({0, 0, 0});
    auto* rb = ball->AddComponent<Rigidbody>();
    // The solver's gravity acts on the particles; the rigid body's has to be switched off
    // separately.
    rb->set_useGravity(false);
    ball->AddComponent<SphereCollider>()->set_radius(0.3f);
    ball->AddComponent<ParticleColliderLink>();
    auto* link = ball->AddComponent<ParticleRigidbodyLink>();
    auto* cube = MakeCube(solver, {-0.8f, 0, 0});
    world.Step(3);
    // The cube's near side is at -0.8 + 0.2 = -0.6 and the ball's surface at -0.3. At 3 m/s the
    // gap of 0.3 closes in about 0.1 s, well inside the 30 steps.
    cube->AddForce({3, 0, 0}, ForceMode::VelocityChange);
    world.Step(30);
    EXPECT_GT(rb->velocity().x, 0.05f) << "the cube hit the ball and pushed it";
    (void)link;
}
