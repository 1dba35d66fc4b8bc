// Particle solver, fluids and effect particles, each beside a peer where one exists.
#include <benchmark/benchmark.h>

#include <BulletSoftBody/btSoftBodyHelpers.h>
#include <BulletSoftBody/btSoftBodyRigidBodyCollisionConfiguration.h>
#include <BulletSoftBody/btSoftRigidDynamicsWorld.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "runtime/core/Engine.h"
#include "runtime/core/GameObject.h"
#include "runtime/geometry/PhysicsMeshFrom.h"
#include "runtime/particles/Fluid.h"
#include "runtime/particles/ParticleColliderLink.h"
#include "runtime/particles/ParticleSolver.h"
#include "runtime/particles/ParticleSystem.h"
#include "runtime/particles/SoftBody.h"
#include "runtime/physics/BoxCollider.h"
#include "runtime/physics/MeshCollider.h"
#include "runtime/render/Primitives.h"
#include "tests/support/World.h"

using namespace rt;

namespace {

// Seconds per step, shared by the particle solver and the Bullet peer so that one iteration
// simulates the same time in both: 50 steps make one second.
constexpr float kStep = 0.02f;

// The gunkan pour: pieces of 8 particles in a column above a block of rice on a turning table.
struct Pour {
    rt::testing::World world;
    // The solver and the table are objects created in the world above; Pour keeps plain pointers
    // and deletes neither.
    ParticleSolver* solver = nullptr;
    GameObject* table = nullptr;

    explicit Pour(int pieces) {
        solver = GameObject::Create("Solver")->AddComponent<ParticleSolver>();
        table = GameObject::Create("Turntable");
        table->AddComponent<MeshCollider>()->set_sharedMesh(PhysicsMeshFrom(*Primitives::Cylinder(1.25f, 0.1f, 48)));
        // Half the table's height of 0.1 below zero, which puts its top face at y = 0.
        table->transform()->set_position({0, -0.05f, 0});
        table->AddComponent<ParticleColliderLink>()->SetUseDistanceField(true);
        auto* rice = GameObject::Create("Rice");
        // As a child of the table the rice turns with it. Its local height of 0.3 becomes 0.25 in
        // the world, so the block, 0.5 high, stands on the table from y = 0 to 0.5.
        rice->transform()->SetParent(table->transform(), false);
        rice->transform()->set_localPosition({0, 0.3f, 0});
        rice->AddComponent<BoxCollider>()->set_size({0.8f, 0.5f, 0.8f});
        rice->AddComponent<ParticleColliderLink>();
        // A wide column, so the pile spreads over the table as it grows.
        const int side = 10;
        for (int i = 0; i < pieces; ++i) {
            auto* go = GameObject::Create("Piece");
            go->transform()->SetParent(solver->transform(), false);
            // Fills rows along x, then z, then a new layer per 100 pieces. Piece 237 has x = 7, z
            // = 3, y = 2 and starts at (0.4, 1.2, -0.4).
            int x = i % side, z = (i / side) % side, y = i / (side * side);
            go->transform()->set_position({-1.0f + 0.2f * x, 0.8f + 0.2f * y, -1.0f + 0.2f * z});
            auto* sb = go->AddComponent<SoftBody>();
            // The three bits of k pick the signs of x, y and z: k = 5 gives (0.04, -0.04, 0.04).
            // Neighbouring corners are 0.08 apart, twice the particle radius, so the particles of
            // a piece just touch.
            for (int k = 0; k < 8; ++k)
                sb->localParticles.push_back(Vec3((k & 1) ? 0.04f : -0.04f, (k & 2) ? 0.04f : -0.04f, (k & 4) ? 0.04f : -0.04f));
            sb->particleRadius = 0.04f;
            // Piece 4 gets 2004. No two pieces share a number: for two indexes to meet, they would
            // have to differ by 1000 or 2000, and the remainders by 3 of such a pair never cancel
            // that difference.
            sb->SetPhase(1000 * (1 + i % 3) + i);  // three toppings, each piece its own group
        }
        world.Step(3);  // the pieces join
    }
    // Steps the solver directly instead of a whole world frame, so the timing holds only the
    // table's turn and the solve. The table turns 30 degrees a second, 0.6 per step, before the
    // solver runs.
    void StepOnce() {
        table->transform()->Rotate({0, 30 * kStep, 0});
        solver->Step(kStep);
    }
};

void BM_SoftPiecesPour(benchmark::State& state) {
    Pour pour(static_cast<int>(state.range(0)));
    // 25 steps are half a second of simulated time, left out of the measurement.
    for (int i = 0; i < 25; ++i) pour.StepOnce();  // the pile starts to form
    for (auto _ : state) pour.StepOnce();
    state.counters["particles"] = pour.solver->activeParticleCount();
}
BENCHMARK(BM_SoftPiecesPour)->Arg(300)->Arg(900)->Arg(3000)->Unit(benchmark::kMillisecond);

// The peer: the same pile as Bullet soft bodies (8 nodes, links, cluster collision) in a
// soft-rigid world with the same table and rice.
struct BulletPour {
    // Members are destroyed in reverse order, so the world goes before the solver, broadphase,
    // dispatcher and configuration it uses. Keep them declared ahead of it.
    std::unique_ptr<btSoftBodyRigidBodyCollisionConfiguration> config;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btSoftRigidDynamicsWorld> world;
    // Soft bodies keep a pointer to this block, so it has to outlive them; the destructor deletes
    // them while it still exists.
    btSoftBodyWorldInfo info;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btDefaultMotionState>> states;
    btRigidBody* table = nullptr;
    float angle = 0;

