// Event bus dispatch: one trigger reaching ten component listeners.
#include <benchmark/benchmark.h>

#include "game/events/EventManager.h"
#include "runtime/core/Behaviour.h"
#include "tests/support/World.h"

namespace {

// Heard adds one per call and HeardInt adds the payload, so a payload of 1 counts the same in both
// benchmarks.
class Counter : public rt::Behaviour {
public:
    int64_t heard = 0;
    void Heard() { ++heard; }
    void HeardInt(int v) { heard += v; }
};

void BM_TriggerToTenListeners(benchmark::State& state) {
    rt::testing::World world;
    auto* bus = sushi::EventManager::Instance();
    std::vector<Counter*> counters;
    for (int i = 0; i < 10; ++i) {
        auto* c = rt::GameObject::Create("c")->AddComponent<Counter>();
        bus->StartListening("EVENT_COIN_CHANGED", c, &Counter::Heard);
        counters.push_back(c);
    }
    // The bus is fetched through Instance in each iteration, so that lookup is part of the
    // measured time.
    for (auto _ : state) sushi::EventManager::Instance()->TriggerEvent("EVENT_COIN_CHANGED");
    // Using one listener's total keeps the counting from being optimised away.
    benchmark::DoNotOptimize(counters[0]->heard);
}
BENCHMARK(BM_TriggerToTenListeners);

void BM_IntTriggerToTenListeners(benchmark::State& state) {
    rt::testing::World world;
    auto* bus = sushi::EventManager::Instance();
    std::vector<Counter*> counters;
    for (int i = 0; i < 10; ++i) {
        auto* c = rt::GameObject::Create("c")->AddComponent<Counter>();
        // HeardInt takes an int, so this event has to be triggered with one, as the loop below
        // does.
        bus->StartListening("EVENT_ON_THEME_CHANGED", c, &Counter::HeardInt);
        counters.push_back(c);
    }
    for (auto _ : state) sushi::EventManager::Instance()->TriggerEvent("EVENT_ON_THEME_CHANGED", 1);
    benchmark::DoNotOptimize(counters[0]->heard);
}
BENCHMARK(BM_IntTriggerToTenListeners);

}  // namespace

BENCHMARK_MAIN();
