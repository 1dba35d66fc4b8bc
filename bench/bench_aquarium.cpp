// The aquarium's frame with every species swimming: steering, avoidance rays and the physics of
// the fish bodies, for tanks of a growing number of fish.
#include <benchmark/benchmark.h>

#include "runtime/core/Log.h"
#include "tests/game/menus/AquariumHarness.h"

namespace {

using sushi::AquariumFish;

void AquariumFrame(benchmark::State& state) {
    const int wanted = static_cast<int>(state.range(0));
    rt::Log::SetConsoleLevel(rt::LogLevel::Error);
    sushi::testing::AquariumWorld w;
    if (!w.OpenAquarium()) {
        state.SkipWithError("the aquarium did not open");
        return;
    }
    // Thin out or fill up the shipped tank to the wanted number of fish.
    auto fish = rt::Object::FindAllOfType<AquariumFish>();
    for (size_t i = static_cast<size_t>(wanted); i < fish.size(); ++i) rt::Destroy(fish[i]->gameObject());
    for (int i = static_cast<int>(fish.size()); i < wanted; ++i) {
        AquariumFish* source = fish[static_cast<size_t>(i) % fish.size()];
        if (source->followingMode) source = fish[0];
        rt::Instantiate(source, source->transform()->parent());
    }
    w.world.Step(60);
    for (auto _ : state) w.world.Step(1);
    state.counters["fish"] = static_cast<double>(rt::Object::FindAllOfType<AquariumFish>().size());
}
BENCHMARK(AquariumFrame)->Arg(50)->Arg(100)->Arg(173)->Arg(300)->Arg(600)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
