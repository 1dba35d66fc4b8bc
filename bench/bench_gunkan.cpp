// Pouring gunkan toppings to their limits: three nozzles at once (rigid grains with rest
// checks, sticky spring-bone beans with joints, roe as effect particles turned into pieces),
// frame by frame. Reports the frame times over the whole pour (p50, p99, worst) by pieces made.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <memory>
#include <vector>

#include "game/app/SingletonBase.h"
#include "game/kitchen/gunkan/GunkanManager.h"
#include "game/kitchen/gunkan/GunkanNeta.h"
#include "game/kitchen/gunkan/GunkanNetaSpawner.h"
#include "game/kitchen/gunkan/GunkanParticleNeta.h"
#include "game/kitchen/physics/JointOnCollision.h"
#include "game/kitchen/physics/KitchenImmobilizers.h"
#include "runtime/core/Engine.h"
#include "runtime/core/GameObject.h"
#include "runtime/core/Log.h"
#include "runtime/particles/ParticleColliderLink.h"
#include "runtime/particles/ParticleSolver.h"
#include "runtime/particles/ParticleSystem.h"
#include "runtime/physics/BoxCollider.h"
#include "runtime/physics/CapsuleCollider.h"
#include "runtime/physics/Rigidbody.h"
#include "runtime/physics/SphereCollider.h"
#include "runtime/physics/SpringBone.h"
#include "runtime/render/MeshFilter.h"
#include "runtime/render/MeshRenderer.h"
#include "runtime/render/Primitives.h"

namespace {

using namespace sushi;
using NetaType = SushiConfig::GunkanNetaType;
using Model = GunkanNozzleConfig::GunkanNetaModelType;
// Passed to every Frame call as a fixed step, so simulated time does not depend on how long a
// frame took to compute.
constexpr double kFrame = 1.0 / 60.0;

// One mesh shared by all the piece prefabs. The function's static keeps ownership and outlives
// each iteration's engine, so callers must not free the pointer.
rt::Mesh* Ball() {
    static auto mesh = rt::Primitives::Sphere(0.03f, 8, 6);
    return mesh.get();
}

// Builds the template that Config puts in netaPrefabs. Rigid and particle toppings both take the
// else branch and get a sphere collider; only the spring-bone model gets a capsule, a joint
// component and a bone.
rt::GameObject* Piece(const char* name, Model model) {
    auto* t = rt::GameObject::CreateDetached(name);
    t->AddComponent<rt::MeshFilter>()->set_sharedMesh(Ball());
    t->AddComponent<rt::MeshRenderer>();
    t->AddComponent<rt::Rigidbody>()->set_mass(0.02f);
    t->AddComponent<rt::ParticleColliderLink>();
    t->AddComponent<GunkanNeta>();
    if (model == Model::SpringBoneType) {
        t->AddComponent<rt::CapsuleCollider>();
        t->AddComponent<JointOnCollision>();
        // The spring bone needs a transform to hang from, so a child is made and parented before
        // it becomes rootBone.
        auto* bone = rt::GameObject::CreateDetached("Bone");
        bone->transform()->SetParent(t->transform(), false);
        t->AddComponent<rt::SpringBone>()->rootBone = bone->transform();
        t->AddComponent<GunkanSpringBoneImmobilizer>();
    } else {
        t->AddComponent<rt::SphereCollider>()->set_radius(0.03f);
        auto* immobilizer = t->AddComponent<GunkanRigidbodyImmobilizer>();
        // Converted roe settles where it lands, as the shipped roe does.
        if (model == Model::ParticleType) immobilizer->ProbabilityOfImmobilizedOnParticleCollision = 1;
    }
    return t;
}

// Makes one nozzle's settings. The limit passed here is the same number that done() later waits
// for, so raising only one of them would change when the pour ends.
GunkanNozzleConfig* Config(NetaType type, Model model, int limit) {
    auto* c = rt::GameObject::CreateDetached("Config")->AddComponent<GunkanNozzleConfig>();
    c->itemType = type;
    c->gunkanNetaModelType = model;
    c->netaPrefabs.emplace_back(Piece("Piece", model));
    c->maxInstances = limit;
    // Three frames at kFrame: 0.05 s × 60 = 3.
    c->spawnInterval = 0.05f;
    if (model == Model::ParticleType) {
        auto* emitter = rt::GameObject::CreateDetached("Emitter");
        auto* ps = emitter->AddComponent<rt::ParticleSystem>();
        ps->main.playOnAwake = false;
        ps->main.startLifetime = rt::MinMaxCurve(2.0f);
        ps->main.startSpeed = rt::MinMaxCurve(0.3f, 0.8f);
        ps->main.gravityModifier = 1;
        ps->main.simulationSpace = rt::ParticleSystemSimulationSpace::World;
        ps->main.maxParticles = 200;
        // At 20 particles a second living 2 s each, about 40 are alive at once, well under the cap
        // of 200.
        ps->emission.rateOverTime = 20;
        ps->collision.enabled = true;
        ps->collision.type = rt::ParticleSystem::CollisionModule::Type::World;
        c->netaParticle = emitter;
    }
    return c;
}

// This thread's processor time: on a shared machine the wall time of a frame also counts the
// time another process held the core.
double ThreadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) * 1e-6;
}

