// A whole visit of the maki kitchen with a large roll of six fillings: dropping them, rolling,
// five cuts, keeping the slice and finishing. Reports the frame-time profile of the visit (each
// frame timed on its own) and of its heaviest phases.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <vector>

#include "bench/FrameStats.h"
#include "game/app/SingletonBase.h"
#include "game/flow/StateManager.h"
#include "game/kitchen/cutting/CutNetaOperation.h"
#include "game/kitchen/maki/MakiManager.h"
#include "game/kitchen/maki/MakiNetaSpawner.h"
#include "game/kitchen/maki/MakiUIHandler.h"
#include "runtime/core/Engine.h"
#include "runtime/core/GameObject.h"
#include "runtime/core/Log.h"
#include "runtime/input/Input.h"
#include "runtime/render/Camera.h"
#include "runtime/ui/Canvas.h"
#include "tests/support/ArchiveScene.h"
#include "tests/support/World.h"

namespace {

using sushi::MakiUIHandler;
using State = MakiUIHandler::State;
using NetaType = sushi::SushiConfig::MakiNetaType;

// One scripted visit in its own world. Play drives the pointer and the buttons, and the frames it
// runs through this struct's Step land in the map. The handler belongs to the loaded scene, so it
// is of no use once the world is gone.
struct Visit {
    rt::testing::World world;
    MakiUIHandler* handler = nullptr;
    // Milliseconds of every frame, by the kitchen's state while it ran.
    std::map<State, std::vector<double>> frames;

    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) {
            // The state is read before the frame runs, so a frame that switches state is charged
            // to the state it began in.
            const State s = handler ? handler->CurrentState() : State::Default;
            const auto t0 = std::chrono::steady_clock::now();
            world.Step(1);
            frames[s].push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        }
    }
    template <typename F>
    bool StepUntil(F done, int max) {
        // The condition is tested before a frame is spent, so one that already holds costs no
        // frame. The test after the loop lets a condition met by the very last frame still count.
        // It can run twice on the same frame, so it must not change anything.
        for (int i = 0; i < max && !done(); ++i) Step();
        return done();
    }

    bool Play() {
        sushi::StateManager::Instance();
        if (!rt::testing::UseArchiveScene(world.engine(), {{"kitchen_common", "kitchen_common"}, {"maki_scene.sd", "maki_scene"}}, "Maki"))
            return false;
        rt::SceneManager::LoadSceneAsync("Maki", rt::LoadSceneMode::Initial);
        // Loading runs through the world directly and not through Step, so these frames stay out
        // of the profile.
        world.RunUntil([&] { return !rt::Object::FindAllOfType<MakiUIHandler>().empty(); }, 30);
        handler = rt::Object::FindAllOfType<MakiUIHandler>().front();
        if (!StepUntil([&] { return handler->CurrentState() == State::NetaSelecting; }, 120)) return false;
        auto* spawner = rt::Object::FindAllOfType<sushi::MakiNetaSpawner>().front();
        const NetaType six[] = {NetaType::Salmon, NetaType::Cucumber, NetaType::Egg, NetaType::Tuna, NetaType::Avocado,
                                NetaType::KaniKama};
        const rt::Vec2 sheet = rt::Canvas::screenSize() * 0.5f;
        // Four rounds of the six fillings, all dropped at the middle of the screen: i = 0, 6, 12
        // and 18 are salmon. A drop takes four frames, one with the finger down and three after it
        // lifts, so the loop adds 96 frames to the profile.
        for (int i = 0; i < 24; ++i) {
            sushi::MakiManager::Instance()->SetSelectedNetaType(six[i % 6]);
            rt::Input::FeedPointerDown(0, sheet);
            Step();
            rt::Input::FeedPointerUp(0, sheet);
            Step(3);
        }
        // Running out of frames here is not yet a failure. After 30 more frames to settle, the
        // count is read again, and 21 of the 24 pieces are enough, so up to three may miss the
        // rice.
        StepUntil([&] { return spawner->OnSyariNetaCount() >= 24; }, 240);
        Step(30);
        if (spawner->OnSyariNetaCount() < 21) return false;  // not a large roll
        handler->OnCompletionButtonClicked();
        if (!StepUntil([&] { return handler->CurrentState() == State::Cutting; }, 600)) return false;
        rt::GameObject* cameraObject = nullptr;
        // The cutting component and the camera are fetched from the same object, since the drags
        // below must be projected through the camera that the cut uses.
        for (auto* c : rt::Object::FindAllOfType<sushi::CutNetaOperation>()) cameraObject = c->gameObject();
        auto* cut = cameraObject->GetComponent<sushi::CutNetaOperation>();
        auto* camera = cameraObject->GetComponent<rt::Camera>();
        // Reaching the cutting state is not enough: the cut component has to be enabled before the
        // first press. The 60 frames after it pass before the roll's position is read.
        StepUntil([&] { return cut->enabled(); }, 120);
        Step(60);
        const rt::Vec3 c = sushi::MakiManager::Instance()->MakiBase()->transform()->position();
        // Projects at the moment of the call, so the end points of a cut fit the camera as it
        // stands just before that cut. The depth is dropped because the pointer is fed in two
        // dimensions.
        auto screen = [&](rt::Vec3 w) {
            const rt::Vec3 s = camera->WorldToScreenPoint(w);
            return rt::Vec2(s.x, s.y);
        };
        // Five cuts across the roll, at these x offsets from its base and running from z - 3 to z
        // + 3. One cut takes 41 frames: the press, 30 moves and 10 frames after the release.
        for (float x : {-2.5f, -1.2f, 0.0f, 1.2f, 2.5f}) {
            const rt::Vec2 from = screen(c + rt::Vec3(x, 0, -3)), to = screen(c + rt::Vec3(x, 0, 3));
            rt::Input::FeedPointerDown(0, from);
            Step();
            for (int k = 1; k <= 30; ++k) {
                // The finger covers a thirtieth of the line per frame. At k = 15 it is halfway,
                // and at k = 30 it stands exactly on the end point, so the release adds no jump.
                rt::Input::FeedPointerMove(0, from + (to - from) * (static_cast<float>(k) / 30.0f));
                Step();
            }
            rt::Input::FeedPointerUp(0, to);
            Step(10);
        }
        // The first press after the cuts and the second one 120 frames later take the visit
        // through its last steps. The visit counts as played only if the handler then reports
        // completion.
        handler->OnCompletionButtonClicked();
        Step(120);
        handler->OnCompletionButtonClicked();
        Step(5);
        return cut ? handler->IsCompleted() : false;
    }
};

