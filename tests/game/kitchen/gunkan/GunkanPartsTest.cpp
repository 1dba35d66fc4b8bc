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
    // With marker false the ball has no GunkanNeta, which lets a test check that the spawner does
    // not add one to such a template.
    auto* t = rt::GameObject::CreateDetached(name);
    t->AddComponent<rt::Rigidbody>();
    t->AddComponent<rt::SphereCollider>()->set_radius(0.03f);
    t->AddComponent<rt::ParticleColliderLink>();
    if (marker) t->AddComponent<GunkanNeta>();
    return t;
}

// The templates keep the order given here, so a test can look them up again by index in
// netaPrefabs.
GunkanNozzleConfig* Config(NetaType type, std::vector<rt::GameObject*> templates, Model model = Model::RigidbodyType) {
    auto* c = rt::GameObject::CreateDetached("Config")->AddComponent<GunkanNozzleConfig>();
    c->itemType = type;
    c->gunkanNetaModelType = model;
    for (auto* t : templates) c->netaPrefabs.emplace_back(t);
    return c;
}

// Creates its root as it is built, so the tests declare their World first and the rig after it.
struct SpawnerRig {
    rt::Transform* root = rt::GameObject::Create("NetaObjectRoot")->transform();
    // The config is handed over right after the component is added, and the tests run a step
    // before they use the spawner. The nozzle hangs at y = 1, above the floor of the particle rig.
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
    // After about 2.15 seconds, one piece at the start and four intervals make five; the bounds
    // allow one either way. An extra piece for each of the three switches would give eight.
    EXPECT_GE(s->instances, 4);
    EXPECT_LE(s->instances, 6) << "one piece each interval, not one per switch";
    // The phase moves on by one with each piece.
    EXPECT_EQ(s->phase, s->instances);
}

TEST(GunkanNetaSpawner, TheLimitCountsPiecesMadeNotPiecesPresent) {
    rt::testing::World world;
    SpawnerRig rig;
    auto* config = Config(NetaType::Cornmayo, {Grain("A"), Grain("B", false)});
    // Six pieces need about 0.3 seconds at this interval, and the loop runs for about one, so
    // there is ample time to go past the limit if removed pieces were not counted.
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
    // The nozzle is never switched on and the interval is long, so the only pieces are those from
    // the direct Spawn calls.
    config->spawnInterval = 10;
    GunkanNetaSpawner* s = rig.Make(config);
    world.Step();
    rt::GameObject* piece = s->Spawn();
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->layer(), rt::LayerMask::NameToLayer("KitchenMain"));
    // Read before any frame has run, while the piece still has its starting size.
    EXPECT_NEAR(piece->transform()->localScale().x, GunkanNetaSpawner::kGrowFrom, 1e-4f);
    // The first piece takes the base phase itself, and later ones count up from there.
    EXPECT_EQ(piece->GetComponent<rt::ParticleColliderLink>()->phase(), s->basePhase) << "its own collision group";
    // Forty frames, about two thirds of a second, are enough for the growth to end.
    world.Step(40);
    EXPECT_NEAR(piece->transform()->localScale().x, 1.0f, 1e-4f);
    // Looked up through the base class, which finds the rigid body kind added to the template
    // above.
    auto* checking = piece->GetComponent<BaseImmobilizer>();
    ASSERT_NE(checking, nullptr);
    EXPECT_TRUE(checking->IsCheckingPositionStay()) << "grown in, it checks for rest";
    // A piece destroyed while it grows takes its tween with it.
    rt::GameObject* second = s->Spawn();
    // Five frames leave the piece part way through its growth. The forty after it is destroyed
    // would carry a tween that was still alive on to its end.
    world.Step(5);
    rt::Destroy(second);
    world.Step(40);
    // The destroyed piece still counts as made.
    EXPECT_EQ(s->instances, 2);
}

