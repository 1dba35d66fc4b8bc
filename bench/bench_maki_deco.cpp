// Sprinkling grains onto six kept slices until the visit's ceiling of grains has turned into
// decoration objects: the frame cost while the finger sprays and converts, and once the ceiling
// stands on the turntable.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "bench/FrameStats.h"
#include "game/app/SingletonBase.h"
#include "game/kitchen/maki/MakiDeco.h"
#include "game/kitchen/maki/MakiDecoParticleBrush.h"
#include "runtime/core/GameObject.h"
#include "runtime/core/Log.h"
#include "runtime/input/Input.h"
#include "runtime/particles/ParticleSystem.h"
#include "runtime/physics/BoxCollider.h"
#include "runtime/render/Camera.h"
#include "runtime/render/MeshFilter.h"
#include "runtime/render/MeshRenderer.h"
#include "runtime/render/Primitives.h"
#include "runtime/render/RuntimeMeshes.h"
#include "tests/support/World.h"

namespace {

// One run in its own world: Play builds the scene by hand, sprays until the budget is used up,
// then lets the table rest. The two lists keep the frame times of those phases apart.
struct Sprinkle {
    rt::testing::World world;
    std::vector<double> spraying, resting;
    sushi::MakiDecoParticleBrush* brush = nullptr;
    rt::Camera* camera = nullptr;

    // Only the world's frame is inside the clock; feeding the pointer and storing the sample are
    // not. The caller chooses the phase by the list it passes.
    void Step(std::vector<double>& into) {
        const auto t0 = std::chrono::steady_clock::now();
        world.Step(1);
        into.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }

