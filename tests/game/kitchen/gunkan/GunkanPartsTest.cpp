// The gunkan kitchen's parts built in code: the spawner, the particle converter, the contact
// watcher and the nozzles.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/app/AppConst.h"
#include "game/kitchen/gunkan/GunkanManager.h"
#include "game/kitchen/gunkan/GunkanNeta.h"
#include "game/kitchen/gunkan/GunkanNetaCollision.h"
#include "game/kitchen/gunkan/GunkanNetaSpawner.h"
#include "game/kitchen/gunkan/GunkanNozzleController.h"
#include "game/kitchen/gunkan/GunkanParticleNeta.h"
#include "game/kitchen/physics/KitchenImmobilizers.h"
#include "runtime/audio/AudioClip.h"
#include "runtime/core/Engine.h"
#include "runtime/core/GameObject.h"
#include "runtime/input/Input.h"
#include "runtime/particles/ParticleColliderLink.h"
#include "runtime/particles/ParticleSkinner.h"
#include "runtime/particles/ParticleSolver.h"
#include "runtime/particles/ParticleSystem.h"
#include "runtime/particles/SoftBody.h"
#include "runtime/physics/BoxCollider.h"
#include "runtime/physics/Rigidbody.h"
#include "runtime/physics/SphereCollider.h"
#include "runtime/platform/FrontCamera.h"
#include "runtime/render/Camera.h"
#include "runtime/render/Material.h"
#include "runtime/render/Primitives.h"
#include "runtime/render/RuntimeMeshes.h"
#include "runtime/render/SkinnedMeshRenderer.h"
#include "tests/support/World.h"