// A particle topping: an emitter of grains that fall onto a floor and settle.
struct ParticleRig : SpawnerRig {
    rt::GameObject* emitter = rt::GameObject::CreateDetached("Emitter");
    GunkanNozzleConfig* config = nullptr;
    // limit becomes the config's maxInstances, the number of grains that may turn into pieces.
    ParticleRig(int limit) {
        auto* floor = rt::GameObject::Create("Floor");
        // A box of height 1 centred at -0.5 has its top at y = 0, so grains from a nozzle at y = 1
        // fall one unit.
        floor->transform()->set_position({0, -0.5f, 0});
        floor->AddComponent<rt::BoxCollider>()->set_size({10, 1, 10});
        auto* ps = emitter->AddComponent<rt::ParticleSystem>();
        // The emitter must not start by itself; pouring begins when the nozzle is switched on.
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
    // Owns the clip, while the config holds only a plain pointer to it, so the rig must live as
    // long as the spawner may play it.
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
    // Fatal on failure, because the checks after it make sense only once the limit has been
    // reached.
    ASSERT_TRUE(world.RunUntil([&] { return s->ParticleNeta()->ReachedMaxInstances(); }, 600));
    // Two more frames give any surplus grain time to show up as a sixth piece.
    world.Step(2);
    EXPECT_EQ(s->ParticleNeta()->Instances(), 5) << "never past the limit, though several settle a frame";
    EXPECT_EQ(rig.root->childCount(), 5);
    EXPECT_FALSE(sound->isPlaying()) << "the limit stops the sound too";
    EXPECT_FALSE(s->netaParticle->GetComponent<rt::ParticleSystem>()->emission.enabled);
    // The finger lifts and comes back: nothing more pours.
    s->set_IsNozzleActive(false);
    // Off and on with no frame between. The count must survive the switch, or the emitter would
    // start again during the 120 frames below.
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
        // Only the two lifetimes and the velocity are set, the values these cases turn on.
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
        // Inactive until the system and the converter's parent are set. The tests add the
        // templates and the limit afterwards, before their first step.
        go->SetActive(false);
        ps = go->AddComponent<rt::ParticleSystem>();
        ps->main.playOnAwake = false;
        ps->main.simulationSpace = space;
        // With emission off, the system holds no particles but those written in by Settled.
        ps->emission.enabled = false;
        converter = go->AddComponent<GunkanParticleNeta>();
        converter->meshObjectParent = root;
        go->SetActive(true);
    }
    // Writes n particles at one point, each with 0.05 seconds left of 2, so all are about to
    // expire and due for conversion in the next frame.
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
    // Counts the calls, since the limit must be reported once and not for each of the five
    // particles left over.
    rig.converter->OnReachMaxInstancesCallback = [&] { ++reached; };
    rig.Settled(8, {0, 1, 0});
    world.Step();
    EXPECT_EQ(rig.root->childCount(), 3) << "eight settle at once; three become pieces";
    EXPECT_EQ(reached, 1);
    // The converter is checked for being off only after this second frame, not in the frame that
    // reaches the limit.
    world.Step();
    EXPECT_FALSE(rig.converter->enabled()) << "done: the rest simply expire";
}

TEST(ParticleToMeshConverter, WithoutTemplatesNothingIsConverted) {
    rt::testing::World world;
    ConverterRig rig(rt::ParticleSystemSimulationSpace::World);
    // These particles are due for conversion just as in the other tests, so the missing templates
    // are what keeps the count at zero.
    rig.Settled(2, {0, 1, 0});
    world.Step();
    EXPECT_EQ(rig.root->childCount(), 0);
    EXPECT_EQ(rig.converter->Instances(), 0);
}

