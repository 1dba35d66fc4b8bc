/*
 * Checks that ParticleColliderLink makes ordinary colliders act on the solver's soft pieces and
 * that link ids resolve to the right collider. The physical tests drop or rest a particle cube on
 * a surface, let it settle for a number of frames, and then measure where its particles ended up.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "runtime/core/Engine.h"
#include "runtime/geometry/PhysicsMeshFrom.h"
#include "runtime/physics/MeshCollider.h"
#include "tests/runtime/particles/ParticleFixture.h"
#include "tests/support/World.h"

using namespace rt;
using namespace particles_test;

TEST(ParticleColliderLink, MeshCollidersHoldParticlesWithTrianglesOrADistanceField) {
    for (bool field : {false, true}) {
        SCOPED_TRACE(field ? "distance field" : "triangles");
        rt::testing::World world;
        auto* solver = MakeSolver();
        auto* table = GameObject::Create("Table");
        // The table is 0.1 thick, so lowering its centre by 0.05 puts the top at y 0. The lowest
        // particle centre is then expected about 0.1 above it.
        table->transform()->set_position({0, -0.05f, 0});
        table->AddComponent<MeshCollider>()->set_sharedMesh(PhysicsMeshFrom(*Primitives::Cylinder(1.25f, 0.1f, 48)));
        auto* link = table->AddComponent<ParticleColliderLink>();
        link->SetUseDistanceField(field);
        EXPECT_EQ(link->useDistanceField(), field);
        auto* cube = MakeCube(solver, {0.3f, 0.6f, 0});
        world.Step(120);
        float lowest = 1e9f;
        for (int i = 0; i < cube->particleCount(); ++i) lowest = std::min(lowest, cube->GetParticlePosition(i).y);
        EXPECT_NEAR(lowest, 0.1f, 0.03f) << "resting on the table's top";
    }
}

TEST(ParticleColliderLink, ATurningTableCarriesWhatLiesOnIt) {
    rt::testing::World world;
    auto* solver = MakeSolver();
    auto* table = MakeFloor("Turntable", 3);
    auto* cube = MakeCube(solver, {1, 0.2f, 0});  // bottom particles resting on the top
    // The piece settles for a second before its angle is taken, so the landing does not count as
    // turning.
    world.Step(60);
    float startAngle = std::atan2(cube->GetCenter().z, cube->GetCenter().x);
    for (int i = 0; i < 60; ++i) {
        // Turning in small steps, each followed by a frame, lets friction act on the piece all the
        // way round.
        table->transform()->Rotate({0, 1.5f, 0});  // 90 degrees a second
        world.Step(1);
    }
    Vec3 c = cube->GetCenter();
    // The table turns 60 * 1.5 = 90 degrees, and half of that is enough, which allows for slip.
    // The piece starts near angle 0, so the difference stays clear of the jump atan2 makes at 180
    // degrees.
    float turned = std::abs(std::atan2(c.z, c.x) - startAngle) * 57.2958f;
    EXPECT_GT(turned, 45.0f) << "friction took the piece along";
    EXPECT_NEAR(std::sqrt(c.x * c.x + c.z * c.z), 1.0f, 0.25f);
}

TEST(ParticleColliderLink, SourceColliderAndIdsFollowTheLink) {
    rt::testing::World world;
    auto* a = MakeFloor("A");
    auto* b = MakeFloor("B");
    world.Step(1);
    auto* la = a->GetComponent<ParticleColliderLink>();
    auto* lb = b->GetComponent<ParticleColliderLink>();
    EXPECT_NE(la->colliderId(), lb->colliderId());
    EXPECT_EQ(ParticleSolver::GetCollider(la->colliderId()), a->GetComponent<BoxCollider>());
    // The new source is visible at once through the same id, with no frame in between.
    la->SetSourceCollider(b->GetComponent<BoxCollider>());
    EXPECT_EQ(ParticleSolver::GetCollider(la->colliderId()), b->GetComponent<BoxCollider>());
    // The id is read before the object is destroyed, because the link must not be used afterwards.
    int id = lb->colliderId();
    Destroy(b);
    world.Step(1);
    EXPECT_EQ(ParticleSolver::GetColliderLink(id), nullptr);
    EXPECT_EQ(ParticleSolver::GetCollider(12345), nullptr);
}
