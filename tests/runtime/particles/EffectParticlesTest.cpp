/*
 * Exercises ParticleSystem emission, lifetimes, buffer access, collisions and simulation space,
 * and the mesh its renderer builds. Tests either let the emission rate run over a known number of
 * frames or set the rate to zero and call Emit, which gives an exact count at once. They then read
 * the particles back through GetParticles. Start speed is zero unless a test sets it, so any
 * movement comes from what that test is about.
 */
#include <gtest/gtest.h>

#include "runtime/core/Engine.h"
#include "runtime/core/GameObject.h"
#include "runtime/particles/ParticleSystem.h"
#include "runtime/particles/ParticleSystemRenderer.h"
#include "runtime/physics/BoxCollider.h"
#include "runtime/render/Primitives.h"
#include "runtime/render/RuntimeMeshes.h"
#include "tests/support/World.h"

using namespace rt;

namespace {

// The default lifetime of 10 seconds outlasts the steps in the tests that use it, so counts change
// only by emission. The cap of 5000 is far above what any test here emits.
ParticleSystem* MakeSystem(const char* name = "Effect", float rate = 50, float lifetime = 10) {
    auto* go = GameObject::Create(name);
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->main.startLifetime = MinMaxCurve(lifetime);
    ps->main.startSpeed = MinMaxCurve(0.0f);
    ps->emission.rateOverTime = rate;
    ps->main.maxParticles = 5000;
    return ps;
}

}  // namespace

TEST(ParticleSystem, EmitsByRateAndBurstsAndStopsAndPauses) {
    rt::testing::World world;
    auto* ps = MakeSystem();
    // Adds 20 particles at half a second, on top of the 50 that the rate yields in the first
    // second.
    ps->emission.bursts.push_back({0.5f, 20, 1, 1});
    world.Step(60);  // one second
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_NEAR(ps->particleCount(), 50 + 20, 2);
    ps->Pause();
    int paused = ps->particleCount();
    world.Step(30);
    EXPECT_TRUE(ps->isPaused());
    EXPECT_EQ(ps->particleCount(), paused);
    // Play after Pause continues instead of restarting: half a second at 50 per second adds 25.
    // Firing the burst again would add 20 more and break the tolerance.
    ps->Play();  // resumes
    world.Step(30);
    EXPECT_NEAR(ps->particleCount(), paused + 25, 2);
    ps->Stop();
    // Only about one and a half seconds have been simulated by now, so no particle reaches its 10
    // second life during the next 30 frames.
    int stopped = ps->particleCount();
    world.Step(30);
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_EQ(ps->particleCount(), stopped) << "living particles stay until their life ends";
    ps->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_TRUE(ps->isStopped());
}

