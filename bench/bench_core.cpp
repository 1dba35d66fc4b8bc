// Frame overhead of the core: per-frame callbacks and waiting routines.
#include <benchmark/benchmark.h>

#include "runtime/core/Behaviour.h"
#include "runtime/core/Engine.h"
#include "runtime/core/Log.h"
#include "tests/support/World.h"

namespace {

class Ticker : public rt::Behaviour {
public:
    int ticks = 0;

protected:
    void Update() override { ++ticks; }
};

// The peer of the update mask: a behaviour that defines every update is called for each.
class TickerOfEveryUpdate : public Ticker {
protected:
    void FixedUpdate() override {}
    void LateUpdate() override {}
};

rt::Routine RestCheck(float seconds) {
    while (true) co_await rt::Seconds(seconds);
}

// routines: 1 with a waiting routine per object, 0 without (the peer: what the updates alone cost).
void BM_FrameWith1000UpdatesAnd1000Routines(benchmark::State& state) {
    rt::Log::SetConsoleLevel(rt::LogLevel::Error);
    rt::testing::World world;
    for (int i = 0; i < 1000; ++i) {
        auto* go = rt::GameObject::Create("t");
        rt::Behaviour* t = state.range(1) ? go->AddComponent<TickerOfEveryUpdate>() : go->AddComponent<Ticker>();
        if (state.range(0)) t->StartRoutine(RestCheck(0.5f + 0.001f * static_cast<float>(i)));
    }
    world.Step(2);
    for (auto _ : state) world.Step();
}
// every_update:1 is the peer without the mask's saving: each behaviour defines all three updates.
BENCHMARK(BM_FrameWith1000UpdatesAnd1000Routines)
    ->Args({1, 0})
    ->Args({0, 0})
    ->Args({1, 1})
    ->ArgNames({"routines", "every_update"})
    ->Unit(benchmark::kMicrosecond);

// The routines alone: a thousand timed waits, a few of which wake each frame.
void BM_FrameWith1000Routines(benchmark::State& state) {
    rt::Log::SetConsoleLevel(rt::LogLevel::Error);
    rt::testing::World world;
    auto* host = rt::GameObject::Create("host")->AddComponent<rt::Behaviour>();
    for (int i = 0; i < 1000; ++i) host->StartRoutine(RestCheck(0.5f + 0.001f * static_cast<float>(i)));
    world.Step(2);
    for (auto _ : state) world.Step();
}
BENCHMARK(BM_FrameWith1000Routines)->Unit(benchmark::kMicrosecond);

void BM_EmptyFrame(benchmark::State& state) {
    rt::Log::SetConsoleLevel(rt::LogLevel::Error);
    rt::testing::World world;
    for (auto _ : state) world.Step();
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
