#include <benchmark/benchmark.h>

#include <string>

#include "runtime/platform/PlayerPrefs.h"
#include "tests/support/World.h"

// A Save of ten changed keys: one transaction, synced to disk.
static void BM_PlayerPrefsSaveTenChangedKeys(benchmark::State& state) {
    rt::testing::World world;
    std::string keys[10];
    for (int i = 0; i < 10; ++i) keys[i] = "bench.key." + std::to_string(i);
    int round = 0;
    for (auto _ : state) {
        ++round;
        for (int i = 0; i < 10; ++i) rt::PlayerPrefs::SetInt(keys[i], round * 10 + i);
        benchmark::DoNotOptimize(rt::PlayerPrefs::Save());
    }
}
BENCHMARK(BM_PlayerPrefsSaveTenChangedKeys)->Unit(benchmark::kMicrosecond);

// What a coin save holds up the main thread for, on the wall clock: the commit waits for the
// disk (WAL, synchronous=FULL), which CPU time does not show.
static void BM_PlayerPrefsSaveOfOneCoinChangeWallTime(benchmark::State& state) {
    rt::testing::World world;
    int coins = 0;
    for (auto _ : state) {
        rt::PlayerPrefs::SetInt("coins", ++coins);
        benchmark::DoNotOptimize(rt::PlayerPrefs::Save());
    }
}
BENCHMARK(BM_PlayerPrefsSaveOfOneCoinChangeWallTime)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The in-memory read the game does every frame.
static void BM_PlayerPrefsGetInt(benchmark::State& state) {
    rt::testing::World world;
    rt::PlayerPrefs::SetInt("coins", 100);
    for (auto _ : state) benchmark::DoNotOptimize(rt::PlayerPrefs::GetInt("coins"));
}
BENCHMARK(BM_PlayerPrefsGetInt);

BENCHMARK_MAIN();
