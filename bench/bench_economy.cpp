// The economy simulator: 1,000 rounds of the game's order, reaction, price, album and theme
// logic with the bot's recorded plates (the target: under a minute on one core).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "game/data/ScriptableAssetManager.h"
#include "game/sim/EconomyReport.h"
#include "game/sim/EconomySimulation.h"
#include "runtime/core/Log.h"
#include "runtime/platform/DataDirectory.h"
#include "tests/support/World.h"

namespace {

namespace fs = std::filesystem;

void Simulate(benchmark::State& state, bool withReport) {
    const int rounds = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        rt::testing::World world;
        rt::Log::SetDebugEnabled(false);  // as the command runs, after the app's settings
        // As the command keeps it: the simulated player's storage in memory.
        const fs::path scratch = sushi::EconomySimulation::ScratchDataDir();
        rt::DataDirectory::Set(scratch);
        sushi::ScriptableAssetManager::Instance()->InitLoad();
        auto plates = sushi::BotPlateLibrary::LoadBuiltIn(nullptr);
        if (!plates) {
            state.SkipWithError("no bot plates");
            return;
        }
        state.ResumeTiming();
        auto result = sushi::EconomySimulation(*plates).Run(rounds);
        if (withReport) sushi::EconomyReport::Write(result, 1, scratch / "report");
        benchmark::DoNotOptimize(result.visits.data());
        state.PauseTiming();
        std::error_code ec;
        fs::remove_all(scratch, ec);
        state.ResumeTiming();
    }
    state.counters["rounds/s"] = benchmark::Counter(static_cast<double>(rounds) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_SimulateRounds(benchmark::State& state) { Simulate(state, false); }
void BM_SimulateRoundsAndWriteTheReport(benchmark::State& state) { Simulate(state, true); }
BENCHMARK(BM_SimulateRounds)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SimulateRoundsAndWriteTheReport)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