    bool Play() {
        auto* cam = rt::GameObject::Create("Main Camera");
        cam->set_tag("MainCamera");
        cam->transform()->set_position({0, 6, -4});
        cam->transform()->set_rotation(rt::math::Euler(55, 0, 0));
        camera = cam->AddComponent<rt::Camera>();
        auto* table = rt::GameObject::Create("Turntable");
        // The table is 0.1 high around y = 0, so its top lies at 0.05. A slice 0.6 high centred at
        // 0.35 spans 0.05 to 0.65 and so stands exactly on it.
        table->AddComponent<rt::BoxCollider>()->set_size({6, 0.1f, 6});
        rt::Transform* deco = rt::GameObject::Create("DecoMeshes")->transform();
        deco->SetParent(table->transform(), false);
        // Six standing slices, as a small roll leaves them.
        for (int i = 0; i < 6; ++i) {
            auto* slice = rt::GameObject::Create("Slice");
            slice->set_tag("Syari");
            // Two rows of three: i % 3 picks x from -1.5, 0 and 1.5, and the first three slices
            // take the near row. Slice 4, for example, stands at x = 0, z = 0.8.
            slice->transform()->set_position({-1.5f + 1.5f * static_cast<float>(i % 3), 0.35f, i < 3 ? -0.8f : 0.8f});
            slice->AddComponent<rt::BoxCollider>()->set_size({1.1f, 0.6f, 1.1f});
        }
        auto* grain = rt::GameObject::CreateDetached("Grain");
        grain->AddComponent<rt::MeshFilter>()->set_sharedMesh(rt::RuntimeMeshes::Adopt(rt::Primitives::Box({0.06f, 0.025f, 0.04f})));
        grain->AddComponent<rt::MeshRenderer>();
        grain->AddComponent<sushi::MakiDeco>();
        auto* emitter = rt::GameObject::CreateDetached("Emitter");
        auto* spray = rt::GameObject::CreateDetached("Spray");
        // The particle system sits on a child, so its height of 0.7 and its quarter turn stay
        // relative to the emitter wherever the brush puts that.
        spray->transform()->SetParent(emitter->transform(), false);
        spray->transform()->set_localPosition({0, 0.7f, 0});
        spray->transform()->set_localRotation(rt::math::Euler(90, 0, 0));
        auto* ps = spray->AddComponent<rt::ParticleSystem>();
        ps->main.playOnAwake = false;
        ps->main.startLifetime = rt::MinMaxCurve(1.6f);
        ps->main.startSpeed = rt::MinMaxCurve(0.3f, 0.8f);
        ps->main.gravityModifier = 1;
        ps->main.simulationSpace = rt::ParticleSystemSimulationSpace::World;
        // Leaves room for the rate below: 900 grains a second living 1.6 seconds make about 1440
        // at once, so this limit does not throttle the spray.
        ps->main.maxParticles = 2000;
        ps->emission.rateOverTime = 900;  // a heavy hand, so the ceiling comes within seconds
        ps->shape.shape = rt::ParticleSystem::ShapeModule::Shape::Cone;
        ps->shape.angle = 25;
        ps->shape.radius = 0.6f;
        // The grains have to hit the colliders of the slices and the table, so world collision is
        // switched on. Little bounce and strong damping keep them near where they land.
        ps->collision.enabled = true;
        ps->collision.type = rt::ParticleSystem::CollisionModule::Type::World;
        ps->collision.bounce = 0.05f;
        ps->collision.dampen = 0.9f;
        brush = rt::GameObject::Create("MakiDecorator")->AddComponent<sushi::MakiDecoParticleBrush>();
        brush->targetCamera = camera;
        brush->brushParent = deco;
        brush->interval = 0.1f;
        brush->SetBrushParticlePrefab(emitter);
        brush->Configure(sushi::SushiConfig::MakiDecoType::Sesame, {grain});
        // These two frames bypass the timed Step, so the cost of starting the scene is in neither
        // list.
        world.Step(2);

        // The finger sweeps over the slices, held, until the ceiling is reached.
        auto screen = [&](float x) {
            // Aims at the height of the slices' tops. The line z = 0 runs through the gap between
            // the rows, whose inner edges are at -0.25 and 0.25, so the spray's radius of 0.6
            // reaches both.
            const rt::Vec3 s = camera->WorldToScreenPoint({x, 0.65f, 0});
            return rt::Vec2(s.x, s.y);
        };
        rt::Input::FeedPointerDown(0, screen(-1.5f));
        // Ends as soon as the budget has nothing left, or after 1800 frames, so that a spray that
        // converts too little cannot run on for ever.
        for (int f = 0; f < 60 * 30 && brush->GrainBudget().Left(); ++f) {
            // The target moves every second frame and a sweep takes 120 frames. At f = 60 it is at
            // x = 0, at f = 119 at 1.45, and at f = 120 it jumps back to -1.5 with the finger
            // still down.
            rt::Input::FeedPointerMove(0, screen(-1.5f + 3.0f * static_cast<float>((f / 2) % 60) / 60.0f));
            Step(spraying);
        }
        rt::Input::FeedPointerUp(0, screen(0));
        // The frame that handles the lifted finger still counts as spraying; the resting list
        // starts after it.
        Step(spraying);
        for (int f = 0; f < 120; ++f) Step(resting);
        // Tells a reached ceiling from a loop that ran out of frames.
        return !brush->GrainBudget().Left();
    }
};

using bench::Max;
using bench::Percentile;

// Frame times are pooled over the runs, while the grain count is that of the last run alone.
void MakiSprinkleToTheCeiling(benchmark::State& state) {
    rt::Log::SetConsoleLevel(rt::LogLevel::Error);
    rt::Log::SetDebugEnabled(false);
    std::vector<double> spraying, resting;
    int grains = 0;
    for (auto _ : state) {
        auto run = std::make_unique<Sprinkle>();
        if (!run->Play()) {
            state.SkipWithError("the ceiling was not reached");
            return;
        }
        // Everything needed is copied out before the run is destroyed, because the brush lives in
        // its world. The singletons are reset only after that world is gone.
        grains = run->brush->GrainBudget().converted;
        spraying.insert(spraying.end(), run->spraying.begin(), run->spraying.end());
        resting.insert(resting.end(), run->resting.begin(), run->resting.end());
        run.reset();
        sushi::SingletonBase::ResetAll();
    }
    state.counters["grains"] = grains;
    state.counters["spray_frames"] = static_cast<double>(spraying.size());
    state.counters["spray_p50_ms"] = Percentile(spraying, 0.5);
    state.counters["spray_p99_ms"] = Percentile(spraying, 0.99);
    state.counters["spray_max_ms"] = Max(spraying);
    state.counters["resting_p50_ms"] = Percentile(resting, 0.5);
    state.counters["resting_max_ms"] = Max(resting);
}
// A run takes hundreds of frames or more, so the number of runs is fixed rather than left to the
// library.
BENCHMARK(MakiSprinkleToTheCeiling)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