TEST(ParticleSystem, LifetimesComeFromTheirRangeAndParticlesExpire) {
    rt::testing::World world;
    auto* ps = MakeSystem("Effect", 100, 1);
    // Replaces the fixed lifetime of 1 passed above with a random range.
    ps->main.startLifetime = MinMaxCurve(0.5f, 1.0f);
    EXPECT_FLOAT_EQ(ps->main.startLifetime.Max(), 1.0f);
    world.Step(30);
    std::vector<Particle> buf;
    int n = ps->GetParticles(buf);
    // Half a second at 100 per second emits about 50, so the bound of 20 only makes sure that the
    // loop below has enough samples.
    ASSERT_GT(n, 20);
    for (int i = 0; i < n; ++i) {
        EXPECT_GE(buf[static_cast<size_t>(i)].startLifetime, 0.5f);
        EXPECT_LE(buf[static_cast<size_t>(i)].startLifetime, 1.0f);
    }
    ps->emission.enabled = false;
    // 70 frames are about 1.17 seconds, longer than the maximum life of 1, so with emission off
    // even the youngest particle is gone.
    world.Step(70);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST(ParticleSystem, TheLiveBufferIsReadAndWrittenBack) {
    rt::testing::World world;
    auto* ps = MakeSystem("Effect", 0, 5);
    ps->Emit(10);
    // The pointer form of GetParticles fills a buffer the caller has sized, here to the system's
    // own cap so that everything fits.
    std::vector<Particle> buf(static_cast<size_t>(ps->main.maxParticles));
    int n = ps->GetParticles(buf.data(), static_cast<int>(buf.size()));
    ASSERT_EQ(n, 10);
    // Take every other particle away and move the rest.
    for (int i = 0; i < n; ++i) {
        // A negative remaining lifetime marks a particle as dead, and SetParticles leaves it out.
        // Indices 0, 2, 4, 6 and 8 go, so 5 of 10 remain.
        if (i % 2 == 0) buf[static_cast<size_t>(i)].remainingLifetime = -1;
        else buf[static_cast<size_t>(i)].position = Vec3(1, 2, 3);
    }
    ps->SetParticles(buf, n);
    ASSERT_EQ(ps->particleCount(), 5);
    n = ps->GetParticles(buf.data(), static_cast<int>(buf.size()));
    // No frame is stepped after the write, so the positions must match exactly.
    for (int i = 0; i < n; ++i) EXPECT_EQ(buf[static_cast<size_t>(i)].position, Vec3(1, 2, 3));
}

TEST(ParticleSystem, ParticlesBounceOnPlanesAndColliders) {
    struct Case {
        const char* what;
        bool planes;
    };
    for (const Case& c : {Case{"plane", true}, Case{"collider", false}}) {
        SCOPED_TRACE(c.what);
        rt::testing::World world;
        auto* floor = GameObject::Create("Floor");
        if (c.planes) {
            floor->transform()->set_position({0, 0, 0});
        } else {
            // The box is 1 high, so its top lies at y 0, level with the plane in the other case,
            // and both share the same checks.
            floor->transform()->set_position({0, -0.5f, 0});
            floor->AddComponent<BoxCollider>()->set_size({10, 1, 10});
        }
        auto* ps = MakeSystem("Rain", 0, 5);
        ps->transform()->set_position({0, 2, 0});
        ps->main.simulationSpace = ParticleSystemSimulationSpace::World;
        ps->main.gravityModifier = 1;
        ps->main.startSize = MinMaxCurve(0.1f);
        ps->collision.enabled = true;
        ps->collision.type = c.planes ? ParticleSystem::CollisionModule::Type::Planes : ParticleSystem::CollisionModule::Type::World;
        // The transform is added in both cases. In the collider case it sits at y -0.5, so
        // particles that wrongly used it as a plane would sink below the limit checked later.
        ps->collision.planes.push_back(floor->transform());
        ps->collision.bounce = 0.2f;
        ps->Emit(20);
        world.Step(120);
        std::vector<Particle> buf;
        int n = ps->GetParticles(buf);
        // The lifetime of 5 seconds exceeds the 2 simulated, so every drop must still be there.
        ASSERT_EQ(n, 20);
        for (int i = 0; i < n; ++i) {
            EXPECT_GT(buf[static_cast<size_t>(i)].position.y, -0.01f);
            EXPECT_LT(glm::length(buf[static_cast<size_t>(i)].velocity), 1.0f) << "settled on the floor";
        }
    }
}

TEST(ParticleSystem, LocalParticlesMoveWithTheSystemWorldOnesStay) {
    rt::testing::World world;
    auto* local = MakeSystem("Local", 0, 5);
    auto* worldly = MakeSystem("World", 0, 5);
    worldly->main.simulationSpace = ParticleSystemSimulationSpace::World;
    // Emitting has to come before the move. Otherwise the world-space particle would also start at
    // x 3 and the two modes would look alike.
    local->Emit(1), worldly->Emit(1);
    local->transform()->set_position({3, 0, 0});
    worldly->transform()->set_position({3, 0, 0});
    world.Step(1);
    Particle a, b;
    ASSERT_EQ(local->GetParticles(&a, 1), 1);
    ASSERT_EQ(worldly->GetParticles(&b, 1), 1);
    // A local particle's position is relative to the system, so it is transformed to world space
    // before comparing. The other one is already in world space and stays near 0.
    EXPECT_NEAR(local->transform()->TransformPoint(a.position).x, 3.0f, 0.2f);
    EXPECT_NEAR(b.position.x, 0.0f, 0.2f);
}

TEST(ParticleSystem, SameSeedEmitsTheSameParticles) {
    auto run = [] {
        // Each run builds its own world from seed 99, so no random state carries over from the
        // first run to the second.
        rt::testing::World world(99);
        auto* ps = MakeSystem("Effect", 30, 3);
        ps->main.startSpeed = MinMaxCurve(1.0f, 4.0f);
        ps->main.startRotation3D = true;
        ps->main.startRotationY = MinMaxCurve(0.0f, 360.0f);
        world.Step(45);
        std::vector<Particle> buf;
        int n = ps->GetParticles(buf);
        std::vector<float> out;
        // Position depends on the random speed and rotation on its own random range, so both draws
        // are compared. A different particle count would also make the lists unequal.
        for (int i = 0; i < n; ++i) out.insert(out.end(), {buf[static_cast<size_t>(i)].position.x, buf[static_cast<size_t>(i)].rotation3D.y});
        return out;
    };
    auto first = run();
    // Two empty lists would be equal and prove nothing.
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(first, run());
}

TEST(ParticleSystemRenderer, DrawsBillboardsOrTheGivenMesh) {
    rt::testing::World world;
    auto* ps = MakeSystem("Effect", 0, 5);
    auto* r = ps->gameObject()->AddComponent<ParticleSystemRenderer>();
    EXPECT_EQ(r->DrawnMesh(), nullptr) << "nothing to draw";
    ps->Emit(3);
    const Mesh* quads = r->DrawnMesh();
    ASSERT_NE(quads, nullptr);
    // A billboard is a quad of 4 vertices and 2 triangles, so three particles give 12 and 6.
    EXPECT_EQ(quads->vertexCount(), 12);
    EXPECT_EQ(quads->triangleCount(), 6);
    Mesh* cube = RuntimeMeshes::Adopt(Primitives::Box({1, 1, 1}));
    r->renderMode = ParticleSystemRenderMode::Mesh;
    r->set_mesh(cube);
    const Mesh* meshes = r->DrawnMesh();
    ASSERT_NE(meshes, nullptr);
    // In mesh mode the whole cube is repeated for each particle, all within one drawn mesh.
    EXPECT_EQ(meshes->vertexCount(), 3 * cube->vertexCount());
    EXPECT_EQ(meshes->triangleCount(), 3 * cube->triangleCount());
}