    explicit BulletPour(int pieces) {
        config = std::make_unique<btSoftBodyRigidBodyCollisionConfiguration>();
        dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
        broadphase = std::make_unique<btDbvtBroadphase>();
        solver = std::make_unique<btSequentialImpulseConstraintSolver>();
        world = std::make_unique<btSoftRigidDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(), config.get());
        world->setGravity(btVector3(0, -9.81f, 0));
        info.m_broadphase = broadphase.get();
        info.m_dispatcher = dispatcher.get();
        // Soft bodies take their gravity from this block and not from the world, so it is copied
        // after setGravity.
        info.m_gravity = world->getGravity();
        info.m_sparsesdf.Initialize();
        // Bullet shapes take half extents: this is a disc of radius 1.25 and height 0.1 with its
        // top at y = 0, and the box below is 0.8 by 0.5 by 0.8, the sizes used in Pour.
        table = AddStatic(new btCylinderShape(btVector3(1.25f, 0.05f, 1.25f)), btVector3(0, -0.05f, 0), true);
        AddStatic(new btBoxShape(btVector3(0.4f, 0.25f, 0.4f)), btVector3(0, 0.3f, 0), false);
        const int side = 10;
        for (int i = 0; i < pieces; ++i) {
            int x = i % side, z = (i / side) % side, y = i / (side * side);
            btVector3 c(-1.0f + 0.2f * x, 0.8f + 0.2f * y, -1.0f + 0.2f * z);
            btVector3 lo = c - btVector3(0.04f, 0.04f, 0.04f), hi = c + btVector3(0.04f, 0.04f, 0.04f);
            btVector3 corners[8];
            for (int k = 0; k < 8; ++k) corners[k] = btVector3((k & 1) ? hi.x() : lo.x(), (k & 2) ? hi.y() : lo.y(), (k & 4) ? hi.z() : lo.z());
            btSoftBody* sb = btSoftBodyHelpers::CreateFromConvexHull(info, corners, 8);
            // Adds links between nodes two links apart, which brace the hull against folding.
            sb->generateBendingConstraints(2);
            sb->m_cfg.piterations = 3;
            // Cluster collision between soft bodies and against rigid ones. Both modes work on
            // clusters, so generateClusters has to run before the first step; its argument 1 makes
            // the whole piece one cluster.
            sb->m_cfg.collisions = btSoftBody::fCollision::CL_SS + btSoftBody::fCollision::CL_RS;
            sb->generateClusters(1);
            // The mass of the whole piece, shared by its nodes, not the mass of each.
            sb->setTotalMass(0.05f);
            world->addSoftBody(sb);
        }
    }
    ~BulletPour() {
        // Runs backwards because each removal shrinks the array. The world does not own the bodies
        // added to it, so each is deleted here.
        for (int i = world->getSoftBodyArray().size() - 1; i >= 0; --i) {
            btSoftBody* sb = world->getSoftBodyArray()[i];
            world->removeSoftBody(sb);
            delete sb;
        }
        // Taken out of the world before the vectors free them; otherwise the world's own
        // destructor would reach freed bodies.
        for (auto& b : bodies) world->removeRigidBody(b.get());
    }
    // Takes ownership of the shape, so callers pass a fresh one from new. The body holds plain
    // pointers to its shape and motion state, which stay valid when the vectors grow because those
    // hold unique_ptrs.
    btRigidBody* AddStatic(btCollisionShape* shape, const btVector3& at, bool kinematic) {
        shapes.emplace_back(shape);
        btTransform t;
        t.setIdentity();
        t.setOrigin(at);
        states.push_back(std::make_unique<btDefaultMotionState>(t));
        // Mass 0 makes the body immovable for the solver; the kinematic flag below lets the motion
        // state move it.
        btRigidBody::btRigidBodyConstructionInfo ci(0, states.back().get(), shape);
        bodies.push_back(std::make_unique<btRigidBody>(ci));
        btRigidBody* b = bodies.back().get();
        if (kinematic) {
            b->setCollisionFlags(b->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            // Bullet stops reading the motion state of a kinematic body that has gone to sleep,
            // which would freeze the table's turn.
            b->setActivationState(DISABLE_DEACTIVATION);
        }
        world->addRigidBody(b);
        return b;
    }
    void StepOnce() {
        // The angle is accumulated in radians, about 0.0105 per step, and the pose is rebuilt from
        // it each time, so the table's centre cannot drift.
        angle += 30 * kStep * 3.14159265f / 180;
        btTransform t;
        t.setIdentity();
        t.setOrigin(btVector3(0, -0.05f, 0));
        t.setRotation(btQuaternion(btVector3(0, 1, 0), angle));
        // Bullet reads a kinematic body's pose from its motion state during the step and derives
        // its velocity from the change, so contacts feel the table turning.
        table->getMotionState()->setWorldTransform(t);
        // The elapsed time equals the fixed step, so each call runs one substep with no
        // interpolation left over.
        world->stepSimulation(kStep, 1, kStep);
    }
};

void BM_SoftPiecesPour_BulletPeer(benchmark::State& state) {
    BulletPour pour(static_cast<int>(state.range(0)));
    for (int i = 0; i < 25; ++i) pour.StepOnce();
    for (auto _ : state) pour.StepOnce();
}
BENCHMARK(BM_SoftPiecesPour_BulletPeer)->Arg(300)->Arg(900)->Arg(3000)->Unit(benchmark::kMillisecond);

// 5,000 sauce particles poured into a bowl (a box of five walls).
void BM_FluidIntoBowl(benchmark::State& state) {
    rt::testing::World world;
    auto* solver = GameObject::Create("Solver")->AddComponent<ParticleSolver>();
    // Pairs of centre and size. The floor's top is at y = 0, and the side walls, 0.1 thick and
    // centred 0.5 out, leave an opening 0.9 wide that is 0.55 deep.
    const Vec3 walls[5][2] = {{{0, -0.05f, 0}, {1, 0.1f, 1}}, {{-0.5f, 0.25f, 0}, {0.1f, 0.6f, 1}}, {{0.5f, 0.25f, 0}, {0.1f, 0.6f, 1}},
                              {{0, 0.25f, -0.5f}, {1, 0.6f, 0.1f}}, {{0, 0.25f, 0.5f}, {1, 0.6f, 0.1f}}};
    for (auto& w : walls) {
        auto* go = GameObject::Create("Wall");
        go->transform()->set_position(w[0]);
        go->AddComponent<BoxCollider>()->set_size(w[1]);
        go->AddComponent<ParticleColliderLink>();
    }
    auto* go = GameObject::Create("Sauce");
    go->transform()->SetParent(solver->transform(), false);
    auto* f = go->AddComponent<Fluid>();
    f->particleRadius = 0.02f;
    f->maxParticles = 5000;
    std::vector<Vec3> block;
    // Layers of 20 by 20 particles, 0.04 apart, which is twice the radius. Particle 4999 starts at
    // (0.36, 0.58, -0.04); x and z stay within the inner wall faces at 0.45.
    for (int i = 0; i < 5000; ++i) block.push_back(Vec3(-0.4f + 0.04f * (i % 20), 0.1f + 0.04f * (i / 400), -0.4f + 0.04f * ((i / 20) % 20)));
    f->AddParticles(block, Vec3(0, -1, 0));
    world.Step(3);
    for (int i = 0; i < 10; ++i) solver->Step(kStep);
    for (auto _ : state) solver->Step(kStep);
    state.counters["particles"] = f->particleCount();
}
BENCHMARK(BM_FluidIntoBowl)->Unit(benchmark::kMillisecond);

// The particle-to-piece converter's frame: read 5,000 live particles, test each, write back.
void BM_EffectBufferReadTestWrite(benchmark::State& state) {
    rt::testing::World world;
    auto* ps = GameObject::Create("Grains")->AddComponent<ParticleSystem>();
    ps->main.maxParticles = 5000;
    ps->main.startLifetime = MinMaxCurve(100.0f);
    ps->main.startSpeed = MinMaxCurve(0.5f, 3.0f);
    // No emission over time: particles come only from the Emit call below, which keeps their
    // number under control.
    ps->emission.rateOverTime = 0;
    std::vector<Particle> buffer(5000);
    int converted = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Tops the system up to 5,000 outside the timing, so refilling is not measured.
        if (ps->particleCount() < 5000) ps->Emit(5000 - ps->particleCount());
        state.ResumeTiming();
        // The buffer is as large as maxParticles, so one read has room for all live particles; n
        // is how many entries are valid.
        int n = ps->GetParticles(buffer.data(), static_cast<int>(buffer.size()));
        for (int i = 0; i < n; ++i) {
            Particle& p = buffer[static_cast<size_t>(i)];
            float v2 = glm::dot(p.velocity, p.velocity);
            // v2 is the squared speed, which avoids a square root. With 40 of 100 seconds left, a
            // particle at speed 0.5 (v2 = 0.25) is converted and one at speed 2 (v2 = 4) is kept;
            // below 0.1 seconds the speed no longer matters.
            if (p.remainingLifetime < 0.1f || (p.remainingLifetime < p.startLifetime * 0.5f && v2 < 1)) {
                p.remainingLifetime = -1;
                ++converted;
            }
        }
        ps->SetParticles(buffer.data(), n);
        benchmark::DoNotOptimize(converted);
    }
}
BENCHMARK(BM_EffectBufferReadTestWrite)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
