// A kitchen's load: a pile of small pieces glued by fixed joints settling on a mesh floor.
#include <benchmark/benchmark.h>

#include <memory>

#include "runtime/core/Engine.h"
#include "runtime/core/Log.h"
#include "runtime/core/Time.h"
#include "runtime/core/Transform.h"
#include "runtime/physics/BoxCollider.h"
#include "runtime/physics/FixedJoint.h"
#include "runtime/physics/MeshCollider.h"
#include "runtime/physics/Rigidbody.h"

namespace {

std::shared_ptr<rt::PhysicsMesh> Floor(int cells, float size) {
    auto m = std::make_shared<rt::PhysicsMesh>();
    for (int z = 0; z <= cells; ++z)
        for (int x = 0; x <= cells; ++x)
            m->positions.push_back({(x / float(cells) - 0.5f) * size, 0.02f * ((x + z) % 3), (z / float(cells) - 0.5f) * size});
    for (int z = 0; z < cells; ++z)
        for (int x = 0; x < cells; ++x) {
            uint32_t a = z * (cells + 1) + x, b = a + 1, c = a + cells + 1, d = c + 1;
            m->indices.insert(m->indices.end(), {a, c, b, b, c, d});
        }
    return m;
}

void Pile(benchmark::State& state) {
    const bool joints = state.range(0) != 0;
    constexpr int kBodies = 300, kSteps = 150;
    rt::Log::SetConsoleLevel(rt::LogLevel::Error);
    double steps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = std::make_unique<rt::Engine>();
        auto* floor = rt::GameObject::Create("Floor");
        floor->AddComponent<rt::MeshCollider>()->set_sharedMesh(Floor(20, 10));
        std::vector<rt::Rigidbody*> bodies;
        for (int i = 0; i < kBodies; ++i) {
            auto* go = rt::GameObject::Create("Piece");
            int x = i % 10, z = (i / 10) % 10, y = i / 100;
            go->transform()->set_position({x * 0.16f - 0.8f, 0.1f + y * 0.16f, z * 0.16f - 0.8f});
            go->AddComponent<rt::BoxCollider>()->set_size({0.12f, 0.12f, 0.12f});
            bodies.push_back(go->AddComponent<rt::Rigidbody>());
        }
        if (joints)
            for (int i = 0; i < kBodies; ++i)
                for (int offset : {1, 10, 100, 11, 110}) {  // neighbours in the pile
                    auto* j = bodies[static_cast<size_t>(i)]->gameObject()->AddComponent<rt::FixedJoint>();
                    j->set_connectedBody(bodies[static_cast<size_t>((i + offset) % kBodies)]);
                }
        engine->Frame(0.02);  // builds the scene
        state.ResumeTiming();
        for (int s = 0; s < kSteps; ++s) engine->Frame(0.02);
        state.PauseTiming();
        steps += kSteps;
        engine.reset();
        state.ResumeTiming();
    }
    state.counters["s_per_step"] = benchmark::Counter(steps, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(Pile)->Arg(1)->Arg(0)->ArgNames({"joints"})->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
