/*
 * Steps worlds holding soft bodies made of particles and checks that the drawn mesh, or an object
 * tied to the particles, moves with them. MakeSlice builds a flat box with a skinned renderer, a
 * soft body and a skinner. The skinner is bound only once the world has stepped, so the tests step
 * first and bake afterwards. The attachment tests use a cube of particles instead and tie it to a
 * transform, held either statically or dynamically.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "runtime/core/Engine.h"
#include "runtime/particles/ParticleAttachment.h"
#include "runtime/particles/ParticleRenderer.h"
#include "runtime/particles/ParticleSkinner.h"
#include "runtime/physics/Rigidbody.h"
#include "runtime/render/SkinnedMeshRenderer.h"
#include "tests/runtime/particles/ParticleFixture.h"
#include "tests/support/World.h"

using namespace rt;
using namespace particles_test;

namespace {

// A slice-like soft body: a flat box mesh drawn by a skinned renderer, sampled into particles.
struct Slice {
    SoftBody* body;
    SkinnedMeshRenderer* renderer;
    ParticleSkinner* skinner;
    // Kept apart because the renderer's own mesh is a different one once the skinner is bound.
    Mesh* source;
};

Slice MakeSlice(ParticleSolver* solver, const Vec3& at) {
    auto* go = GameObject::Create("Slice");
    go->transform()->SetParent(solver->transform(), false);
    go->transform()->set_position(at);
    Mesh* mesh = RuntimeMeshes::Adopt(Primitives::Box({0.8f, 0.1f, 0.4f}));
    auto* r = go->AddComponent<SkinnedMeshRenderer>();
    // The mesh is set before the soft body and the skinner are added, so it is in place whenever
    // they come to read it.
    r->set_sharedMesh(mesh);
    auto* sb = go->AddComponent<SoftBody>();
    sb->particleSpacing = 0.2f;
    sb->particleRadius = 0.05f;
    sb->clusterRadius = 0.25f;
    sb->set_deformationResistance(0.3f);
    sb->SetPhase(1);
    auto* sk = go->AddComponent<ParticleSkinner>();
    return {sb, r, sk, mesh};
}

// Measured in the mesh's own space. A mesh without vertices gives 1e9.
float LowestY(const Mesh& m) {
    float y = 1e9f;
    for (auto& v : m.vertices()) y = std::min(y, v.y);
    return y;
}

}  // namespace

TEST(ParticleSkinner, SkinsTheMeshToTheParticlesAndBakesIntoOneReusedMesh) {
    rt::testing::World world;
    auto* solver = MakeSolver();
    MakeFloor();
    // A bar under the middle: the slice drapes over it.
    auto* bar = GameObject::Create("Bar");
    // The bar's top is at 0.2 and the slice's underside starts at 0.45, so the slice falls before
    // it touches.
    bar->transform()->set_position({0, 0.1f, 0});
    bar->AddComponent<BoxCollider>()->set_size({0.1f, 0.2f, 1});
    bar->AddComponent<ParticleColliderLink>();
    Slice s = MakeSlice(solver, {0, 0.5f, 0});
    world.Step(3);
    ASSERT_TRUE(s.skinner->isBound());
    EXPECT_GT(s.body->particleCount(), 4);
    EXPECT_NE(s.renderer->sharedMesh(), s.source) << "the renderer draws a skinned copy";
    EXPECT_EQ(s.skinner->sourceMesh(), s.source);
    // A copy, not a reference, so that a change to the source mesh would show in the comparison at
    // the end.
    const auto sourceVertices = s.source->vertices();

    Mesh baked;
    ASSERT_TRUE(s.skinner->BakeMesh(baked));
    float before = LowestY(baked);
    world.Step(120);
    const Mesh* firstAddress = &baked;
    ASSERT_TRUE(s.skinner->BakeMesh(baked));
    EXPECT_EQ(&baked, firstAddress);
    // The second bake went into a mesh that was already filled. It must replace the old vertices,
    // not add to them.
    EXPECT_EQ(baked.vertexCount(), s.source->vertexCount());
    // The pose followed the particles down; the source mesh itself never changed.
    EXPECT_LT(LowestY(baked), before - 0.2f);
    EXPECT_EQ(s.source->vertices(), sourceVertices);
}

// A piece grows in from a third of its size: its body and drawn mesh end at the full size.
TEST(ParticleSkinner, ABodyMadeSmallGrowsWithItsObjectsScale) {
    rt::testing::World world;
    auto* solver = MakeSolver();
    MakeFloor();
    Slice s = MakeSlice(solver, {0, 0.3f, 0});
    // Set before the first step, so the body is bound while it is small.
    s.body->transform()->set_localScale(Vec3(0.3f));
    world.Step(3);
    ASSERT_TRUE(s.skinner->isBound());
    // Baked in the object's space: in the world, through its scale.
    auto width = [&](const Mesh& m) {
        float lo = 1e9f, hi = -1e9f;
        for (auto& v : m.vertices()) lo = std::min(lo, v.x), hi = std::max(hi, v.x);
        // The bake is free of the object's scale, so the scale is put back here: at 0.3, a bake
        // 0.8 wide measures 0.24.
        return (hi - lo) * s.body->transform()->lossyScale().x;
    };
    auto particleWidth = [&] {
        float lo = 1e9f, hi = -1e9f;
        // Read straight from the solver, so no object scale is applied. This spans the particles'
        // centres and leaves out their radius.
        for (int i : s.body->solverIndices()) lo = std::min(lo, solver->position(i).x), hi = std::max(hi, solver->position(i).x);
        return hi - lo;
    };
    Mesh baked;
    ASSERT_TRUE(s.skinner->BakeMesh(baked));
    EXPECT_NEAR(width(baked), 0.8f * 0.3f, 0.05f);
    const float smallParticles = particleWidth();
    for (int f = 1; f <= 10; ++f) {
        // Grows in ten even steps, from 0.37 at the first to 1.0 at the last.
        s.body->transform()->set_localScale(Vec3(0.3f + 0.07f * static_cast<float>(f)));
        world.Step(1);
    }
    world.Step(120);
    ASSERT_TRUE(s.skinner->BakeMesh(baked));
    EXPECT_NEAR(width(baked), 0.8f, 0.08f) << "the drawn slice is full size";
    EXPECT_NEAR(particleWidth(), smallParticles / 0.3f, 0.08f) << "so are its particles";
    // The scale is relative to the size the body was made at: going from 0.3 to 1 gives about
    // 3.33, not 1.
    EXPECT_FLOAT_EQ(s.body->followedScale(), 1.0f / 0.3f);
}

TEST(ParticleSkinner, ComponentsGoOneByOneAndTheLastPoseStays) {
    rt::testing::World world;
    auto* solver = MakeSolver();
    MakeFloor();
    Slice s = MakeSlice(solver, {0, 0.4f, 0});
    auto* pr = s.body->gameObject()->AddComponent<ParticleRenderer>();
    // Long enough to settle. A slice still moving would differ between the two bakes for reasons
    // that have nothing to do with the removals.
    world.Step(90);
    Mesh posed;
    ASSERT_TRUE(s.skinner->BakeMesh(posed));
    Destroy(pr);
    // A step after each removal lets it take effect before the next component goes.
    world.Step(1);
    Destroy(s.skinner);
    world.Step(1);
    // Without its skinner the renderer still shows the settled pose.
    Mesh after;
    ASSERT_TRUE(s.renderer->BakeMesh(after));
    ASSERT_EQ(after.vertexCount(), posed.vertexCount());
    for (int i = 0; i < after.vertexCount(); ++i) EXPECT_NEAR(glm::length(after.vertices()[i] - posed.vertices()[i]), 0, 0.02f);
    s.body->SetMass(ParticleActor::kImmovable);
    // Taken out of the solver by hand and then destroyed: the two together must leave no particle
    // active.
    s.body->RemoveFromSolver();
    Destroy(s.body);
    world.Step(2);
    EXPECT_EQ(solver->activeParticleCount(), 0);
}

TEST(ParticleAttachment, StaticAttachmentCarriesParticlesAndReleasesThem) {
    rt::testing::World world;
    auto* solver = MakeSolver();
    auto* hand = GameObject::Create("Hand");
    hand->transform()->set_position({0, 1, 0});
    auto* cube = MakeCube(solver, {0, 1, 0});
    auto* att = cube->gameObject()->AddComponent<ParticleAttachment>();
    att->target = hand->transform();
    att->radius = 0;  // every particle
    world.Step(30);
    EXPECT_NEAR(cube->GetCenter().y, 1.0f, 1e-3f) << "held against gravity";
    // The hand jumps a whole metre at once, and a static hold has to bring the particles along
    // within three steps.
    hand->transform()->set_position({1, 1, 0});
    world.Step(3);
    EXPECT_NEAR(cube->GetCenter().x, 1.0f, 1e-3f);
    Destroy(att);
    world.Step(30);
    // There is no floor here. Half a second of free fall covers about 1.2 m, far more than the 0.2
    // m asked for.
    EXPECT_LT(cube->GetCenter().y, 0.8f) << "let go, it falls";
}

// A slice's rigid body carrying its particles on a dynamic hold, dropped onto a floor the
// particles collide with: the hold may slow the body to its particles' speed, never throw it.
TEST(ParticleAttachment, ADynamicHoldLandsItsBodyInsteadOfThrowingItOff) {
    for (float height : {0.4f, 0.6f, 1.0f, 1.5f}) {
        SCOPED_TRACE(height);
        rt::testing::World world;
        auto* solver = MakeSolver();
        MakeFloor();
        auto* slice = GameObject::Create("Slice");
        slice->transform()->SetParent(solver->transform(), false);
        slice->transform()->set_position({0, 0.15f + height, 0});
        auto* rb = slice->AddComponent<Rigidbody>();
        rb->set_mass(0.2f);
        slice->AddComponent<BoxCollider>()->set_size({0.8f, 0.1f, 0.4f});
        auto* cube = MakeCube(solver, {0, 0.15f + height, 0});
        // Passing true keeps the world position, so the cube stays where the slice is when the
        // hold takes its particles.
        cube->transform()->SetParent(slice->transform(), true);
        auto* hold = cube->gameObject()->AddComponent<ParticleAttachment>();
        hold->target = slice->transform();
        hold->attachmentType = ParticleAttachment::AttachmentType::Dynamic;
        // Starts at zero, so the fall itself, with its negative speed, never counts.
        float fastestUp = 0;
        for (int i = 0; i < 180; ++i) {
            world.Step(1);
            fastestUp = std::max(fastestUp, rb->velocity().y);
        }
        // From 1.5 m the body lands at about 5.4 m/s, so even a fifth of that speed sent back up
        // would fail.
        EXPECT_LT(fastestUp, 1.0f) << "no throw off the floor";
        EXPECT_LT(slice->transform()->position().y, 0.3f) << "it lies on the floor";
        EXPECT_GT(slice->transform()->position().y, 0.0f);
        EXPECT_LT(cube->GetCenter().y, 0.35f) << "its particles with it";
    }
}