namespace sushi {
namespace {

using NetaType = SushiConfig::GunkanNetaType;
using Model = GunkanNozzleConfig::GunkanNetaModelType;

// A grain: a small ball with the marker, as templates are authored (detached, so not in play).
rt::GameObject* Grain(const char* name = "Grain", bool marker = true) {
    auto* t = rt::GameObject::CreateDetached(name);
    t->AddComponent<rt::Rigidbody>();
    t->AddComponent<rt::SphereCollider>()->set_radius(0.03f);
    t->AddComponent<rt::ParticleColliderLink>();
    if (marker) t->AddComponent<GunkanNeta>();
    return t;
}

GunkanNozzleConfig* Config(NetaType type, std::vector<rt::GameObject*> templates, Model model = Model::RigidbodyType) {
    auto* c = rt::GameObject::CreateDetached("Config")->AddComponent<GunkanNozzleConfig>();
    c->itemType = type;
    c->gunkanNetaModelType = model;
    for (auto* t : templates) c->netaPrefabs.emplace_back(t);
    return c;
}

struct SpawnerRig {
    rt::Transform* root = rt::GameObject::Create("NetaObjectRoot")->transform();
    GunkanNetaSpawner* Make(GunkanNozzleConfig* config) {
        auto* go = rt::GameObject::Create("Nozzle");
        go->transform()->set_position({0, 1, 0});
        auto* s = go->AddComponent<GunkanNetaSpawner>();
        s->netaObjectRoot = root;
        s->nozzleConfig = config;
        return s;
    }
};

TEST(GunkanNetaSpawner, SwitchingOffAndOnWithinAnIntervalKeepsOnePour) {
    rt::testing::World world;
    SpawnerRig rig;
    auto* config = Config(NetaType::Cornmayo, {Grain()});
    config->spawnInterval = 0.5f;
    GunkanNetaSpawner* s = rig.Make(config);
    world.Step();
    s->set_IsNozzleActive(true);
    world.Step(3);
    EXPECT_EQ(s->instances, 1) << "the first piece at once";
    // Off and on again a few times inside the first interval.
    for (int i = 0; i < 3; ++i) {
        s->set_IsNozzleActive(false);
        world.Step();
        s->set_IsNozzleActive(true);
        world.Step();
    }
    world.Step(60 * 2);  // about two seconds more: four intervals
    EXPECT_GE(s->instances, 4);
    EXPECT_LE(s->instances, 6) << "one piece each interval, not one per switch";
    EXPECT_EQ(s->phase, s->instances);
}

TEST(GunkanNetaSpawner, TheLimitCountsPiecesMadeNotPiecesPresent) {
    rt::testing::World world;
    SpawnerRig rig;
    auto* config = Config(NetaType::Cornmayo, {Grain("A"), Grain("B", false)});
    config->spawnInterval = 0.05f;
    config->maxInstances = 6;
    GunkanNetaSpawner* s = rig.Make(config);
    world.Step();
    s->set_IsNozzleActive(true);
    std::set<std::string> kinds;
    for (int i = 0; i < 60; ++i) {
        world.Step();
        // The player's pieces vanish (they fell off): the nozzle still stops at its limit.
        for (int k = 0; k < rig.root->childCount(); ++k) {
            kinds.insert(rig.root->GetChild(k)->gameObject()->name());
            rt::Destroy(rig.root->GetChild(k)->gameObject());
        }
    }
    EXPECT_EQ(s->instances, 6);
    EXPECT_FALSE(s->IsSpawning());
    EXPECT_EQ(kinds.size(), 2u) << "both templates, at random, the one without a marker too";
    // The templates carry the topping; one without a marker is left as it is.
    EXPECT_EQ(config->netaPrefabs[0]->GetComponent<GunkanNeta>()->netaType, NetaType::Cornmayo);
    EXPECT_EQ(config->netaPrefabs[1]->GetComponent<GunkanNeta>(), nullptr);
}

TEST(GunkanNetaSpawner, APieceGrowsInOnTheKitchenLayerAndItsTweenEndsWithIt) {
    rt::testing::World world;
    SpawnerRig rig;
    auto* grain = Grain();
    auto* immobilizer = grain->AddComponent<GunkanRigidbodyImmobilizer>();
    (void)immobilizer;
    auto* config = Config(NetaType::Cornmayo, {grain});
    config->spawnInterval = 10;
    GunkanNetaSpawner* s = rig.Make(config);
    world.Step();
    rt::GameObject* piece = s->Spawn();
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->layer(), rt::LayerMask::NameToLayer("KitchenMain"));
    EXPECT_NEAR(piece->transform()->localScale().x, GunkanNetaSpawner::kGrowFrom, 1e-4f);
    EXPECT_EQ(piece->GetComponent<rt::ParticleColliderLink>()->phase(), s->basePhase) << "its own collision group";
    world.Step(40);
    EXPECT_NEAR(piece->transform()->localScale().x, 1.0f, 1e-4f);
    auto* checking = piece->GetComponent<BaseImmobilizer>();
    ASSERT_NE(checking, nullptr);
    EXPECT_TRUE(checking->IsCheckingPositionStay()) << "grown in, it checks for rest";
    // A piece destroyed while it grows takes its tween with it.
    rt::GameObject* second = s->Spawn();
    world.Step(5);
    rt::Destroy(second);
    world.Step(40);
    EXPECT_EQ(s->instances, 2);
}

// A particle topping: an emitter of grains that fall onto a floor and settle.
struct ParticleRig : SpawnerRig {
    rt::GameObject* emitter = rt::GameObject::CreateDetached("Emitter");
    GunkanNozzleConfig* config = nullptr;
    ParticleRig(int limit) {
        auto* floor = rt::GameObject::Create("Floor");
        floor->transform()->set_position({0, -0.5f, 0});
        floor->AddComponent<rt::BoxCollider>()->set_size({10, 1, 10});
        auto* ps = emitter->AddComponent<rt::ParticleSystem>();
        ps->main.playOnAwake = false;
        ps->main.startLifetime = rt::MinMaxCurve(1.0f);
        ps->main.startSpeed = rt::MinMaxCurve(0.5f);
        ps->main.gravityModifier = 1;
        ps->main.simulationSpace = rt::ParticleSystemSimulationSpace::World;
        ps->emission.rateOverTime = 30;
        ps->collision.enabled = true;
        ps->collision.type = rt::ParticleSystem::CollisionModule::Type::World;
        config = Config(NetaType::Ikura, {Grain()}, Model::ParticleType);
        config->netaParticle = emitter;
        config->maxInstances = limit;
        clip = rt::AudioClip::Create("pour", 44100, 1, 44100);
        config->seAudioClip = clip.get();
    }
    std::unique_ptr<rt::AudioClip> clip;
};

TEST(GunkanNetaSpawner, AParticleToppingStopsAtItsLimitSoundAndAll) {
    rt::testing::World world;
    ParticleRig rig(5);
    GunkanNetaSpawner* s = rig.Make(rig.config);
    world.Step();
    ASSERT_NE(s->ParticleNeta(), nullptr);
    s->set_IsNozzleActive(true);
    auto* sound = s->GetComponent<rt::AudioSource>();
    ASSERT_NE(sound, nullptr);
    EXPECT_TRUE(sound->isPlaying());
    ASSERT_TRUE(world.RunUntil([&] { return s->ParticleNeta()->ReachedMaxInstances(); }, 600));
    world.Step(2);
    EXPECT_EQ(s->ParticleNeta()->Instances(), 5) << "never past the limit, though several settle a frame";
    EXPECT_EQ(rig.root->childCount(), 5);
    EXPECT_FALSE(sound->isPlaying()) << "the limit stops the sound too";
    EXPECT_FALSE(s->netaParticle->GetComponent<rt::ParticleSystem>()->emission.enabled);
    // The finger lifts and comes back: nothing more pours.
    s->set_IsNozzleActive(false);
    s->set_IsNozzleActive(true);
    world.Step(120);
    EXPECT_FALSE(s->netaParticle->GetComponent<rt::ParticleSystem>()->emission.enabled);
    EXPECT_EQ(rig.root->childCount(), 5);
}

TEST(ParticleToMeshConverter, ConvertsParticlesThatSettleOrExpire) {
    struct Case {
        const char* what;
        float remaining, start, speed;
        bool converts;
    };
    const Case cases[] = {
        {"about to expire, still fast", 0.05f, 3, 5, true},
        {"past half its life and slow", 1.4f, 3, 0.5f, true},
        {"slow but young", 2.0f, 3, 0.2f, false},
        {"old but fast", 1.0f, 3, 2.0f, false},
        {"exactly half its life", 1.5f, 3, 0.1f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rt::Particle p;
        p.remainingLifetime = c.remaining;
        p.startLifetime = c.start;
        p.velocity = {c.speed, 0, 0};
        EXPECT_EQ(ParticleToMeshConverter::ShouldConvert(p), c.converts);
    }
}

// A converter over a system whose particles are written in by hand.
struct ConverterRig {
    rt::GameObject* go = rt::GameObject::Create("Emitter");
    rt::ParticleSystem* ps = nullptr;
    GunkanParticleNeta* converter = nullptr;
    rt::Transform* root = rt::GameObject::Create("Root")->transform();
    explicit ConverterRig(rt::ParticleSystemSimulationSpace space) {
        go->SetActive(false);
        ps = go->AddComponent<rt::ParticleSystem>();
        ps->main.playOnAwake = false;
        ps->main.simulationSpace = space;
        ps->emission.enabled = false;
        converter = go->AddComponent<GunkanParticleNeta>();
        converter->meshObjectParent = root;
        go->SetActive(true);
    }
    void Settled(int n, rt::Vec3 at) {
        std::vector<rt::Particle> ps_(static_cast<size_t>(n));
        for (auto& p : ps_) {
            p.position = at;
            p.remainingLifetime = 0.05f;
            p.startLifetime = 2;
            p.startSize = 1;
        }
        ps->SetParticles(ps_);
    }
};

TEST(ParticleToMeshConverter, NeverPassesTheLimitWithinAFrame) {
    rt::testing::World world;
    ConverterRig rig(rt::ParticleSystemSimulationSpace::World);
    rig.converter->netaPrefabs = {Grain()};
    rig.converter->maxInstances = 3;
    int reached = 0;
    rig.converter->OnReachMaxInstancesCallback = [&] { ++reached; };
    rig.Settled(8, {0, 1, 0});
    world.Step();
    EXPECT_EQ(rig.root->childCount(), 3) << "eight settle at once; three become pieces";
    EXPECT_EQ(reached, 1);
    world.Step();
    EXPECT_FALSE(rig.converter->enabled()) << "done: the rest simply expire";
}

TEST(ParticleToMeshConverter, WithoutTemplatesNothingIsConverted) {
    rt::testing::World world;
    ConverterRig rig(rt::ParticleSystemSimulationSpace::World);
    rig.Settled(2, {0, 1, 0});
    world.Step();
    EXPECT_EQ(rig.root->childCount(), 0);
    EXPECT_EQ(rig.converter->Instances(), 0);
}

TEST(ParticleToMeshConverter, LocalParticlesArePlacedThroughTheirSystem) {
    rt::testing::World world;
    ConverterRig rig(rt::ParticleSystemSimulationSpace::Local);
    rig.go->transform()->set_position({2, 3, 0});
    rig.go->transform()->set_rotation(rt::math::Euler(0, 90, 0));
    rig.converter->netaPrefabs = {Grain()};
    rig.Settled(1, {1, 0, 0});
    world.Step();
    ASSERT_EQ(rig.root->childCount(), 1);
    const rt::Vec3 p = rig.root->GetChild(0)->position();
    const rt::Vec3 expected = rig.go->transform()->TransformPoint({1, 0, 0});
    EXPECT_NEAR(p.x, expected.x, 1e-3f);
    EXPECT_NEAR(p.y, expected.y, 1e-3f);
    EXPECT_NEAR(p.z, expected.z, 1e-3f);
    EXPECT_NEAR(rig.root->GetChild(0)->gameObject()->layer(), rt::LayerMask::NameToLayer("KitchenMain"), 0);
}

}  // namespace
}  // namespace sushi
