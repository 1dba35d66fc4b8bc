// One finger cut through a fish-sized block: the sample rays, the split of a closed mesh of a few
// thousand triangles into two full copies of the object, and, with fillings inside, the frame
// after in which the fillings of both halves are split and sorted.
#include <benchmark/benchmark.h>

#include "runtime/core/Engine.h"
#include "runtime/core/Log.h"
#include "runtime/physics/MeshCollider.h"
#include "runtime/geometry/PhysicsMeshFrom.h"
#include "tests/game/kitchen/cutting/CuttingFixture.h"

namespace {

using sushi::cutting_test::Board;

// A fish body: a stretched sphere (48 × 32 segments, about 3000 triangles) with a convex mesh
// collider, and `fillings` smaller sphere fillings along its length.
rt::GameObject* Fish(int fillings) {
    auto* fish = rt::GameObject::Create("Fish");
    fish->set_tag(sushi::AppConst::TAG_SYARI);
    fish->transform()->set_localScale({2.0f, 0.6f, 0.8f});
    rt::Mesh* body = rt::RuntimeMeshes::Adopt(rt::Primitives::Sphere(0.5f, 48, 32));
    fish->AddComponent<rt::MeshFilter>()->set_sharedMesh(body);
    fish->AddComponent<rt::MeshRenderer>();
    auto* collider = fish->AddComponent<rt::MeshCollider>();
    collider->set_convex(true);
    collider->set_sharedMesh(rt::PhysicsMeshFrom(*body));
    fish->AddComponent<rt::MeshSplitter>();
    for (int i = 0; i < fillings; ++i) {
        auto* filling = rt::GameObject::Create("Filling");
        filling->set_tag(sushi::AppConst::TAG_NETA);
        filling->transform()->SetParent(fish->transform(), false);
        filling->transform()->set_localPosition({0.06f - 0.1f * static_cast<float>(i), 0, 0});
        filling->transform()->set_localScale({0.25f, 0.4f, 0.4f});
        rt::Mesh* mesh = rt::RuntimeMeshes::Adopt(rt::Primitives::Sphere(0.5f, 24, 16));
        filling->AddComponent<rt::MeshFilter>()->set_sharedMesh(mesh);
        filling->AddComponent<rt::MeshRenderer>();
        auto* fillingCollider = filling->AddComponent<rt::MeshCollider>();
        fillingCollider->set_convex(true);
        fillingCollider->set_sharedMesh(rt::PhysicsMeshFrom(*mesh));
        filling->AddComponent<rt::MeshSplitter>();
    }
    return fish;
}

void CutFish(benchmark::State& state) {
    const int fillings = static_cast<int>(state.range(0));
    rt::Log::SetConsoleLevel(rt::LogLevel::Error);
    Board board;
    board.Start();
    const auto [from, to] = board.Across(0.1f, 1.0f);
    int cuts = 0, pieces = 0, fragments = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Fish(fillings);
        board.world.Step(1);  // the splitters get ready
        state.ResumeTiming();
        if (board.cut->CutProcess(from, to)) ++cuts;
        if (fillings > 0) board.world.Step(1);  // the halves' fillings split on their first frame
        state.PauseTiming();
        for (rt::GameObject* piece : Board::Alive(board.cut->CutList())) {
            ++pieces;
            fragments += static_cast<int>(Board::FillingsOf(piece).size());
        }
        board.cut->Complete();
        board.world.Step(1);
        board.cut = board.cameraObject->AddComponent<sushi::CutNetaOperation>();
        state.ResumeTiming();
    }
    state.counters["cuts"] = benchmark::Counter(cuts, benchmark::Counter::kAvgIterations);
    state.counters["pieces"] = benchmark::Counter(pieces, benchmark::Counter::kAvgIterations);
    state.counters["fillingFragments"] = benchmark::Counter(fragments, benchmark::Counter::kAvgIterations);
}
BENCHMARK(CutFish)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
