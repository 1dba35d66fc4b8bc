// The kitchen's shared work: the rest checks of a full gunkan cup, and finishing a heavy plate.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "game/app/SingletonBase.h"
#include "game/data/SushiContainer.h"
#include "game/kitchen/base/KitchenBaseUIHandler.h"
#include "game/kitchen/gunkan/GunkanManager.h"
#include "game/kitchen/physics/PositionStayDetector.h"
#include "runtime/core/Engine.h"
#include "runtime/core/GameObject.h"
#include "runtime/core/Log.h"
#include "runtime/particles/ParticleColliderLink.h"
#include "runtime/physics/BoxCollider.h"
#include "runtime/physics/Rigidbody.h"
#include "runtime/render/MeshFilter.h"
#include "runtime/render/MeshRenderer.h"
#include "runtime/render/Primitives.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

// 1,000 pieces checking for rest at once (they never rest: the check runs every other frame).
void StayChecks(benchmark::State& state) {
    rt::Log::SetConsoleLevel(rt::LogLevel::Error);
    auto engine = std::make_unique<rt::Engine>();
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        auto* go = rt::GameObject::Create("Ikura");
        go->transform()->set_localPosition({0.001f * i, 0, 0});
        auto* d = go->AddComponent<sushi::PositionStayDetector>();
        d->StayDurationThreshold = 1e9f;
        d->StartCheckPositionStay();
    }
    engine->Frame(kFrame);
    for (auto _ : state) engine->Frame(kFrame);
    state.counters["pieces"] = n;
    engine->Shutdown();
    sushi::SingletonBase::ResetAll();
}
BENCHMARK(StayChecks)->Arg(0)->Arg(1000)->Unit(benchmark::kMicrosecond);

class Handler : public sushi::KitchenBaseUIHandler {};

// The finishing sequence over rice carrying 900 frozen pieces, each with a collider, a body, a
// soft-body link and a drawn mesh: count, measure, plate, record and hand over.
void FinishHeavyPlate(benchmark::State& state) {
    rt::Log::SetConsoleLevel(rt::LogLevel::Error);
    rt::Log::SetDebugEnabled(false);
    auto cube = rt::Primitives::Box({0.05f, 0.05f, 0.05f});
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = std::make_unique<rt::Engine>();
        auto* plateTemplate = rt::GameObject::CreateDetached("Plate");
        auto* rice = rt::GameObject::Create("Syari");
        for (int i = 0; i < 900; ++i) {
            auto* piece = rt::GameObject::Create("Ikura");
            piece->transform()->SetParent(rice->transform(), false);
            piece->transform()->set_localPosition({0.06f * (i % 30), 0.2f + 0.06f * (i / 30), 0});
            piece->AddComponent<rt::BoxCollider>()->set_size({0.05f, 0.05f, 0.05f});
            piece->AddComponent<rt::Rigidbody>()->set_isKinematic(true);
            piece->AddComponent<rt::ParticleColliderLink>();
            piece->AddComponent<rt::MeshFilter>()->set_sharedMesh(cube.get());
            piece->AddComponent<rt::MeshRenderer>();
        }
        auto* handler = rt::GameObject::Create("UI")->AddComponent<Handler>();
        auto* manager = sushi::GunkanManager::Instance();
        manager->SetSyari(rice->transform());
        manager->ClearNetaCounter();
        manager->ResetMaxSushiHeight();
        engine->Frame(kFrame);
        sushi::FinishingOrder order;
        order.kitchenType = sushi::AppConst::KitchenType::Gunkan;
        order.platePrefab = plateTemplate;
        order.sushiObjects = [rice] { return std::vector<rt::GameObject*>{rice}; };
        order.analyze = [manager](const std::vector<rt::GameObject*>& sushi) {
            for (auto* go : sushi)
                for (rt::Transform* t : go->transform()->children()) manager->AddNetaCount(2003, 1 + 0 * t->childCount());
            manager->OnNetaAndCountUpdated();
        };
        state.ResumeTiming();

        benchmark::DoNotOptimize(handler->FinishSushi(*manager, order));
        if (state.range(0)) engine->Frame(kFrame);  // the container's removals happen at the end of the frame

        state.PauseTiming();
        engine->Shutdown();
        engine.reset();
        sushi::SingletonBase::ResetAll();
        state.ResumeTiming();
    }
}
// 0: the sequence alone; 1: with the frame that carries out the removals.
BENCHMARK(FinishHeavyPlate)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
