// A kitchen menu's carousel of 50 items scrolling one cell after another: the cost of a whole
// frame with the menu moving, beside the cost of the same frame with the menu at rest.
#include <benchmark/benchmark.h>

#include "tests/game/ui/LoopTableFixture.h"

using sushi::LoopTableView;
using sushi::testing::LoopTableFixture;

static void BM_LoopTableScrollingFrame(benchmark::State& state) {
    LoopTableFixture f(50);
    for (int i = 0; i < 3; ++i) {  // warm-up: the spares on both sides exist
        f.view->ScrollToLeftCell();
        f.Settle();
    }
    const int warm = f.source->created;
    for (auto _ : state) {
        if (f.view->CurrentState() == LoopTableView::State::Stop) f.view->ScrollToLeftCell();
        f.world.Step();
    }
    state.counters["cells"] = static_cast<double>(f.view->GetVisibleCells().size());
    state.counters["made_after_warmup"] = static_cast<double>(f.source->created - warm);
}
BENCHMARK(BM_LoopTableScrollingFrame)->Unit(benchmark::kMicrosecond);

static void BM_LoopTableRestingFrame(benchmark::State& state) {
    LoopTableFixture f(50);
    for (auto _ : state) f.world.Step();
}
BENCHMARK(BM_LoopTableRestingFrame)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
