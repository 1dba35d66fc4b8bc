/*
 * Builds a small food scene, simulates it for 200 frames, checks where things came to rest and
 * saves a screenshot. The helpers create coloured solid objects whose one mesh serves for both
 * drawing and collision. Soft bodies and a fluid share one solver and meet those solids through
 * collider links. The rendering backend is set up first, and the test skips itself where no OpenGL
 * context can be created.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "runtime/core/Engine.h"
#include "runtime/particles/Fluid.h"
#include "runtime/particles/ParticleRenderer.h"
#include "runtime/particles/ParticleSkinner.h"
#include "runtime/physics/MeshCollider.h"
#include "runtime/render/Camera.h"
#include "runtime/render/GLBackend.h"
#include "runtime/render/Light.h"
#include "runtime/render/Material.h"
#include "runtime/render/MeshFilter.h"
#include "runtime/render/MeshRenderer.h"
#include "runtime/render/RenderSystem.h"
#include "runtime/render/ScreenCapture.h"
#include "runtime/render/SkinnedMeshRenderer.h"
#include "runtime/geometry/PhysicsMeshFrom.h"
#include "tests/runtime/particles/ParticleFixture.h"
#include "tests/support/World.h"

using namespace rt;
using namespace particles_test;

namespace {

// Renderers are handed a raw pointer, so the static list owns the materials and keeps them alive
// until the program ends. Growing the list moves only the owning pointers, not the materials, so
// pointers returned earlier stay valid.
Material* Colored(const Color& c) {
    static std::vector<std::unique_ptr<Material>> keep;
    keep.push_back(std::make_unique<Material>("Standard"));
    keep.back()->set_color(c);
    return keep.back().get();
}

GameObject* Solid(const char* name, std::unique_ptr<Mesh> mesh, const Vec3& at, const Color& c) {
    auto* go = GameObject::Create(name);
    go->transform()->set_position(at);
    // Ownership passes to RuntimeMeshes here. From this line on only m may be used, as the
    // parameter is empty after the move.
    Mesh* m = RuntimeMeshes::Adopt(std::move(mesh));
    go->AddComponent<MeshFilter>()->set_sharedMesh(m);
    go->AddComponent<MeshRenderer>()->set_sharedMaterial(Colored(c));
    go->AddComponent<MeshCollider>()->set_sharedMesh(PhysicsMeshFrom(*m));
    go->AddComponent<ParticleColliderLink>();
    return go;
}

}  // namespace

// Soft salmon pieces tumble onto a block of rice on a plate and a soy sauce stream pours beside
// them: the whole particle path (solver, collider links, skinning, fluid drawing) in one picture.
TEST(ParticleScene, SoftPiecesPileOnRiceAndSaucePours) {
    rt::testing::World world;
    auto gl = GLBackend::CreateOffscreen(640, 400);
    // The check must come before the pointer is moved into the render system below.
    if (!gl) GTEST_SKIP() << "no OpenGL context on this machine";
    // Matches the size of the offscreen context, so the picture fills it.
    RenderSystem::Get().SetScreenSize(640, 400);
    RenderSystem::Get().SetBackend(std::move(gl));

    auto* cam = GameObject::Create("Camera");
    cam->set_tag("MainCamera");
    cam->transform()->set_position({0, 1.3f, -1.6f});
    cam->transform()->LookAt({0, 0.25f, 0});
    auto* c = cam->AddComponent<Camera>();
    c->clearFlags = CameraClearFlags::SolidColor;
    c->backgroundColor = {0.93f, 0.86f, 0.74f, 1};
    auto* sun = GameObject::Create("Sun");
    sun->transform()->set_rotation(math::Euler(50, 30, 0));
    sun->AddComponent<Light>()->intensity = 1.1f;

    auto* solver = MakeSolver();
    // The heights stack without gaps: the plate is 0.06 thick around y 0.03, so its top is at
    // 0.06. The rice is 0.25 high around y 0.185 and reaches from 0.06 to 0.31.
    Solid("Plate", Primitives::Cylinder(0.9f, 0.06f, 48), {0, 0.03f, 0}, {0.15f, 0.25f, 0.45f, 1});
    Solid("Rice", Primitives::RoundedBox({0.7f, 0.25f, 0.35f}, 0.08f), {0, 0.185f, 0}, {0.97f, 0.96f, 0.92f, 1});

    for (int i = 0; i < 6; ++i) {
        auto* go = GameObject::Create("Salmon");
        go->transform()->SetParent(solver->transform(), false);
        // Each piece starts 0.12 higher and 0.09 further along x than the one before, from y 0.45
        // up to 1.05, so they land one after another and overlap. The small z offset alternates
        // between 0 and 0.02 to keep the pile from being perfectly regular.
        go->transform()->set_position({-0.22f + 0.09f * static_cast<float>(i), 0.45f + 0.12f * static_cast<float>(i), 0.02f * static_cast<float>(i % 2)});
        go->transform()->set_rotation(math::Euler(0, 15.0f * static_cast<float>(i), 8));
        Mesh* m = RuntimeMeshes::Adopt(Primitives::RoundedBox({0.3f, 0.05f, 0.14f}, 0.02f));
        auto* r = go->AddComponent<SkinnedMeshRenderer>();
        r->set_sharedMesh(m);
        r->set_sharedMaterial(Colored({0.98f, 0.45f, 0.25f, 1}));
        auto* sb = go->AddComponent<SoftBody>();
        sb->particleSpacing = 0.07f;
        sb->particleRadius = 0.03f;
        sb->clusterRadius = 0.12f;
        sb->set_deformationResistance(0.25f);
        // Gives the pieces phases 10 to 15, all different from one another and from the soy's 99.
        sb->SetPhase(10 + i);
        go->AddComponent<ParticleSkinner>();
    }
    auto* soyGo = GameObject::Create("Soy");
    soyGo->transform()->SetParent(solver->transform(), false);
    // At x 0.55 the stream falls beyond the rice, which ends at 0.35, but still inside the plate's
    // radius of 0.9.
    soyGo->transform()->set_position({0.55f, 0.7f, 0});
    // Turns the forward axis down, so the stream pours onto the plate.
    soyGo->transform()->set_rotation(math::Euler(90, 0, 0));
    auto* soy = soyGo->AddComponent<Fluid>();
    soy->particleRadius = 0.02f;
    soy->viscosity = 0.1f;
    soy->emissionRate = 250;
    soy->maxParticles = 900;
    soy->nozzleRadius = 0.04f;
    soy->emitting = true;
    soy->SetPhase(99);
    auto* soyDraw = soyGo->AddComponent<ParticleRenderer>();
    soyDraw->radiusScale = 1.6f;
    soyDraw->ballDetail = 2;
    soyDraw->set_sharedMaterial(Colored({0.25f, 0.1f, 0.04f, 1}));

    world.Step(200);
    // 200 frames at 250 per second come to about 833 particles, below the cap of 900, so 700
    // leaves a margin for the rate.
    EXPECT_GT(soy->particleCount(), 700);
    // Pieces rest on the rice (its top is at y 0.31), not on the plate.
    int onRice = 0;
    // The limit lies just under the rice's top to allow for soft pieces sagging. A piece lying
    // flat on the plate would have its centre not far above 0.06.
    for (auto* sb : solver->gameObject()->GetComponentsInChildren<SoftBody>()) onRice += sb->GetCenter().y > 0.3f;
    // Two of the six pieces may slide off without failing the test.
    EXPECT_GE(onRice, 4);

    // Setting the variable keeps the picture in a chosen folder. Otherwise it goes to the test
    // world's own data folder.
    const char* dir = std::getenv("SUSHI_SHOT_DIR");
    std::filesystem::path out = std::filesystem::path(dir ? dir : world.dataDir().string()) / "particle_scene.png";
    ASSERT_TRUE(ScreenCapture::CaptureScreenshot(out));
    // Guards against an empty or cut-off file. The picture's content is not compared with
    // anything, so judging its look is left to a person.
    EXPECT_GT(std::filesystem::file_size(out), 1000u);
}