using bench::Max;
using bench::Percentile;

// Pools the frames of the visits by state, so the percentiles are taken over single frames and not
// over averages per visit. A visit that breaks off ends the benchmark before any counter is set.
void MakiLargeRollVisit(benchmark::State& state) {
    rt::Log::SetConsoleLevel(rt::LogLevel::Error);
    rt::Log::SetDebugEnabled(false);
    std::map<State, std::vector<double>> frames;
    for (auto _ : state) {
        auto visit = std::make_unique<Visit>();
        if (!visit->Play()) {
            state.SkipWithError("the visit did not reach the plate");
            return;
        }
        for (auto& [s, v] : visit->frames) frames[s].insert(frames[s].end(), v.begin(), v.end());
        // The world goes first and the singletons after it, so that the next visit starts with
        // both fresh.
        visit.reset();
        sushi::SingletonBase::ResetAll();
    }
    std::vector<double> all;
    for (auto& [s, v] : frames) all.insert(all.end(), v.begin(), v.end());
    state.counters["frames"] = static_cast<double>(all.size());
    state.counters["max_ms"] = Max(all);
    state.counters["p50_ms"] = Percentile(all, 0.5);
    state.counters["p99_ms"] = Percentile(all, 0.99);
    // Indexing adds an empty list for a state that saw no frame. The combined list is already
    // built by then, so this cannot change the totals.
    state.counters["max_filling_ms"] = Max(frames[State::NetaSelecting]);
    state.counters["max_rolling_ms"] = Max(frames[State::MakisuRolling]);
    state.counters["max_cutting_ms"] = Max(frames[State::Cutting]);
    state.counters["max_decorating_ms"] = Max(frames[State::Decorating]);
}
// The count is fixed because a visit is long and the counters need whole visits; the library would
// otherwise pick the number itself.
BENCHMARK(MakiLargeRollVisit)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