// Takes its vector by value, so sorting leaves the caller's frame order alone. The index is q
// times the size, not size minus one as in bench::Percentile: for four values and q = 0.5 this
// picks index 2, the other picks index 1.
double Percentile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    // With q = 1.0 the product equals the size, one past the end; the clamp brings it back to the
    // largest value, which worst_ms relies on.
    return v[std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size())))];
}

// range(0): pieces over the three nozzles (a third each).
void PourThreeToppingsToTheirLimits(benchmark::State& state) {
    rt::Log::SetConsoleLevel(rt::LogLevel::Error);
    rt::Log::SetDebugEnabled(false);
    // Integer division: 300 gives 100 per nozzle, while 100 would give 33. The pieces counter
    // therefore reports each * 3 and not the argument.
    const int each = static_cast<int>(state.range(0)) / 3;
    // Declared outside the loop, so the percentiles cover the frames of all iterations together.
    std::vector<double> frames, cpu;
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = std::make_unique<rt::Engine>();
        auto* kitchen = rt::GameObject::Create("Kitchen");
        kitchen->AddComponent<rt::ParticleSolver>();
        auto* floor = rt::GameObject::Create("Counter");
        // The box is 1 high and centred at -0.5, which puts its top at y = 0. The rice, 0.34 high
        // and centred at 0.17, stands exactly on it.
        floor->transform()->set_position({0, -0.5f, 0});
        floor->AddComponent<rt::BoxCollider>()->set_size({10, 1, 10});
        floor->AddComponent<rt::ParticleColliderLink>();
        auto* rice = rt::GameObject::Create("Syari");
        rice->set_tag(AppConst::TAG_SYARI);
        rice->transform()->set_position({0, 0.17f, 0});
        rice->AddComponent<rt::BoxCollider>()->set_size({0.8f, 0.34f, 0.8f});
        rice->AddComponent<rt::ParticleColliderLink>();
        auto* root = rt::GameObject::Create("NetaObjectRoot");
        root->transform()->SetParent(kitchen->transform(), false);
        GunkanManager::Instance()->SetSyari(rice->transform());
        std::vector<GunkanNetaSpawner*> spawners;
        const std::pair<NetaType, Model> toppings[] = {
            {NetaType::Cornmayo, Model::RigidbodyType}, {NetaType::Natto, Model::SpringBoneType}, {NetaType::Ikura, Model::ParticleType}};
        // The nozzles stand at x = -0.2, 0 and 0.2, all over the rice, which reaches from -0.4 to
        // 0.4.
        float x = -0.2f;
        for (auto [type, model] : toppings) {
            auto* nozzle = rt::GameObject::Create("Nozzle");
            nozzle->transform()->SetParent(kitchen->transform(), false);
            nozzle->transform()->set_position({x, 1.0f, 0});
            x += 0.2f;
            auto* s = nozzle->AddComponent<GunkanNetaSpawner>();
            s->netaObjectRoot = root->transform();
            s->nozzleConfig = Config(type, model, each);
            // Read before push_back, so the three spawners get 1000, 2000 and 3000.
            s->basePhase = 1000 * static_cast<int>(spawners.size() + 1);
            spawners.push_back(s);
        }
        // One frame with the nozzles still off, neither timed nor recorded, keeps the cost of the
        // scene's first frame out of the results.
        engine->Frame(kFrame);
        for (auto* s : spawners) s->set_IsNozzleActive(true);
        state.ResumeTiming();
        // Until every nozzle has made its pieces, and a second more for the last to settle.
        auto done = [&] {
            for (auto* s : spawners) {
                // A spawner with a particle topping has its pieces counted by that object; the
                // others count in their own instances field.
                const int made = s->ParticleNeta() ? s->ParticleNeta()->Instances() : s->instances;
                if (made < each) return false;
            }
            return true;
        };
        int after = 60;
        // Ends 60 frames after done() first holds, counting the frame that met it, or at 7200
        // frames (120 simulated seconds) if a nozzle never reaches its limit.
        for (int f = 0; f < 60 * 120 && after > 0; ++f) {
            const auto t0 = std::chrono::steady_clock::now();
            // Wall time includes waiting for other threads or processes; this clock counts the
            // main thread's own work alone. Both are kept because their difference shows which of
            // the two a slow frame comes from.
            const double c0 = ThreadCpuMs();
            engine->Frame(kFrame);
            frames.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
            cpu.push_back(ThreadCpuMs() - c0);
            if (done()) --after;
        }
        state.PauseTiming();
        engine->Shutdown();
        // Destroys the engine here, while timing is paused and before the singletons are reset.
        // GunkanManager was handed this scene's rice transform, which must not carry over into the
        // next iteration.
        engine.reset();
        SingletonBase::ResetAll();
        state.ResumeTiming();
    }
    state.counters["pieces"] = each * 3;
    state.counters["p50_ms"] = Percentile(frames, 0.50);
    state.counters["p99_ms"] = Percentile(frames, 0.99);
    state.counters["worst_ms"] = Percentile(frames, 1.0);
    state.counters["cpu_p50_ms"] = Percentile(cpu, 0.50);
    state.counters["cpu_p99_ms"] = Percentile(cpu, 0.99);
    state.counters["frames"] = static_cast<double>(frames.size()) / static_cast<double>(std::max<int64_t>(1, state.iterations()));
}
// One iteration is a whole pour, so the benchmark's own time is that of the full run; the cost per
// frame is in the counters.
BENCHMARK(PourThreeToppingsToTheirLimits)->Arg(99)->Arg(300)->Arg(900)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
