// 250 coins with 5 tweens each, all running at once: the frame cost of the tween phase.
#include <benchmark/benchmark.h>

#include <vector>

#include "runtime/anim/Tween.h"
#include "runtime/core/Time.h"
#include "runtime/core/Transform.h"
#include "tests/support/World.h"

// Steps the tween system directly, without a whole engine frame, so little else is in the measured
// time.
static void BM_CoinShowerTweens(benchmark::State& state) {
    rt::testing::World world;
    std::vector<rt::GameObject*> coins;
    for (int i = 0; i < 250; ++i) coins.push_back(rt::GameObject::Create("coin"));
    auto& tweens = rt::Tween::Get();
    auto start = [&] {
        for (auto* c : coins) {
            // A million seconds keeps the tweens running throughout: at 1/60 s a step, one would
            // need 60 million steps to end. The empty callbacks are there to be carried along.
            rt::Tween::MoveBy(c, {0, 90, 4}, 1.0e6f).SetEase(rt::Ease::InSine).OnComplete([] {});
            rt::Tween::MoveBy(c, {10, 0, 0}, 1.0e6f).SetEase(rt::Ease::OutSine);
            rt::Tween::MoveBy(c, {-10, 0, 0}, 1.0e6f).SetDelay(0.0f).SetEase(rt::Ease::InSine);
            rt::Tween::Rotate(c, {90, 0, 720}, 1.0e6f).SetEase(rt::Ease::InSine);
            rt::Tween::Value(c, 0.0f, 1.0f, 1.0e6f).OnUpdate([](float) {});
        }
    };
    start();
    // No engine frame runs in the loop to set the time step, so it is set by hand.
    rt::TimeStateRef().deltaTime = 1.0f / 60;
    for (auto _ : state) {
        tweens.Step();
    }
    state.counters["tweens"] = static_cast<double>(tweens.Count());
}
BENCHMARK(BM_CoinShowerTweens)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