TEST(ParticleToMeshConverter, LocalParticlesArePlacedThroughTheirSystem) {
    rt::testing::World world;
    ConverterRig rig(rt::ParticleSystemSimulationSpace::Local);
    // Turned by 90 degrees about Y, the local point (1, 0, 0) becomes (0, 0, -1), and the offset
    // makes it (2, 3, -1). Leaving out the rotation would give (3, 3, 0), and leaving out both
    // would give (1, 0, 0).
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

// A soft topping under the solver, settling on touch, as the shipped soft toppings are.
struct SoftPiece {
    // Builds the piece inactive and under the solver, then switches it on last, so the soft body
    // wakes with its mesh, spacing and parent already set.
    SoftPiece(rt::ParticleSolver* solver, rt::Vec3 at) {
        go = rt::GameObject::Create("Negitoro");
        go->SetActive(false);
        go->transform()->SetParent(solver->transform(), false);
        go->transform()->set_position(at);
        mesh = rt::Primitives::Box({0.2f, 0.1f, 0.2f});
        auto* skinned = go->AddComponent<rt::SkinnedMeshRenderer>();
        skinned->set_sharedMesh(mesh.get());
        skinned->set_sharedMaterial(&material);
        body = go->AddComponent<rt::SoftBody>();
        body->particleSpacing = 0.05f;
        // Half the spacing, so neighbouring particles just touch.
        body->particleRadius = 0.025f;
        go->AddComponent<rt::ParticleSkinner>();
        go->AddComponent<rt::ParticleColliderLink>()->set_enabled(false);
        immobilizer = go->AddComponent<GunkanSoftbodyImmobilizer>();
        // A probability of 1 makes every touch settle the piece, so the result does not hang on
        // chance.
        immobilizer->ProbabilityOfImmobilizedOnParticleCollision = 1;
        go->AddComponent<GunkanNeta>()->netaType = NetaType::Negitoro;
        go->SetActive(true);
    }
    rt::GameObject* go = nullptr;
    // The renderer gets plain pointers to this mesh and to the material below, so the struct must
    // outlive the frames in which the piece is in use.
    std::unique_ptr<rt::Mesh> mesh;
    rt::Material material{"Standard"};
    rt::SoftBody* body = nullptr;
    GunkanSoftbodyImmobilizer* immobilizer = nullptr;
};

// Contacts are handed to the watcher by hand, each as a particle index, a collider id and a
// distance. The pieces start well away from the rice, so the outcome comes from these contacts and
// not from a fall.
TEST(GunkanNetaCollision, ASoftPieceTouchingTheRiceOrWhatLiesOnItJoinsTheRice) {
    rt::testing::World world;
    auto* solverObject = rt::GameObject::Create("Kitchen");
    auto* solver = solverObject->AddComponent<rt::ParticleSolver>();
    auto* watcher = solverObject->AddComponent<GunkanNetaCollision>();
    auto* rice = rt::GameObject::Create("Syari");
    rice->set_tag(AppConst::TAG_SYARI);
    rice->transform()->set_position({0, -2, 0});
    rice->AddComponent<rt::BoxCollider>()->set_size({1, 0.3f, 1});
    auto* riceLink = rice->AddComponent<rt::ParticleColliderLink>();
    auto* onRice = rt::GameObject::Create("Topping");
    // Being a child of the rice is what makes this collider count as lying on it; the loose one
    // has no parent.
    onRice->transform()->SetParent(rice->transform(), false);
    onRice->AddComponent<rt::BoxCollider>();
    auto* onRiceLink = onRice->AddComponent<rt::ParticleColliderLink>();
    auto* loose = rt::GameObject::Create("Loose");
    loose->AddComponent<rt::BoxCollider>();
    auto* looseLink = loose->AddComponent<rt::ParticleColliderLink>();
    // The manager must know the rice before the first contact arrives.
    GunkanManager::Instance()->SetSyari(rice->transform());
    SoftPiece a(solver, {3, 1, 0}), b(solver, {-3, 1, 0}), c(solver, {0, 1, 3});
    world.Step(2);
    // Fatal on failure, since the particle indices read next exist only for a body that is in the
    // solver.
    ASSERT_TRUE(a.body->isInSolver());
    // One particle stands for its whole piece, so the first index of each body will do.
    const int pa = a.body->solverIndices().front(), pb = b.body->solverIndices().front(), pc = c.body->solverIndices().front();

    // A gap, a particle of no actor, an unknown collider, a loose collider at the top of the
    // scene: the piece is not taken by the rice (touching, it settles where it is).
    watcher->OnCollision(*solver, {{pc, riceLink->colliderId(), 0.02f},
                                   {solver->particleCapacity() + 5, riceLink->colliderId(), 0},
                                   {-1, riceLink->colliderId(), 0},
                                   {pc, 987654, 0},
                                   {pc, looseLink->colliderId(), 0}});
    world.Step();
    EXPECT_EQ(c.go->transform()->parent(), solverObject->transform());

    // Distances of 0 and below count as touching, unlike the gap of 0.02 above.
    watcher->OnCollision(*solver, {{pa, riceLink->colliderId(), 0}, {pb, onRiceLink->colliderId(), -0.01f}});
    world.Step();
    EXPECT_EQ(a.go->transform()->parent(), rice->transform()) << "on the rice";
    // The piece goes under the rice itself, not under the topping it touched.
    EXPECT_EQ(b.go->transform()->parent(), rice->transform()) << "on a topping already on the rice";
    EXPECT_EQ(a.go->GetComponent<rt::SoftBody>(), nullptr) << "settled into its shape";
    EXPECT_EQ(b.go->GetComponent<GunkanSoftbodyImmobilizer>(), nullptr);
    // This piece met only the loose collider. It settled and lost its immobilizer, but stayed
    // under the solver.
    EXPECT_EQ(c.go->GetComponent<GunkanSoftbodyImmobilizer>(), nullptr) << "a touch settles it, wherever it is";
}

// Two toppings' nozzles under a finger: a camera looking along +z at the z = 0 plane.
struct NozzleRig {
    rt::GameObject* cameraObject = rt::GameObject::Create("Camera");
    rt::Camera* camera = nullptr;
    GunkanNozzleController* nozzles = nullptr;
    rt::Transform* root = rt::GameObject::Create("NetaObjectRoot")->transform();
    // One config with one grain is made for each type, in the order given, and that order sets the
    // nozzle numbers. The controller's object stays inactive until its configs, camera and root
    // are in place.
    explicit NozzleRig(std::vector<NetaType> types) {
        cameraObject->transform()->set_position({0, 0, -6});
        camera = cameraObject->AddComponent<rt::Camera>();
        auto* go = rt::GameObject::Create("Nozzles");
        go->SetActive(false);
        nozzles = go->AddComponent<GunkanNozzleController>();
        for (NetaType t : types) nozzles->configs.emplace_back(Config(t, {Grain()}));
        nozzles->targetCamera = camera;
        nozzles->netaObjectRoot = root;
        go->SetActive(true);
    }
    rt::Vec2 Screen(rt::Vec3 w) const {
        const rt::Vec3 s = camera->WorldToScreenPoint(w);
        return {s.x, s.y};
    }
    // Makes a cube of side 0.5, so a block centred at z = -1 has its front face at -1.25, nearer
    // to the camera than the pouring plane.
    static rt::GameObject* Block(const char* name, rt::Vec3 at, const std::string& tag = {}) {
        auto* go = rt::GameObject::Create(name);
        go->transform()->set_position(at);
        go->AddComponent<rt::BoxCollider>()->set_size({0.5f, 0.5f, 0.5f});
        if (!tag.empty()) go->set_tag(tag);
        return go;
    }
};

TEST(GunkanNozzleController, WithoutACameraThePhotoAndCameraEntriesGoByType) {
    rt::testing::World world;
    // Has to be set before the rig is built, because the controller drops the entries when it
    // starts.
    rt::FrontCamera::SetHasCamera(false);
    NozzleRig rig({NetaType::Photo, NetaType::Ikura, NetaType::Camera, NetaType::Natto});
    world.Step();
    // The dropped entries are the first and third of four, so removing them by a fixed place at
    // either end of the list would leave the wrong pair.
    ASSERT_EQ(rig.nozzles->configs.size(), 2u);
    EXPECT_EQ(rig.nozzles->configs[0]->itemType, NetaType::Ikura);
    EXPECT_EQ(rig.nozzles->configs[1]->itemType, NetaType::Natto);
    EXPECT_EQ(rig.nozzles->GetNozzle(NetaType::Photo), nullptr);
    ASSERT_NE(rig.nozzles->GetNozzle(NetaType::Natto), nullptr);
    // Natto was fourth and is now second. Names and phases follow the shortened list: index 1
    // gives Nozzle_1 and 1000 * (1 + 1) = 2000.
    EXPECT_EQ(rig.nozzles->GetNozzle(NetaType::Natto)->name(), "Nozzle_1");
    EXPECT_EQ(rig.nozzles->GetSpawner(NetaType::Natto)->basePhase, 2000);
}

TEST(GunkanNozzleController, PoursUnderTheFingerWhereTheRiceAndPlateAllow) {
    rt::testing::World world;
    NozzleRig rig({NetaType::Ikura, NetaType::Natto});
    auto* rice = NozzleRig::Block("Syari", {-2, 0, -1}, AppConst::TAG_SYARI);
    auto* plate = NozzleRig::Block("Plate", {2, -1.5f, -1}, AppConst::TAG_PLATE);
    // A settled ikura (no immobilizer) and a falling one, and a falling piece of natto.
    auto* settled = NozzleRig::Block("Settled", {0, 1.5f, -1});
    settled->AddComponent<GunkanNeta>()->netaType = NetaType::Ikura;
    auto* falling = NozzleRig::Block("Falling", {0, -1.5f, -1});
    falling->AddComponent<GunkanNeta>()->netaType = NetaType::Ikura;
    falling->AddComponent<GunkanRigidbodyImmobilizer>();
    // Kinematic, so the piece hangs where it was put, while its immobilizer still marks it as one
    // that has not settled.
    falling->AddComponent<rt::Rigidbody>()->set_isKinematic(true);
    auto* natto = NozzleRig::Block("Natto", {1.5f, 0, -1});
    natto->AddComponent<GunkanNeta>()->netaType = NetaType::Natto;
    natto->AddComponent<GunkanRigidbodyImmobilizer>();
    natto->AddComponent<rt::Rigidbody>()->set_isKinematic(true);
    world.Step(2);
    auto* manager = GunkanManager::Instance();
    manager->SelectedNetaType = NetaType::Ikura;
    GunkanNetaSpawner* ikura = rig.nozzles->GetSpawner(NetaType::Ikura);
    GunkanNetaSpawner* nattoNozzle = rig.nozzles->GetSpawner(NetaType::Natto);
    bool active = false;
    // Counts the events as well as keeping the last value, so a needless extra event would show
    // up.
    int changes = 0;
    rig.nozzles->OnNozzleActiveChanged().Add([&](bool a) {
        active = a;
        ++changes;
    });
    auto press = [&](rt::Vec3 w) {
        rt::Input::FeedPointerDown(0, rig.Screen(w));
        world.Step();
    };
    auto move = [&](rt::Vec3 w) {
        rt::Input::FeedPointerMove(0, rig.Screen(w));
        world.Step();
    };
    auto lift = [&] {
        rt::Input::FeedPointerUp(0, rt::Input::mousePosition());
        world.Step();
    };

    // Over nothing: at the finger's point on the z = 0 plane.
    press({-1, 2, 0});
    EXPECT_TRUE(active);
    EXPECT_TRUE(ikura->IsNozzleActive());
    EXPECT_NEAR(ikura->transform()->position().x, -1, 1e-3f);
    EXPECT_NEAR(ikura->transform()->position().z, 0, 1e-3f);
    // Onto the rice: the nozzle stays where it was, still pouring.
    move({-2, 0, -1});
    EXPECT_TRUE(ikura->IsNozzleActive());
    // The ray through the rice would cross the plane at x = -2 * 6 / 5 = -2.4, so a nozzle still
    // at -1 has not followed the finger.
    EXPECT_NEAR(ikura->transform()->position().x, -1, 1e-3f);
    // A settled piece of the same kind is poured onto where the finger meets it.
    move({0, 1.5f, -1});
    // The block's front face is at z = -1.25, so a value below -1 means the nozzle is on the piece
    // and not on the plane at 0.
    EXPECT_LT(ikura->transform()->position().z, -1.0f);
    // One of the same kind still falling is looked through, to the plane behind it.
    move({0, -1.5f, -1});
    EXPECT_NEAR(ikura->transform()->position().z, 0, 1e-3f);
    // One of another kind is poured onto.
    move({1.5f, 0, -1});
    EXPECT_LT(ikura->transform()->position().z, -1.0f);
    // Another topping chosen while the finger pours: the first nozzle stops.
    manager->SelectedNetaType = NetaType::Natto;
    move({-1, 2, 0});
    EXPECT_FALSE(ikura->IsNozzleActive());
    // The same move that stops the first nozzle starts the other; no new touch is needed.
    EXPECT_TRUE(nattoNozzle->IsNozzleActive());
    lift();
    EXPECT_FALSE(active);
    EXPECT_FALSE(nattoNozzle->IsNozzleActive());
    // One event when the press began and one at the lift. The change from one nozzle to the other
    // raised none, as something was pouring all along.
    EXPECT_EQ(changes, 2);

    // A touch that begins on the plate turns it and never pours.
    press({2, -1.5f, -1});
    move({-1, 2, 0});
    EXPECT_TRUE(rig.nozzles->IsScratching());
    EXPECT_FALSE(nattoNozzle->IsNozzleActive());
    lift();
    // The plate's hold on the touch ends with the lift, so the next press is judged afresh.
    EXPECT_FALSE(rig.nozzles->IsScratching());
    // A touch that begins on the rice pours nothing until it leaves the rice.
    press({-2, 0, -1});
    EXPECT_FALSE(nattoNozzle->IsNozzleActive());
    move({-1, 2, 0});
    // Unlike a touch that began on the plate, this one may pour once it reaches open space.
    EXPECT_TRUE(nattoNozzle->IsNozzleActive());
    // The kitchen closing while a finger pours leaves no nozzle on.
    rig.nozzles->set_enabled(false);
    // Checked with no frame in between: disabling the controller stops the nozzle itself and also
    // reports the change to the listener.
    EXPECT_FALSE(nattoNozzle->IsNozzleActive());
    EXPECT_FALSE(active);
    rig.nozzles->set_enabled(true);
    // The finger has been down since before the controller was disabled. Lifting it here lets the
    // last press begin as a new touch.
    lift();
    // The empty slot pours nothing.
    manager->SelectedNetaType = NetaType::None;
    // The same open point poured earlier, so the choice of None is what keeps both nozzles off.
    press({-1, 2, 0});
    EXPECT_FALSE(ikura->IsNozzleActive());
    EXPECT_FALSE(nattoNozzle->IsNozzleActive());
    lift();
    (void)rice, (void)plate;
}

}  // namespace
}  // namespace sushi
