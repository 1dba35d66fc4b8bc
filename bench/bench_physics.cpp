// A kitchen's load: a pile of small pieces glued by fixed joints settling on a mesh floor.
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>
#include <BulletDynamics/ConstraintSolver/btFixedConstraint.h>

#include <memory>

#include "runtime/core/Engine.h"
#include "runtime/core/Log.h"
#include "runtime/core/Time.h"
#include "runtime/core/Transform.h"
#include "runtime/physics/BoxCollider.h"
#include "runtime/physics/FixedJoint.h"
#include "runtime/physics/MeshCollider.h"
#include "runtime/physics/Physics.h"
#include "runtime/physics/Rigidbody.h"
#include "tests/support/BumpyFloor.h"

namespace {

// Args: joints (0/1) and solver iterations.
void Pile(benchmark::State& state) {
    // Both arguments arrive as int64_t; the first is read as a flag, the second narrowed to the
    // int that the solver setting takes.
    const bool joints = state.range(0) != 0;
    const int iterations = static_cast<int>(state.range(1));
    constexpr int kBodies = 300, kSteps = 150;
    rt::Log::SetConsoleLevel(rt::LogLevel::Error);
    double steps = 0;
    for (auto _ : state) {
        // Building the engine and the pile is setup, so it runs with the clock stopped.
        state.PauseTiming();
        auto engine = std::make_unique<rt::Engine>();
        rt::Physics::set_defaultSolverIterations(iterations);
        auto* floor = rt::GameObject::Create("Floor");
        floor->AddComponent<rt::MeshCollider>()->set_sharedMesh(rt::testing::BumpyFloor(20, 10));
        std::vector<rt::Rigidbody*> bodies;
        for (int i = 0; i < kBodies; ++i) {
            auto* go = rt::GameObject::Create("Piece");
            // Splits the index into a grid of 10 by 10 pieces in 3 layers: i = 137 gives x = 7, z
            // = 3, y = 1.
            int x = i % 10, z = (i / 10) % 10, y = i / 100;
            // A 0.16 pitch with 0.12 boxes leaves 0.04 of air between neighbours, so no two pieces
            // start in contact.
            go->transform()->set_position({x * 0.16f - 0.8f, 0.1f + y * 0.16f, z * 0.16f - 0.8f});
            go->AddComponent<rt::BoxCollider>()->set_size({0.12f, 0.12f, 0.12f});
            bodies.push_back(go->AddComponent<rt::Rigidbody>());
        }
        if (joints)
            for (int i = 0; i < kBodies; ++i)
                for (int offset : {1, 10, 100, 11, 110}) {  // neighbours in the pile
                    auto* j = bodies[static_cast<size_t>(i)]->gameObject()->AddComponent<rt::FixedJoint>();
                    // Offsets 1, 10 and 100 reach the next piece in x, z and y; 11 and 110 are
                    // diagonals. The modulo wraps, so piece 299 with offset 1 ties to piece 0.
                    // Each piece thus owns five joints, 1500 in all, some spanning the pile.
                    j->set_connectedBody(bodies[static_cast<size_t>((i + offset) % kBodies)]);
                }
        engine->Frame(0.02);  // builds the scene
        state.ResumeTiming();
        for (int s = 0; s < kSteps; ++s) engine->Frame(0.02);
        state.PauseTiming();
        steps += kSteps;
        // Tears the engine down off the clock, before the next iteration makes its own. Timing
        // must run again at the loop's end, because the next PauseTiming expects a running clock.
        engine.reset();
        state.ResumeTiming();
    }
    // A rate divides the count by the time, and kInvert flips it to seconds per step: 450 steps in
    // 0.9 s show as 0.002.
    state.counters["s_per_step"] = benchmark::Counter(steps, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

// The count is fixed at three because one iteration already holds 150 steps plus a costly untimed
// setup.
BENCHMARK(Pile)->Args({1, 10})->Args({0, 10})->Args({1, 4})->Args({0, 4})->ArgNames({"joints", "iterations"})
    ->Unit(benchmark::kMillisecond)->Iterations(3);

// The peer: the same scene on Bullet alone (same shapes, margins, friction, joints, step).
void RawBulletPile(benchmark::State& state) {
    // Only the joints are an argument here. The solver keeps Bullet's default of 10 iterations, so
    // the peers are the Pile runs with 10.
    const bool joints = state.range(0) != 0;
    constexpr int kBodies = 300, kSteps = 150;
    double steps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        btDefaultCollisionConfiguration config;
        btCollisionDispatcher dispatcher(&config);
        btDbvtBroadphase broadphase;
        btSequentialImpulseConstraintSolver solver;
        btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
        world.setGravity(btVector3(0, -9.81f, 0));
        auto mesh = rt::testing::BumpyFloor(20, 10);
        std::vector<int> indices(mesh->indices.begin(), mesh->indices.end());
        // Bullet keeps pointers into these arrays instead of copying them, so indices and mesh
        // must outlive the floor shape.
        btTriangleIndexVertexArray triangles(static_cast<int>(indices.size() / 3), indices.data(), 3 * sizeof(int),
                                             static_cast<int>(mesh->positions.size()), &mesh->positions[0].x,
                                             sizeof(mesh->positions[0]));
        btBvhTriangleMeshShape floorShape(&triangles, true);
        // Zero mass makes the floor a static body.
        btRigidBody floor(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, &floorShape));
        floor.setFriction(0.6f);
        world.addRigidBody(&floor);
        // Bullet takes half extents: 0.06 here is the 0.12 box of Pile.
        btBoxShape box(btVector3(0.06f, 0.06f, 0.06f));
        box.setMargin(0.4f * 0.06f);
        btVector3 inertia;
        box.calculateLocalInertia(1, inertia);
        std::vector<std::unique_ptr<btRigidBody>> bodies;
        for (int i = 0; i < kBodies; ++i) {
            int x = i % 10, z = (i / 10) % 10, y = i / 100;
            btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &box, inertia);
            // With no motion state given, the body takes its start pose from this transform, so it
            // must be set before the body is constructed.
            info.m_startWorldTransform.setOrigin(btVector3(x * 0.16f - 0.8f, 0.1f + y * 0.16f, z * 0.16f - 0.8f));
            info.m_friction = 0.6f;
            info.m_linearSleepingThreshold = 0.1f;
            info.m_angularSleepingThreshold = 0.1f;
            bodies.push_back(std::make_unique<btRigidBody>(info));
            world.addRigidBody(bodies.back().get());
        }
        std::vector<std::unique_ptr<btFixedConstraint>> constraints;
        if (joints)
            for (int i = 0; i < kBodies; ++i)
                for (int offset : {1, 10, 100, 11, 110}) {
                    btRigidBody& a = *bodies[static_cast<size_t>(i)];
                    btRigidBody& b = *bodies[static_cast<size_t>((i + offset) % kBodies)];
                    // Body A's frame is the identity, so B's frame is A's pose seen from B, and
                    // the joint starts with no error. For pieces 0 and 1 its origin is (-0.16, 0,
                    // 0).
                    btTransform frameB = b.getWorldTransform().inverse() * a.getWorldTransform();
                    constraints.push_back(std::make_unique<btFixedConstraint>(a, b, btTransform::getIdentity(), frameB));
                    // The flag turns off collisions between the two joined bodies.
                    world.addConstraint(constraints.back().get(), true);
                }
        // Zero substeps makes Bullet advance by exactly 0.02 in one step, instead of cutting the
        // time into its default 1/60 pieces. This first step stays untimed, as in Pile.
        world.stepSimulation(0.02f, 0);
        state.ResumeTiming();
        for (int s = 0; s < kSteps; ++s) world.stepSimulation(0.02f, 0);
        state.PauseTiming();
        steps += kSteps;
        // Bodies, shapes and constraints are declared after the world and so destroyed before it.
        // They must leave it first, constraints ahead of the bodies they join, or the world's
        // destructor would meet dangling pointers.
        for (auto& c : constraints) world.removeConstraint(c.get());
        for (auto& b : bodies) world.removeRigidBody(b.get());
        world.removeRigidBody(&floor);
        state.ResumeTiming();
    }
    state.counters["s_per_step"] = benchmark::Counter(steps, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(RawBulletPile)->Arg(1)->Arg(0)->ArgNames({"joints"})->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
