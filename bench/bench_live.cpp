// Components going live and stopping, as a scene full of renderers opens and closes (the
// aquarium's fish): the live registry beside the list it replaced, which searched the whole
// list for the component on every change.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "runtime/core/Log.h"
#include "runtime/render/MeshRenderer.h"
#include "tests/support/World.h"

namespace {

void BM_OpenAndCloseRenderers(benchmark::State& state) {
    rt::Log::SetConsoleLevel(rt::LogLevel::Error);
    rt::testing::World world;
    std::vector<rt::GameObject*> objects;
    for (int i = 0; i < state.range(0); ++i) {
        auto* go = rt::GameObject::Create("fish");
        go->AddComponent<rt::MeshRenderer>();
        go->SetActive(false);
        objects.push_back(go);
    }
    for (auto _ : state) {
        for (auto* go : objects) go->SetActive(true);
        for (auto* go : objects) go->SetActive(false);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_OpenAndCloseRenderers)->Arg(200)->Arg(1000)->Arg(4000)->Unit(benchmark::kMicrosecond);

// The peer: the former registry's change, a search and erase over the whole list each time.
void BM_OpenAndCloseRenderersWholeListSearch(benchmark::State& state) {
    rt::Log::SetConsoleLevel(rt::LogLevel::Error);
    rt::testing::World world;
    std::vector<rt::MeshRenderer*> renderers;
    for (int i = 0; i < state.range(0); ++i)
        renderers.push_back(rt::GameObject::Create("fish")->AddComponent<rt::MeshRenderer>());
    std::vector<rt::Ref<rt::MeshRenderer>> list;
    auto set = [&](rt::MeshRenderer* c, bool live) {
        rt::RefBase who(c);
        std::erase_if(list, [&](const rt::Ref<rt::MeshRenderer>& r) { return r.same_target(who) || !r; });
        if (live) list.emplace_back(c);
    };
    for (auto _ : state) {
        for (auto* r : renderers) set(r, true);
        for (auto* r : renderers) set(r, false);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_OpenAndCloseRenderersWholeListSearch)->Arg(200)->Arg(1000)->Arg(4000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
