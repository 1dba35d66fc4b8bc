/*
 * Tests the nigiri kitchen's parts one by one, each in its own World: the configuration map, the
 * manager's lookups and counts, the transition effect, the slice holder and the pieces that handle
 * a landed fish. Configurations reach the manager's map, the manager finds the selected fish's
 * slice look there, and the effect shows that look on its particles. The slice holder is driven by
 * events, while the replacers and the detector are driven by stepping the world. Objects are
 * mostly built inactive and activated when their fields and children are ready. Delays are checked
 * from both sides, with 60 steps to a second.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "game/app/AppConst.h"
#include "game/events/EventManager.h"
#include "game/kitchen/nigiri/CuttableReplacer.h"
#include "game/kitchen/nigiri/NigiriFishDetector.h"
#include "game/kitchen/nigiri/NigiriManager.h"
#include "game/kitchen/nigiri/NigiriNeta.h"
#include "game/kitchen/nigiri/NigiriNetaConfig.h"
#include "game/kitchen/nigiri/NigiriNetaSpawner.h"
#include "game/kitchen/nigiri/NigiriTransitionEffect.h"
#include "game/kitchen/nigiri/NirigiNetaConfigReference.h"
#include "runtime/particles/ParticleSystemRenderer.h"
#include "game/kitchen/nigiri/SoftbodyCuttableReplacer.h"
#include "game/kitchen/physics/SoftbodyPhaseSetter.h"
#include "runtime/anim/AnimatorController.h"
#include "runtime/core/Engine.h"
#include "runtime/core/GameObject.h"
#include "runtime/particles/ParticleSolver.h"
#include "runtime/particles/SoftBody.h"
#include "runtime/physics/BoxCollider.h"
#include "runtime/physics/MeshCollider.h"
#include "runtime/physics/Rigidbody.h"
#include "runtime/render/Material.h"
#include "runtime/render/MeshFilter.h"
#include "runtime/render/MeshRenderer.h"
#include "runtime/render/Primitives.h"
#include "runtime/render/RuntimeMeshes.h"
#include "runtime/render/SkinnedMeshRenderer.h"
#include "tests/support/World.h"

namespace sushi {
namespace {

using NetaType = SushiConfig::NigiriNetaType;

// The configuration stands outside the scene like a loaded asset. The map is keyed by type, so the
// name serves only to tell two objects of the same type apart.
NigiriNetaConfig* Config(NetaType type, const char* name = "config") {
    auto* config = rt::GameObject::CreateDetached(name)->AddComponent<NigiriNetaConfig>();
    config->netaType = type;
    return config;
}

// A mesh of the runtime's own that lives as long as the scene's assets.
rt::Mesh* BoxMesh(rt::Vec3 size) {
    return rt::RuntimeMeshes::Adopt(rt::Primitives::Box(size));
}

// -------------------------------------------------------------------- configurations

TEST(NirigiNetaConfigReference, FillsTheManagersMapOnceAndEmptiesItWhenDestroyed) {
    // Shows the life of the shared map: the first list to wake fills it, a later list leaves it
    // alone, and destroying a list empties it.
    rt::testing::World world;
    auto* manager = NigiriManager::Instance();
    NigiriNetaConfig* salmonA = Config(NetaType::Salmon, "salmonA");
    NigiriNetaConfig* salmonB = Config(NetaType::Salmon, "salmonB");
    NigiriNetaConfig* tuna = Config(NetaType::Tuna);

    auto* go = rt::GameObject::Create("Handler");
    // Inactive until the list is assigned, because the map is filled when the component wakes.
    go->SetActive(false);
    auto* reference = go->AddComponent<NirigiNetaConfigReference>();
    // Three entries with two types give a map of two; salmonB comes after salmonA and takes its
    // place.
    reference->configs = {salmonA, tuna, salmonB};
    go->SetActive(true);

    ASSERT_EQ(manager->NigiriNetaConfigs.size(), 2u);
    EXPECT_EQ(reference->GetNigiriNetaConfigWithFishType(NetaType::Salmon), salmonB) << "a later entry replaces";
    EXPECT_EQ(reference->GetNigiriNetaConfigWithFishType(NetaType::Tuna), tuna);

    // A second list while the map is filled leaves the map alone.
    auto* other = rt::GameObject::Create("Other");
    other->SetActive(false);
    other->AddComponent<NirigiNetaConfigReference>()->configs = {salmonA};
    other->SetActive(true);
    EXPECT_EQ(manager->NigiriNetaConfigs.at(NetaType::Salmon).get(), salmonB);
    // Destroying the second list empties the whole map, although its own entries were never put
    // in. The first list still exists, but its lookups find nothing from here on.
    rt::Destroy(other);
    world.Step();

    // Clearing the log first ties the Tuna error below to the failed lookup and not to anything
    // logged earlier.
    world.log().Clear();
    EXPECT_TRUE(manager->NigiriNetaConfigs.empty()) << "destroyed: the map is emptied";
    EXPECT_EQ(reference->GetNigiriNetaConfigWithFishType(NetaType::Tuna), nullptr) << "no fallback fish";
    EXPECT_TRUE(world.log().Contains(rt::LogLevel::Error, "Tuna"));
}

// -------------------------------------------------------------------- manager

TEST(NigiriManager, AnnouncesADecorationChangeOnlyWhenItChanges) {
    // Three calls but two announcements: the repeated Aburi equals the current value and stays
    // silent, while the change to Negi is heard.
    rt::testing::World world;
    auto* manager = NigiriManager::Instance();
    std::vector<SushiConfig::NigiriDecoType> heard;
    manager->OnSelectedNigiriDecoChangedEvent().Add([&](SushiConfig::NigiriDecoType t) { heard.push_back(t); });
    manager->SetSelectedDecoType(SushiConfig::NigiriDecoType::Aburi);
    manager->SetSelectedDecoType(SushiConfig::NigiriDecoType::Aburi);
    manager->SetSelectedDecoType(SushiConfig::NigiriDecoType::Negi);
    EXPECT_EQ(heard, (std::vector{SushiConfig::NigiriDecoType::Aburi, SushiConfig::NigiriDecoType::Negi}));
    EXPECT_EQ(manager->SelectedDecoType(), SushiConfig::NigiriDecoType::Negi);
}

// Builds the chain from selected fish to configuration, slice template and skinned renderer one
// link at a time. Each missing link must give null and not a crash, and only the full chain gives
// the mesh and material.
TEST(NigiriManager, FindsTheSelectedFishsSliceMeshAndMaterial) {
    rt::testing::World world;
    auto* manager = NigiriManager::Instance();
    manager->SelectedNetaType = NetaType::Salmon;
    EXPECT_EQ(manager->GetMeshOfSelectedFishNeta(), nullptr) << "no configurations";

    NigiriNetaConfig* config = Config(NetaType::Salmon);
    // Written straight into the map, so no reference component is needed for the lookup.
    manager->NigiriNetaConfigs[NetaType::Salmon] = config;
    EXPECT_EQ(manager->GetMaterialOfSelectedFishNeta(), nullptr) << "no slice template";

    auto* slice = rt::GameObject::CreateDetached("Slice");
    config->NetaPrefab = slice;
    EXPECT_EQ(manager->GetMeshOfSelectedFishNeta(), nullptr) << "no skinned renderer";

    auto* body = rt::GameObject::CreateDetached("Body");
    // The renderer is placed on a child, so the lookup has to search below the template's root.
    body->transform()->SetParent(slice->transform(), false);
    auto* skinned = body->AddComponent<rt::SkinnedMeshRenderer>();
    rt::Mesh* mesh = BoxMesh({1, 0.2f, 2});
    // The test owns the material and the renderer gets a plain pointer, so the later check
    // compares identity, not equal content.
    auto material = std::make_unique<rt::Material>();
    skinned->set_sharedMesh(mesh);
    skinned->set_sharedMaterial(material.get());
    EXPECT_EQ(manager->GetMeshOfSelectedFishNeta(), mesh);
    EXPECT_EQ(manager->GetMaterialOfSelectedFishNeta(), material.get());
}

// Counting goes by the sum of grains per type and takes in nested slices. Salmon gives 1 + 2 = 3
// and tuna 3 + 5 = 8; the hidden 100 and 50 must not appear in either.
TEST(NigiriManager, CountsTheActiveSliceMarkersByTheirGrains) {
    rt::testing::World world;
    auto* manager = NigiriManager::Instance();
    // The manager is shared, so counts from earlier use are dropped before this test adds its own.
    manager->ClearNetaCounter();
    auto* rice = rt::GameObject::Create("Syari");
    auto add = [&](NetaType type, int grains, rt::Transform* parent) {
        auto* go = rt::GameObject::Create("Slice");
        go->transform()->SetParent(parent, false);
        auto* neta = go->AddComponent<NigiriNeta>();
        neta->netaType = type;
        neta->numberOfGrains = grains;
        return go;
    };
    add(NetaType::Salmon, 1, rice->transform());
    add(NetaType::Salmon, 2, rice->transform());
    add(NetaType::Tuna, 3, rice->transform());
    rt::GameObject* under = add(NetaType::Tuna, 5, rice->transform());
    // Hidden pieces, directly or under a hidden parent, are not on the plate.
    add(NetaType::Tuna, 100, rice->transform())->SetActive(false);
    // It has 0 grains itself, so a wrong salmon count can come only from its child.
    rt::GameObject* hiddenParent = add(NetaType::Salmon, 0, under->transform());
    add(NetaType::Salmon, 50, hiddenParent->transform());
    // The child with 50 grains stays active in itself and is hidden only through this parent.
    // Checking a slice's own flag would count it and give 53 salmon.
    hiddenParent->SetActive(false);
    // The null entry must be skipped: a list of roots may contain an empty slot.
    manager->AnalyzeIngredients({rice, nullptr});
    EXPECT_EQ(manager->GetNetaCount(static_cast<int>(NetaType::Salmon)), 3);
    EXPECT_EQ(manager->GetNetaCount(static_cast<int>(NetaType::Tuna)), 8);
}

// The effect takes the selected fish's slice mesh and material from the manager and gives them to
// the particle renderers that draw meshes. Billboard renderers must keep their own look.
TEST(NigiriTransitionEffect, TheFlyingSlicesLookLikeTheChosenFish) {
    rt::testing::World world;
    auto* manager = NigiriManager::Instance();
    manager->SelectedNetaType = NetaType::Salmon;
    NigiriNetaConfig* config = Config(NetaType::Salmon);
    manager->NigiriNetaConfigs[NetaType::Salmon] = config;
    config->NetaPrefab = rt::GameObject::CreateDetached("Slice");
    auto* skinned = config->NetaPrefab->AddComponent<rt::SkinnedMeshRenderer>();
    rt::Mesh* sliceMesh = BoxMesh({1, 0.2f, 2});
    auto sliceMaterial = std::make_unique<rt::Material>();
    skinned->set_sharedMesh(sliceMesh);
    skinned->set_sharedMaterial(sliceMaterial.get());

    auto* root = rt::GameObject::Create("Effect");
    root->SetActive(false);
    // Added while the root is inactive and before the particle children exist, so the effect first
    // looks for them after activation, when both are in place.
    root->AddComponent<NigiriTransitionEffect>();
    auto particles = [&](const char* name, rt::ParticleSystemRenderMode mode) {
        auto* go = rt::GameObject::Create(name);
        go->transform()->SetParent(root->transform(), false);
        auto* r = go->AddComponent<rt::ParticleSystemRenderer>();
        r->renderMode = mode;
        return r;
    };
    rt::ParticleSystemRenderer* slices = particles("Slices", rt::ParticleSystemRenderMode::Mesh);
    rt::ParticleSystemRenderer* sparkles = particles("Sparkles", rt::ParticleSystemRenderMode::Billboard);
    root->SetActive(true);
    world.Step(2);
    EXPECT_EQ(slices->mesh(), sliceMesh);
    EXPECT_EQ(slices->sharedMaterial(), sliceMaterial.get());
    // A billboard has no use for a mesh, and the fish's material would spoil its sprite, so
    // neither may be replaced.
    EXPECT_EQ(sparkles->mesh(), nullptr) << "quads stay quads";
    EXPECT_NE(sparkles->sharedMaterial(), sliceMaterial.get());
}

// -------------------------------------------------------------------- the slice holder

const char* kHolder = R"({
  "parameters": [
    {"name": "Hidden", "type": "bool", "default": true},
    {"name": "NetaGrabbed", "type": "bool", "default": false}
  ],
  "layers": [{"default": "Idle", "states": [{"name": "Idle", "length": 1, "loop": true}]}]
})";

// A holder with its animator, a locator where the slice waits and a spawner that fills it. The
// spawner stays inactive until Start, so a test can change scales or rotations first. The animator
// begins with Hidden true, so seeing it false proves that the spawner showed the holder.
class SliceHolder : public ::testing::Test {
protected:
    void SetUp() override {
        controller = rt::AnimatorController::FromJson(kHolder, "holder");
        holderRoot = rt::GameObject::Create("Holder");
        holderRoot->AddComponent<rt::Animator>()->SetController(controller.get());
        locator = rt::GameObject::Create("NetaLocator")->transform();
        locator->SetParent(holderRoot->transform(), false);
        // The template is left on its own layer, so a waiting slice on layer 10 must have taken
        // the layer over from the locator.
        locator->gameObject()->set_layer(10);  // the kitchen's own layer
        slice = rt::GameObject::CreateDetached("Slice");
        slice->set_tag(AppConst::TAG_NETA);
        slice->AddComponent<rt::Rigidbody>();
        slice->AddComponent<SoftbodyPhaseSetter>();
        slice->AddComponent<NigiriNeta>();
        // A turn about several axes gives the upright test something to remove. The four numbers
        // have a squared sum of 0.93, so they need normalising to be a rotation.
        slice->transform()->set_localRotation(glm::normalize(rt::Quat(0.8f, 0.3f, 0.4f, 0.2f)));

        auto* go = rt::GameObject::Create("Spawner");
        go->SetActive(false);
        spawner = go->AddComponent<NigiriNetaSpawner>();
        spawner->netaLocator = locator;
        spawner->netaTemplate = slice;
        // Position and offset are added together: the slice should wait at (0, 0.1, 0.2) below the
        // locator.
        spawner->initialLocalPosition = {0, 0.1f, 0};
        spawner->initialLocalPositionOffset = {0, 0, 0.2f};
    }
    // Two steps give the spawner time to start and place its first slice.
    void Start() {
        spawner->gameObject()->SetActive(true);
        world.Step(2);
    }
    rt::Animator* holder() const { return holderRoot->GetComponent<rt::Animator>(); }
    // Null means that the holder is empty, which tests use to see that the spawn delay is still
    // running.
    rt::GameObject* Waiting() const { return locator->childCount() > 0 ? locator->GetChild(0)->gameObject() : nullptr; }
    // The player takes the waiting slice and lets it go somewhere else.
    void TakeAndDrop() {
        // Mimics the player in the order the spawner depends on. The slice leaves the locator
        // first, so the spawn request finds it empty and schedules a new one; with the slice still
        // there, the request would only show it again. The first event hides the holder.
        rt::GameObject* neta = Waiting();
        ASSERT_NE(neta, nullptr);
        neta->transform()->SetParent(nullptr, true);
        EventManager::Instance()->TriggerEvent(AppConst::EVENT_NIGIRI_NETA_TAKEN);
        EventManager::Instance()->TriggerEvent(AppConst::EVENT_REQUEST_SPAWNING_NIGIRI_NETA);
    }

    rt::testing::World world;
    std::unique_ptr<rt::AnimatorController> controller;
    rt::GameObject* holderRoot = nullptr;
    rt::Transform* locator = nullptr;
    rt::GameObject* slice = nullptr;
    NigiriNetaSpawner* spawner = nullptr;
};

// Takes twenty slices in a row. Each round checks that one slice waits, that it is held still, and
// that the next one comes only after the delay.
TEST_F(SliceHolder, HandsOutOneSliceAtATimeWithRisingPhasesAndNoLimit) {
    Start();
    std::vector<int> phases;
    for (int i = 0; i < 20; ++i) {
        SCOPED_TRACE(i);
        rt::GameObject* neta = Waiting();
        ASSERT_NE(neta, nullptr) << "a slice waits in the holder";
        EXPECT_EQ(locator->childCount(), 1);
        // Kinematic, so the waiting slice does not fall out of the holder.
        EXPECT_TRUE(neta->GetComponent<rt::Rigidbody>()->isKinematic());
        EXPECT_EQ(neta->layer(), 10) << "in the kitchen's light";
        EXPECT_TRUE(holder()->GetBool("NetaGrabbed"));
        EXPECT_FALSE(holder()->GetBool("Hidden"));
        phases.push_back(neta->GetComponent<SoftbodyPhaseSetter>()->Phase);
        TakeAndDrop();
        EXPECT_TRUE(holder()->GetBool("Hidden")) << "taken: the holder hides";
        EXPECT_FALSE(holder()->GetBool("NetaGrabbed"));
        // 55 steps are just under a second and the 10 that follow go just past it, so the delay is
        // pinned from both sides.
        world.Step(55);
        EXPECT_EQ(Waiting(), nullptr) << "not before a second has passed";
        world.Step(10);
    }
    // Each slice gets its own phase. The first has 2 while the spawner's counter stands at 1, and
    // both rise by one with each slice.
    EXPECT_EQ(phases.front(), 2);
    EXPECT_EQ(phases[1], 3);
    EXPECT_EQ(phases[2], 4);
    // One slice at the start and one after each of the twenty takes give 21.
    EXPECT_EQ(spawner->phase, 21) << "twenty taken, one waiting";
    EXPECT_EQ(spawner->instances, 21);
    EXPECT_FALSE(spawner->IsSpawnPending()) << "a spawn that ran leaves nothing pending";
}

// A spawn request with a slice still in the holder must show that slice at once and schedule
// nothing.
TEST_F(SliceHolder, AWaitingSliceIsShownAgainInsteadOfASecondOne) {
    Start();
    rt::GameObject* first = Waiting();
    ASSERT_NE(first, nullptr);
    // A landed slice taken again raises the taken event too; the holder only hides.
    EventManager::Instance()->TriggerEvent(AppConst::EVENT_NIGIRI_NETA_TAKEN);
    EXPECT_TRUE(holder()->GetBool("Hidden"));
    EventManager::Instance()->TriggerEvent(AppConst::EVENT_REQUEST_SPAWNING_NIGIRI_NETA);
    EXPECT_FALSE(holder()->GetBool("Hidden")) << "the waiting slice shows again";
    // Two seconds, twice the spawn delay, so a second slice that had been scheduled by mistake
    // would have appeared.
    world.Step(120);
    EXPECT_EQ(locator->childCount(), 1);
    EXPECT_EQ(Waiting(), first);
    // The counter did not move, so no phase was used up by the request.
    EXPECT_EQ(spawner->phase, 1);
}

TEST_F(SliceHolder, PlacesTheSliceUprightWithUnitHorizontalScale) {
    // Uneven on purpose: x and z must be cancelled in the slice's world scale, while y is left to
    // stretch with the holder.
    holderRoot->transform()->set_localScale({2, 3, 4});
    Start();
    rt::Transform* t = Waiting()->transform();
    EXPECT_NEAR(t->localPosition().y, 0.1f, 1e-5f);
    EXPECT_NEAR(t->localPosition().z, 0.2f, 1e-5f);
    // Only the turn about y may remain. Setting x and z to zero is not enough: from the template's
    // turn that leaves a length of about 0.93, so the result has to be normalised again.
    const rt::Quat q = t->localRotation();
    EXPECT_EQ(q.x, 0);
    EXPECT_EQ(q.z, 0);
    EXPECT_NEAR(glm::length(q), 1, 1e-5f) << "the yaw alone, a unit quaternion";
    EXPECT_NEAR(t->lossyScale().x, 1, 1e-4f);
    EXPECT_NEAR(t->lossyScale().z, 1, 1e-4f);
    EXPECT_NEAR(t->localScale().y, 1, 1e-5f);
}

// Two inputs that would lead to a division by zero in the straightforward calculation; the slice
// must still get a usable rotation and scale.
TEST_F(SliceHolder, ADegenerateTurnOrAFlatHolderGivesFiniteSlices) {
    // A template turned a half-turn about x has no yaw left to keep.
    slice->transform()->set_localRotation(rt::Quat(0, 1, 0, 0));
    // A scale of zero in x and z cannot be cancelled, since its inverse is infinite.
    holderRoot->transform()->set_localScale({0, 1, 0});
    Start();
    rt::Transform* t = Waiting()->transform();
    const rt::Quat q = t->localRotation();
    // With w and y both zero there is nothing to normalise, so the slice falls back to the
    // identity rotation.
    EXPECT_EQ(q, rt::Quat(1, 0, 0, 0)) << "no turn";
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(std::isfinite(t->localScale()[i])) << i;
}

// -------------------------------------------------------------------- the caught fish

// A fish that falls onto a board: a box collider until it lands, a mesh collider after.
struct FallingFish {
    rt::GameObject* fish = nullptr;
    rt::GameObject* cuttablePrefab = nullptr;
    rt::Mesh* mesh = nullptr;
    // Owned here so that the pointer stays valid for the test's comparison after the fish itself
    // is destroyed.
    std::unique_ptr<rt::Material> material = std::make_unique<rt::Material>();
    rt::Transform* parent = nullptr;

    // Needs a World to exist already. The fish is left inactive and without a replacer, so each
    // test adds its own component and callback and then activates it to start the fall.
    FallingFish() {
        auto* board = rt::GameObject::Create("Board");
        // Half the board's height below zero, which puts its upper face at y = 0, one unit under
        // the fish's centre.
        board->transform()->set_position({0, -0.5f, 0});
        board->AddComponent<rt::BoxCollider>()->set_size({4, 1, 4});
        parent = rt::GameObject::Create("CuttableFishParent")->transform();

        cuttablePrefab = rt::GameObject::CreateDetached("Cuttable");
        cuttablePrefab->AddComponent<rt::MeshFilter>();
        cuttablePrefab->AddComponent<rt::MeshRenderer>();
        cuttablePrefab->AddComponent<rt::MeshCollider>();

        fish = rt::GameObject::Create("Salmon");
        fish->SetActive(false);
        fish->transform()->SetParent(parent, false);
        fish->transform()->set_position({0, 1, 0});
        fish->AddComponent<rt::Rigidbody>();
        fish->AddComponent<rt::BoxCollider>()->set_size({1, 0.3f, 0.4f});
        fish->AddComponent<rt::MeshCollider>()->set_enabled(false);
        auto* body = rt::GameObject::Create("Body");
        body->transform()->SetParent(fish->transform(), false);
        mesh = BoxMesh({1, 0.3f, 0.4f});
        auto* skinned = body->AddComponent<rt::SkinnedMeshRenderer>();
        skinned->set_sharedMesh(mesh);
        skinned->set_sharedMaterial(material.get());
    }
};

// The swap has two stages. On landing the colliders change and IsReplaced turns true; half a
// second later the fish is destroyed, the cuttable copy stands under the same parent and the
// callback runs.
TEST(CuttableReplacer, SwapsTheLandedFishForACuttableCopyOnce) {
    rt::testing::World world;
    FallingFish f;
    auto* replacer = f.fish->AddComponent<CuttableReplacer>();
    replacer->CuttablePrefab = f.cuttablePrefab;
    int told = 0;
    replacer->OnReplaceCompleteCallback = [&] { ++told; };
    f.fish->SetActive(true);
    // Turns false once the fish is destroyed, which the raw pointer in f could not show.
    rt::Ref<rt::GameObject> fish(f.fish);

    ASSERT_TRUE(world.RunUntil([&] { return replacer->IsReplaced(); }, 120)) << "the fish lands";
    EXPECT_EQ(f.fish->GetComponent<rt::BoxCollider>(), nullptr) << "its box collider goes";
    EXPECT_TRUE(f.fish->GetComponent<rt::MeshCollider>()->enabled());
    // 25 steps are about 0.42 seconds and the next 10 bring it to about 0.58, so the half-second
    // pause lies between the two checks.
    world.Step(25);
    EXPECT_TRUE(fish) << "not before half a second";
    EXPECT_EQ(told, 0);
    world.Step(10);
    EXPECT_FALSE(fish);
    EXPECT_EQ(told, 1);
    ASSERT_EQ(f.parent->childCount(), 1);
    rt::GameObject* cuttable = f.parent->GetChild(0)->gameObject();
    const rt::Mesh* baked = cuttable->GetComponent<rt::MeshFilter>()->sharedMesh();
    ASSERT_NE(baked, nullptr);
    // The copy is baked from the skinned mesh, so it is a new object with the same number of
    // vertices.
    EXPECT_NE(baked, f.mesh) << "a baked copy, not the fish's own mesh";
    EXPECT_EQ(baked->vertexCount(), f.mesh->vertexCount());
    EXPECT_NE(cuttable->GetComponent<rt::MeshCollider>()->sharedMesh(), nullptr);
    EXPECT_EQ(cuttable->GetComponent<rt::MeshRenderer>()->sharedMaterial(), f.material.get());
    // A further second shows that the callback is not repeated after the swap.
    world.Step(60);
    EXPECT_EQ(told, 1);
}

// Without a template there is nothing to swap in, so the fish must not be destroyed. The callback
// still has to run, because the kitchen waits for it before it goes on.
TEST(CuttableReplacer, WithoutACuttableTemplateTheFishStaysAndTheKitchenIsStillTold) {
    rt::testing::World world;
    FallingFish f;
    auto* replacer = f.fish->AddComponent<CuttableReplacer>();
    int told = 0;
    replacer->OnReplaceCompleteCallback = [&] { ++told; };
    f.fish->SetActive(true);
    rt::Ref<rt::GameObject> fish(f.fish);
    world.Step(120);
    EXPECT_TRUE(fish);
    EXPECT_EQ(told, 1);
    EXPECT_TRUE(world.log().Contains(rt::LogLevel::Error, "no cuttable template"));
}

// The soft fish has no landing to react to; its replacer looks at intervals whether the body is at
// rest. With no gravity it rests from the start, so the first look already swaps it.
TEST(SoftbodyCuttableReplacer, SwapsARestingSoftFishAndTellsTheKitchenOnce) {
    rt::testing::World world;
    auto* solver = rt::GameObject::Create("Solver")->AddComponent<rt::ParticleSolver>();
    solver->gravity = {0, 0, 0};
    auto* parent = rt::GameObject::Create("CuttableFishParent")->transform();
    auto* cuttablePrefab = rt::GameObject::CreateDetached("Cuttable");
    cuttablePrefab->AddComponent<rt::MeshFilter>();
    // No mesh collider here, unlike the rigid fish's template, and the swap must still go through.
    cuttablePrefab->AddComponent<rt::MeshRenderer>();

    auto* fish = rt::GameObject::Create("SoftFish");
    fish->SetActive(false);
    // The fish goes under the solver so that its particles are simulated there.
    fish->transform()->SetParent(solver->transform(), false);
    auto* soft = fish->AddComponent<rt::SoftBody>();
    // The bits of i pick the signs of x, y and z, so i = 3 gives (0.1, 0.1, -0.1); together the
    // eight points are the corners of the box mesh below.
    for (int i = 0; i < 8; ++i)
        soft->localParticles.push_back({(i & 1) ? 0.1f : -0.1f, (i & 2) ? 0.1f : -0.1f, (i & 4) ? 0.1f : -0.1f});
    soft->particleRadius = 0.1f;
    fish->AddComponent<rt::SkinnedMeshRenderer>()->set_sharedMesh(BoxMesh({0.2f, 0.2f, 0.2f}));
    auto* replacer = fish->AddComponent<SoftbodyCuttableReplacer>();
    replacer->CuttablePrefab = cuttablePrefab;
    int told = 0;
    replacer->OnReplaceCompleteCallback = [&] { ++told; };
    fish->SetActive(true);
    rt::Ref<rt::GameObject> alive(fish);

    // 55 steps stop just before the first look after one second, and 10 more go just past it.
    world.Step(55);
    EXPECT_TRUE(alive) << "the first look is a second in";
    world.Step(10);
    EXPECT_FALSE(alive) << "at rest: swapped";
    EXPECT_EQ(told, 1);
    world.Step(60);
    EXPECT_EQ(told, 1);
    (void)parent;
}

// A trigger box around y = 0 watches for falling things. A stone must pass unnoticed, and the
// first fish must make the detector finish and destroy itself.
TEST(NigiriFishDetector, SoundsForTheFirstFishOnlyAndThenRemovesItself) {
    rt::testing::World world;
    auto* detector = rt::GameObject::Create("Detector");
    auto* trigger = detector->AddComponent<rt::BoxCollider>();
    trigger->set_size({4, 1, 4});
    trigger->set_isTrigger(true);
    auto* component = detector->AddComponent<NigiriFishDetector>();
    rt::Ref<rt::GameObject> alive(detector);

    auto* stone = rt::GameObject::Create("Stone");
    stone->transform()->set_position({0, 2, 0});
    // The stone has a rigid body and a collider like the fish but no replacer, so merely touching
    // the trigger is not enough.
    stone->AddComponent<rt::Rigidbody>();
    stone->AddComponent<rt::BoxCollider>()->set_size({0.2f, 0.2f, 0.2f});
    world.Step(60);
    EXPECT_FALSE(component->IsSEPlayed()) << "only a fish counts";

    // Created only now, as its constructor also adds a board that would have stopped the stone.
    // The board's top at y = 0 lies inside the trigger, which reaches from -0.5 to 0.5, so the
    // landed fish stays in it.
    FallingFish f;
    f.fish->AddComponent<CuttableReplacer>();
    f.fish->transform()->set_position({0, 2, 0});
    f.fish->SetActive(true);
    // The order of the two tests matters: the detector may already have destroyed itself, and then
    // component no longer points to a living object. Checking alive first keeps it from being
    // read.
    ASSERT_TRUE(world.RunUntil([&] { return !alive || component->IsSEPlayed(); }, 120));
    // A fifth of a second leaves the detector time for its first check on the sound and for its
    // removal.
    world.Step(12);
    EXPECT_FALSE(alive) << "no sound to wait for: gone after its first check";
}

}  // namespace
}  // namespace sushi
