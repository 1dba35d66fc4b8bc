// Drawing a poured sauce: its particles as beads (a ball each) or as one smooth surface built
// from them every frame, on offscreen GL at 1280x720.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "runtime/core/GameObject.h"
#include "runtime/core/Transform.h"
#include "runtime/particles/ParticleSurfaceRenderer.h"
#include "runtime/particles/ParticleSystem.h"
#include "runtime/particles/ParticleSystemRenderer.h"
#include "runtime/render/Camera.h"
#include "runtime/render/Light.h"
#include "runtime/render/Material.h"
#include "runtime/render/Primitives.h"
#include "runtime/render/RenderSystem.h"
#include "tests/runtime/render/RenderTestSupport.h"
#include "tests/support/World.h"

namespace {

// range(0): particles, a puddle two deep at touching spacing; range(1): 0 beads, 1 surface.
void BM_DrawSaucePool(benchmark::State& state) {
    rt::testing::World world;
    // Without a context there is nothing to measure, so the benchmark is marked as skipped and
    // returns before its loop.
    if (!rt::rendertest::UseOffscreenGL(1280, 720)) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    auto& rs = rt::RenderSystem::Get();

    constexpr float kRadius = 0.02f;
    const int n = static_cast<int>(state.range(0));
    // The smallest square that holds half the particles, rounded up so that two layers are enough.
    // 200 particles give a side of 10 and two full layers; 1000 give 23, so 529 lie below and 471
    // above.
    const int side = static_cast<int>(std::ceil(std::sqrt(n / 2.0)));
    auto* go = rt::GameObject::Create("Sauce");
    auto* system = go->AddComponent<rt::ParticleSystem>();
    system->main.playOnAwake = false;
    system->main.simulationSpace = rt::ParticleSystemSimulationSpace::World;
    system->main.maxParticles = n;
    std::vector<rt::Particle> particles;
    for (int i = 0; i < n; ++i) {
        rt::Particle p;
        const int layer = i / (side * side), k = i % (side * side);
        // Neighbours in a layer are one diameter apart, 0.04. The layers are only 1.6 radii apart,
        // 0.032, so the upper one sinks a little into the lower.
        p.position = {(k % side - side * 0.5f) * 2 * kRadius, layer * 1.6f * kRadius, (k / side - side * 0.5f) * 2 * kRadius};
        p.startSize = 2 * kRadius;
        // A long life keeps particles from expiring during the run, so the frames draw the same
        // amount.
        p.remainingLifetime = p.startLifetime = 1000;
        particles.push_back(p);
    }
    system->SetParticles(particles);
    rt::Material sauce("Standard");
    sauce.set_color({0.45f, 0.2f, 0.08f, 1});
    // A ball of diameter 1, so that the particle's size of 0.04 scales it directly to its real
    // width.
    auto bead = rt::Primitives::Sphere(0.5f, 8, 6);
    rt::Renderer* renderer = nullptr;
    if (state.range(1)) {
        renderer = go->AddComponent<rt::ParticleSurfaceRenderer>();
    } else {
        auto* beads = go->AddComponent<rt::ParticleSystemRenderer>();
        beads->renderMode = rt::ParticleSystemRenderMode::Mesh;
        beads->set_mesh(bead.get());
        renderer = beads;
    }
    // Set through the common base, so both variants are drawn with the same material.
    renderer->set_sharedMaterial(&sauce);
    auto* c = rt::GameObject::Create("Camera");
    c->transform()->set_position({0, 1.2f, -1.2f});
    // From this position the direction leads straight to the origin, the middle of the pool.
    c->transform()->set_forward({0, -1, 1});
    auto* cam = c->AddComponent<rt::Camera>();
    cam->clearFlags = rt::CameraClearFlags::SolidColor;
    rt::GameObject::Create("Sun")->AddComponent<rt::Light>()->transform()->set_eulerAngles({50, 30, 0});
    // A few frames run before the clock starts, so first-time setup is not counted.
    world.Step(3);
    for (auto _ : state) {
        world.Step();
        // Waits until GL has carried out the drawing. Otherwise an iteration could end with the
        // work merely queued.
        rs.backend().Finish();
    }
    // Read once after the loop, so the count is that of the last frame; with no mesh it is
    // reported as zero.
    const rt::Mesh* drawn = renderer->DrawnMesh();
    state.counters["particles"] = n;
    state.counters["triangles"] = drawn ? drawn->triangleCount() : 0;
}
// Both pool sizes run as beads and as a surface. Wall time is used because waiting for GL may take
// no CPU time in this thread.
BENCHMARK(BM_DrawSaucePool)
    ->Args({200, 0})->Args({200, 1})->Args({1000, 0})->Args({1000, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
