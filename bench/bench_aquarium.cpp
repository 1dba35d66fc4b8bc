// The aquarium's frame with every species swimming: steering, avoidance rays and the physics of
// the fish bodies, for tanks of a growing number of fish (the shipped tank holds 173; more are
// copies of its fish, and copies of followers are copies of the first leader).
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <ctime>

#include "runtime/core/Log.h"
#include "runtime/core/Transform.h"
#include "runtime/physics/PhysicsWorld.h"
#include "runtime/render/Renderer.h"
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
    // After the opening rise, the camera looks at the upper tank, where most species swim.
    auto* handler = sushi::testing::AquariumWorld::Handler();
    w.world.RunUntil([&] { return handler->CurrentState() == sushi::AquariumUIHandler::State::Steady; }, 600);
    if (auto* mover = handler->cameraMover.get()) {
        rt::Transform* holder = mover->transform();
        holder->set_position({holder->position().x, -5, holder->position().z});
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
    // Fish in sight steer (and cast their avoidance ray) every frame; touching pairs cost the solver.
    int visible = 0;
    for (auto* f : rt::Object::FindAllOfType<AquariumFish>()) {
        auto* r = f->GetComponentInChildren<rt::Renderer>();
        visible += r && r->isVisible();
    }
    state.counters["visible"] = visible;
    state.counters["touching"] = rt::PhysicsWorld::Get().bullet()->getDispatcher()->getNumManifolds();
    state.counters["fish"] = static_cast<double>(rt::Object::FindAllOfType<AquariumFish>().size());
}
BENCHMARK(AquariumFrame)->Arg(50)->Arg(100)->Arg(173)->Arg(300)->Arg(600)->Unit(benchmark::kMillisecond);

// Opening the aquarium from the counter: the worst frame on the main thread while it opens (its
// scene's fish and their renderers go live in one frame), against the 16.7 ms of a 60 Hz frame.
// A frame is timed from one frame's start to the next's, in the main thread's CPU time, so that
// other processes on a busy machine do not count. The first opening in a process is counted
// apart: it alone pays for what the process has not touched yet, as a player's first nigiri does.
void AquariumOpening(benchmark::State& state) {
    rt::Log::SetConsoleLevel(rt::LogLevel::Error);
    double worst = 0, first = -1;
    for (auto _ : state) {
        if (first < 0 && worst > 0) first = worst, worst = 0;
        sushi::testing::AquariumWorld w;
        double last = 0;
        bool open = false;
        w.world.engine().AddHook(rt::Phase::Input, [&] {
            timespec ts{};
            clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
            const double now = static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) * 1e-6;
            if (open && last > 0) worst = std::max(worst, now - last);
            last = now;
        });
        // The counter first, untimed; then the order that opens the aquarium.
        w.flow.Request(sushi::testing::API::GoToNextScene);
        w.flow.Settle();
        w.flow.Request(sushi::testing::API::GoToNextScene);
        w.world.RunUntil([] { return sushi::StateManager::Instance()->GetCurrentScene() == sushi::testing::ST::CounterScene; }, 600);
        w.world.Step(30);
        open = true;
        w.flow.Request(sushi::testing::API::GoToNextScene, sushi::testing::Kitchen(sushi::testing::KT::Nigiri));
        if (!w.world.RunUntil([] { return sushi::testing::AquariumWorld::Handler() != nullptr; }, 600)) {
            state.SkipWithError("the aquarium did not open");
            return;
        }
        w.world.Step(30);
        open = false;
    }
    if (first < 0) first = worst;
    state.counters["first_opening_worst_frame_ms"] = first;
    state.counters["worst_frame_ms"] = worst;  // of the openings after the first
}
BENCHMARK(AquariumOpening)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
