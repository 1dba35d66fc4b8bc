/*
 * Runs the whole nigiri kitchen through its UI handler: the fish lands, is cut, the cut-scene
 * plays, slices are stacked and the sushi ends on a plate. Templates are made first, then a scene
 * provider hands the engine a builder that wires the kitchen while the handler is inactive, so the
 * handler starts with its fields set. Tests then step the world, call the button methods as a
 * player's presses and read the handler's state along with the solver, turntable and sushi
 * container. The chosen options must be stored before the scene loads, because the builder reads
 * them. Kitchen, cut-scene and state machine depend on each other, so waits are bounded loops and
 * not fixed sleeps.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>
#include <memory>
#include <string>

#include "game/app/AppConst.h"
#include "game/data/SushiContainer.h"
#include "game/events/EventManager.h"
#include "game/flow/StateManager.h"
#include "game/data/SushiPlateInfo.h"
#include "game/kitchen/cutting/CutNetaOperation.h"
#include "game/kitchen/nigiri/CuttableReplacer.h"
#include "game/kitchen/nigiri/NigiriManager.h"
#include "game/kitchen/nigiri/NigiriNeta.h"
#include "game/kitchen/nigiri/NigiriNetaConfig.h"
#include "game/kitchen/nigiri/NigiriNetaSpawner.h"
#include "game/kitchen/nigiri/NigiriUIHandler.h"
#include "game/kitchen/nigiri/NirigiNetaConfigReference.h"
#include "game/kitchen/nigiri/SoftbodyCuttableReplacer.h"
#include "runtime/particles/SoftBody.h"
#include "game/ui/CheckButtonDelayConfig.h"
#include "game/ui/UIAppearanceController.h"
#include "runtime/anim/AnimatorController.h"
#include "runtime/core/Engine.h"
#include "runtime/core/GameObject.h"
#include "runtime/particles/ParticleColliderLink.h"
#include "runtime/particles/ParticleSolver.h"
#include "runtime/physics/BoxCollider.h"
#include "runtime/physics/MeshCollider.h"
#include "runtime/physics/Rigidbody.h"
#include "runtime/render/MeshFilter.h"
#include "runtime/render/MeshRenderer.h"
#include "runtime/render/Primitives.h"
#include "runtime/render/RuntimeMeshes.h"
#include "runtime/render/SkinnedMeshRenderer.h"
#include "runtime/scene/SceneManager.h"
#include "tests/support/AppearanceAnimator.h"
#include "tests/support/World.h"

namespace sushi {
namespace {

using State = NigiriUIHandler::State;
using NetaType = SushiConfig::NigiriNetaType;

using rt::testing::kAppearanceAnimator;


// Tests name only what differs from these defaults, which give a configured kitchen with a rigid
// fish that must be cut.
struct Options {
    bool withConfig = true;
    // False wins over softFish: Open then leaves the configuration without any fish template.
    bool withCaughtFish = true;
    bool skipCutPhase = false;
    bool recorded = true;  // the state machine knows the kitchen's scene as current
    bool softFish = false;  // the caught fish is itself a soft body
};

// A nigiri kitchen built in code in a scene named like the real one, opened as the app's first
// scene so the state machine takes it as current. The kappa cut-scene is an empty scene.
class NigiriKitchen : public ::testing::Test {
protected:

    // Makes the templates that Open and Build hand out. It can run more than once in a test: a
    // second call replaces every template pointer, so the next Open works with a fresh
    // configuration.
    void SetUp() override {
        // Called for its effect alone, before any scene is loaded; the result is not needed.
        StateManager::Instance();
        appearance = rt::AnimatorController::FromJson(kAppearanceAnimator, "appearance");
        delays = rt::GameObject::CreateDetached("Delays")->AddComponent<CheckButtonDelayConfig>();

        cuttablePrefab = rt::GameObject::CreateDetached("CuttableSalmon");
        cuttablePrefab->AddComponent<rt::MeshFilter>();
        cuttablePrefab->AddComponent<rt::MeshRenderer>();
        cuttablePrefab->AddComponent<rt::MeshCollider>();

        // The rigid fish falls on its box collider; the mesh collider starts disabled because it
        // takes over only after the landing.
        fishPrefab = rt::GameObject::CreateDetached("CaughtSalmon");
        fishPrefab->AddComponent<rt::Rigidbody>();
        fishPrefab->AddComponent<rt::BoxCollider>()->set_size({1, 0.3f, 0.4f});
        fishPrefab->AddComponent<rt::MeshCollider>()->set_enabled(false);
        fishPrefab->AddComponent<CuttableReplacer>()->CuttablePrefab = cuttablePrefab;
        // The visible mesh sits on a child here, while the soft fish carries it on its root, so
        // the two kinds cover both places a replacer may find its renderer.
        auto* body = rt::GameObject::CreateDetached("Body");
        body->transform()->SetParent(fishPrefab->transform(), false);
        body->AddComponent<rt::SkinnedMeshRenderer>()->set_sharedMesh(rt::RuntimeMeshes::Adopt(rt::Primitives::Box({1, 0.3f, 0.4f})));

        slicePrefab = rt::GameObject::CreateDetached("SalmonSlice");
        slicePrefab->set_tag(AppConst::TAG_NETA);
        slicePrefab->AddComponent<rt::Rigidbody>();
        // This marker carries the grain count that ends up on the plate; without it a slice on the
        // rice would not be counted.
        slicePrefab->AddComponent<NigiriNeta>();

        config = rt::GameObject::CreateDetached("SalmonConfig")->AddComponent<NigiriNetaConfig>();
        config->netaType = NetaType::Salmon;
        config->NetaPrefab = slicePrefab;
    }

    // Loads the kitchen and returns once its handler has started. The options and the
    // configuration are filled in first because the scene builder and the handler's start both
    // read them. The two extra steps let the start finish, since tests look at its results
    // straight away.
    void Open(Options o = Options()) {
        options = o;
        config->skipCutPhase = o.skipCutPhase;
        config->CaughtFishPrefab = !o.withCaughtFish ? nullptr : o.softFish ? SoftFish() : fishPrefab;
        NigiriManager::Instance()->SelectedNetaType = NetaType::Salmon;
        // The lambda captures the fixture, so kappaLoads is read when a scene is asked for, not
        // when the provider is set. A test may therefore clear it at any time before the cut-scene
        // is requested.
        world.engine().Scenes().SetProvider([this](const std::string& name) -> rt::SceneBuilder {
            if (name == "Nigiri") return [this](rt::Scene& s) { return Build(s); };
            if (name == NigiriUIHandler::KAPPA_TRANSITION_SCENE && kappaLoads)
                return [this](rt::Scene& s) {
                    kappa = rt::GameObject::Create("Kappa", &s)->transform();
                    return true;
                };
            // An empty builder means there is no such scene, which is how a test makes the
            // cut-scene fail to load.
            return {};
        });
        // The same scene is opened either way; only the load mode differs, and with Additive the
        // state machine does not count the kitchen as its current scene.
        rt::SceneManager::LoadSceneAsync("Nigiri", o.recorded ? rt::LoadSceneMode::Initial : rt::LoadSceneMode::Additive);
        ASSERT_TRUE(world.RunUntil([this] { return handler != nullptr; }, 10));
        world.Step(2);
    }

    // Builds every object into the scene it is given and fills the fixture's pointers. They are
    // not owned by the fixture and are valid only as long as that scene's objects.
    bool Build(rt::Scene& s) {
        // Parenting with false keeps the local transform, so a child starts at its parent's
        // origin.
        auto make = [&s](const char* name, rt::Transform* parent = nullptr) {
            auto* go = rt::GameObject::Create(name, &s);
            go->set_layer(kKitchenLayer);  // as the real kitchen, under its own light
            if (parent) go->transform()->SetParent(parent, false);
            return go;
        };
        cuttingCamera = make("CuttingCamera");
        cut = make("Cutter")->AddComponent<CutNetaOperation>();
        auto* board = make("Board");
        // A box of height 1 centred at -0.5 has its top at y = 0. The fish parent stands at y = 1,
        // so a rigid fish of height 0.3 has 0.85 to fall before it touches.
        board->transform()->set_position({0, -0.5f, 0});
        board->AddComponent<rt::BoxCollider>()->set_size({4, 1, 4});
        solver = make("Solver")->AddComponent<rt::ParticleSolver>();
        solver->gravity = {0, 0, 0};
        // Under the solver, so a soft fish is simulated there.
        fishParent = make("CuttableFishParent", solver->transform())->transform();
        fishParent->set_position({0, 1, 0});
        turntable = make("Turntable")->transform();
        // Height 0 is the turntable's resting place; tests compare it with the -50 it is sunk to
        // during cutting.
        turntable->set_position({5, 0, 0});
        rice = make("Syari", turntable)->transform();
        rice->gameObject()->set_tag(AppConst::TAG_SYARI);
        // The link lies below both the rice and the turntable, so a search from either finds it.
        // One test relies on that to see it switched to distance field and later removed.
        auto* riceLink = make("RiceCollider", rice);
        riceLink->AddComponent<rt::BoxCollider>()->set_size({0.5f, 0.3f, 1});
        riceLink->AddComponent<rt::ParticleColliderLink>();
        auto* holder = make("Holder");
        holder->transform()->set_position({8, 0, 0});
        auto* locator = make("NetaLocator", holder->transform())->transform();
        spawner = make("Spawner")->AddComponent<NigiriNetaSpawner>();
        spawner->netaLocator = locator;
        auto* doneGo = make("DoneButton");
        doneGo->AddComponent<rt::Animator>()->SetController(appearance.get());
        done = doneGo->AddComponent<UIAppearanceController>();
        auto* backGo = make("BackButton");
        backAnimator = backGo->AddComponent<rt::Animator>();
        backAnimator->SetController(appearance.get());

        auto* go = make("NigiriUIHandler");
        // Components added to an active object would wake before their fields are set. Keeping it
        // inactive until the wiring is complete lets both components wake with their references in
        // place.
        go->SetActive(false);
        auto* reference = go->AddComponent<NirigiNetaConfigReference>();
        // Left empty, the list gives the handler no configuration for the selected fish, and its
        // start fails with an error.
        if (options.withConfig) reference->configs = {config};
        auto* h = go->AddComponent<NigiriUIHandler>();
        h->buttonBackAnimator = backAnimator;
        h->virtualCameras = {cuttingCamera};
        h->doneButtonAppearanceController = done;
        h->checkButtonDelayConfig = delays;
        h->cutNetaOperation = cut;
        h->cuttableFishParent = fishParent;
        h->netaSpawner = spawner;
        h->syari = rice;
        h->turnTable = turntable;
        h->solver = solver;
        go->SetActive(true);
        // Set last, because Open waits for this pointer to become non-null.
        handler = h;
        return true;
    }

    // A fish that is one soft body, floating still in the weightless test solver.
    rt::GameObject* SoftFish() {
        auto* fish = rt::GameObject::CreateDetached("SoftSalmon");
        auto* soft = fish->AddComponent<rt::SoftBody>();
        // Bits 0, 1 and 2 of i choose the sign of x, y and z, giving the eight corners of a cube
        // with side 0.2. For i = 5 the corner is (0.1, -0.1, 0.1). The box mesh below has the same
        // size.
        for (int i = 0; i < 8; ++i)
            soft->localParticles.push_back({(i & 1) ? 0.1f : -0.1f, (i & 2) ? 0.1f : -0.1f, (i & 4) ? 0.1f : -0.1f});
        soft->particleRadius = 0.1f;
        fish->AddComponent<rt::SkinnedMeshRenderer>()->set_sharedMesh(rt::RuntimeMeshes::Adopt(rt::Primitives::Box({0.2f, 0.2f, 0.2f})));
        fish->AddComponent<SoftbodyCuttableReplacer>()->CuttablePrefab = cuttablePrefab;
        return fish;
    }

    // The player lays a slice on the rice and it settles there.
    NigiriNeta* LandSlice(int grains = 1) {
        // Puts the slice straight under the rice, without the spawner or a drag. The handler
        // notices it only in a later frame, so callers step the world before pressing done.
        auto* slice = rt::Instantiate(slicePrefab, rice, false);
        auto* neta = slice->GetComponent<NigiriNeta>();
        neta->numberOfGrains = grains;
        return neta;
    }
    // Steps until `pred` holds, leaving the download thread's archive reads real time.
    bool StepUntil(const std::function<bool()>& pred, int frames = 500) {
        // The condition is checked before each step and once more at the end, so one that already
        // holds costs no step. With the default of 500 frames the pauses add up to at least 2.5
        // seconds before it gives up.
        for (int i = 0; i < frames && !pred(); ++i) {
            world.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return pred();
    }
    // Needs a kitchen that is on its way to stacking. A failed ASSERT returns from this helper
    // only, so the calling test carries on and may report follow-up failures.
    void RunToStacking() {
        // The state machine pushes the cut-scene, which loads through the loading scene.
        ASSERT_TRUE(StepUntil([this] { return handler->CurrentState() == State::NetaStacking; }));
        // The reference is set by the cut-scene's builder, so this proves the scene was really
        // built and stacking was not reached by a timeout.
        ASSERT_TRUE(kappa);
        EXPECT_EQ(StateManager::Instance()->GetCurrentScene(), AppConst::SceneType::NigiriKappaCutScene);
    }
    // The cut-scene ends and pops itself.
    void EndCutScene() {
        // The request is made in the name of an object of the cut-scene. Waiting for the kitchen
        // to be current again matters, because done is ignored while another scene is on top.
        StateManager::Instance()->Request(StateManager::SceneManagementAPI::PopScene, kappa.get());
        ASSERT_TRUE(StepUntil(
            [] { return StateManager::Instance()->GetCurrentScene() == AppConst::SceneType::NigiriKitchenScene; }));
    }

    static constexpr int kKitchenLayer = 10;
    rt::testing::World world;
    Options options;
    bool kappaLoads = true;
    // A weak reference, not a raw pointer: it reads as false once the object is gone.
    rt::Ref<rt::Transform> kappa;
    std::unique_ptr<rt::AnimatorController> appearance;
    CheckButtonDelayConfig* delays = nullptr;
    rt::GameObject* fishPrefab = nullptr;
    rt::GameObject* cuttablePrefab = nullptr;
    rt::GameObject* slicePrefab = nullptr;
    NigiriNetaConfig* config = nullptr;

    // Null until Build has finished. A test that opens the kitchen again must reset it, or Open
    // would return at once with the old handler.
    NigiriUIHandler* handler = nullptr;
    rt::GameObject* cuttingCamera = nullptr;
    CutNetaOperation* cut = nullptr;
    rt::Transform* fishParent = nullptr;
    rt::Transform* turntable = nullptr;
    rt::Transform* rice = nullptr;
    rt::ParticleSolver* solver = nullptr;
    NigiriNetaSpawner* spawner = nullptr;
    UIAppearanceController* done = nullptr;
    rt::Animator* backAnimator = nullptr;
};

// Follows the rigid fish from the drop to the cutting board and out by the back button, and checks
// which presses count in each state.
TEST_F(NigiriKitchen, TheFishLandsAndCuttingStartsWithTheTurntableOutOfTheWay) {
    NigiriManager::Instance()->IsNetaDragged = true;  // a drag the last visit never ended
    Open();
    EXPECT_FALSE(NigiriManager::Instance()->IsNetaDragged) << "reset as the kitchen starts";
    EXPECT_EQ(NigiriManager::Instance()->Syari(), rice);
    EXPECT_EQ(handler->CurrentState(), State::Initial);
    EXPECT_NEAR(turntable->localPosition().y, -50, 1e-4f);
    EXPECT_FALSE(spawner->enabled());
    EXPECT_FALSE(cut->enabled());
    EXPECT_EQ(cut->raycastCount, 10);
    EXPECT_FALSE(solver->enabled());
    EXPECT_EQ(done->delayToShow, delays->nigiriNetaDelay);
    // A single child now and again after the swap shows that the cuttable piece takes the fish's
    // place and does not join it.
    ASSERT_EQ(fishParent->childCount(), 1) << "the caught fish drops onto the board";

    handler->OnBackButtonClicked();
    handler->OnCompletionButtonClicked();
    EXPECT_EQ(handler->CurrentState(), State::Initial) << "back and done wait for the fish";

    ASSERT_TRUE(world.RunUntil([this] { return handler->CurrentState() == State::NetaCutting; }, 120));
    EXPECT_TRUE(cut->enabled());
    ASSERT_EQ(fishParent->childCount(), 1);
    // rfind with position 0 matches only at the start of the name, so a suffix added to the copy's
    // name does no harm.
    EXPECT_EQ(fishParent->GetChild(0)->gameObject()->name().rfind("CuttableSalmon", 0), 0u) << "replaced";
    // Passing true includes inactive children, so a hidden part left on another layer would be
    // caught as well.
    for (auto* t : fishParent->GetChild(0)->GetComponentsInChildren<rt::Transform>(true))
        EXPECT_EQ(t->gameObject()->layer(), kKitchenLayer) << t->gameObject()->name() << " stays in the kitchen's light";

    // Done with nothing cut goes nowhere, and the button stays blocked.
    handler->OnCompletionButtonClicked();
    // A few frames give a wrong transition time to show before the state is checked.
    world.Step(5);
    EXPECT_EQ(handler->CurrentState(), State::NetaCutting);
    EXPECT_TRUE(done->IsShowingDisabled());
    EXPECT_NEAR(turntable->localPosition().y, -50, 1e-4f);

    // Back during cutting leaves for the aquarium.
    handler->OnBackButtonClicked();
    EXPECT_EQ(handler->CurrentState(), State::Closing);
    // Closing is final: neither button may start a second way out.
    handler->OnBackButtonClicked();
    handler->OnCompletionButtonClicked();
    EXPECT_EQ(handler->CurrentState(), State::Closing);
}

// A soft fish moves only while the particle solver runs, so here the solver is on before cutting,
// unlike with the rigid fish, and is turned off once the replacement is done.
TEST_F(NigiriKitchen, ASoftFishFallsWithTheSolverOnAndIsReplacedOnce) {
    Open({.softFish = true});
    EXPECT_TRUE(solver->enabled()) << "the soft fish needs the solver to fall and rest";
    ASSERT_EQ(fishParent->childCount(), 1);
    ASSERT_TRUE(world.RunUntil([this] { return handler->CurrentState() == State::NetaCutting; }, 120))
        << "its replacement tells the kitchen";
    EXPECT_FALSE(solver->enabled()) << "off again for the cutting";
    ASSERT_EQ(fishParent->childCount(), 1);
    EXPECT_EQ(fishParent->GetChild(0)->gameObject()->name().rfind("CuttableSalmon", 0), 0u);
    // Two more seconds at 60 steps each, enough for a repeated check on the fish to produce a
    // second copy if it could.
    world.Step(120);
    EXPECT_EQ(fishParent->childCount(), 1) << "replaced once";
    EXPECT_EQ(handler->CurrentState(), State::NetaCutting);
}

// Walks from a kitchen without a cutting phase to the finished plate. The order matters: the
// cut-scene has to end before done is accepted, and a slice has to be on the rice before done has
// any effect.
TEST_F(NigiriKitchen, StackingStartsAfterTheCutSceneAndDoneWaitsForALandedSlice) {
    Open({.skipCutPhase = true});
    EXPECT_EQ(handler->CurrentState(), State::TransitingToNetaStacking) << "no fish to cut";
    EXPECT_EQ(fishParent->childCount(), 0);
    handler->OnBackButtonClicked();
    EXPECT_EQ(handler->CurrentState(), State::TransitingToNetaStacking) << "back is ignored while the cut-scene runs";

    RunToStacking();
    EXPECT_FALSE(cuttingCamera->activeSelf()) << "the board's camera gave way";
    EXPECT_TRUE(solver->enabled());
    EXPECT_NEAR(turntable->localPosition().y, 0, 1e-4f) << "the turntable is back";
    EXPECT_TRUE(spawner->enabled());
    EXPECT_TRUE(backAnimator->GetBool("Hidden"));
    EXPECT_EQ(spawner->netaTemplate.get(), slicePrefab);
    // The switch to distance field comes after stacking has begun, so the links are looked at only
    // after further frames.
    world.Step(2);
    for (auto* link : turntable->GetComponentsInChildren<rt::ParticleColliderLink>(true))
        EXPECT_TRUE(link->useDistanceField()) << "a frame later the rice collides by distance field";

    handler->OnBackButtonClicked();
    EXPECT_EQ(handler->CurrentState(), State::NetaStacking) << "no way back from stacking";

    EndCutScene();
    world.Step(2);

    // Done before any slice lies on the rice is ignored and blocks nothing.
    handler->OnCompletionButtonClicked();
    // Unlike done with nothing cut, this press leaves the button usable, so the player can press
    // it again after laying a slice.
    EXPECT_FALSE(handler->IsCompleted());
    EXPECT_EQ(SushiContainer::Instance()->SushiCount(), 0u);
    EXPECT_FALSE(done->IsShowingDisabled());

    // Two slices with 1 and 2 grains must give a count of 3 on the plate; counting markers instead
    // of grains would give 2.
    LandSlice(1);
    LandSlice(2);
    world.Step(2);
    EXPECT_TRUE(handler->IsFirstStackingDone());
    EXPECT_FALSE(done->IsShowingDisabled());

    handler->OnCompletionButtonClicked();
    EXPECT_TRUE(handler->IsCompleted());
    ASSERT_EQ(SushiContainer::Instance()->SushiCount(), 1u);
    rt::GameObject* plate = SushiContainer::Instance()->GetLatestSushi();
    ASSERT_NE(plate, nullptr);
    auto* info = plate->GetComponent<SushiPlateInfo>();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->kitchenType, AppConst::KitchenType::Nigiri);
    EXPECT_EQ(info->netaAndCount.CountOf(static_cast<int>(NetaType::Salmon)), 3);
    EXPECT_EQ(rice->parent(), plate->transform()) << "the rice piece alone goes on the plate";
    for (auto* t : plate->GetComponentsInChildren<rt::Transform>(true))
        EXPECT_EQ(t->gameObject()->layer(), plate->layer()) << t->gameObject()->name() << " leaves the kitchen's light";
    EXPECT_TRUE(rice->GetComponentsInChildren<rt::ParticleColliderLink>(true).empty());
    EXPECT_FALSE(solver->enabled());
    // The collider links are gone at once, but the slice markers are given one frame to be
    // destroyed.
    world.Step();
    EXPECT_TRUE(plate->GetComponentsInChildren<NigiriNeta>(true).empty()) << "the markers go";

    // Completion happens once; without that guard the same rice would be handed to the container
    // twice.
    handler->OnCompletionButtonClicked();
    EXPECT_EQ(SushiContainer::Instance()->SushiCount(), 1u) << "a second press does nothing";
}

// A cut-scene that cannot load must not hold the kitchen in its transition. The provider returns
// an empty builder, the handler logs a warning and stacking begins anyway.
TEST_F(NigiriKitchen, ACutSceneThatFailsToLoadStillLeadsToStacking) {
    kappaLoads = false;
    Open({.skipCutPhase = true});
    // The loader reports the failure; the kitchen goes on without the cut-scene.
    ASSERT_TRUE(StepUntil([this] { return handler->CurrentState() == State::NetaStacking; }));
    EXPECT_TRUE(world.log().Contains(rt::LogLevel::Warning, "the cut-scene did not load"));
}

// Each row removes one thing the start needs. The handler must log the matching error, put nothing
// on the board and accept only the back button.
TEST_F(NigiriKitchen, AMissingConfigurationOrFishLeavesOnlyTheWayBack) {
    struct Case {
        const char* what;
        bool withConfig, withCaughtFish;
        const char* error;
    };
    const Case cases[] = {
        {"no configuration for the fish", false, true, "no configuration for fish Salmon"},
        {"no caught fish template", true, false, "no caught fish template"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row gets a fresh fixture state. Resetting the handler makes Open wait for the new
        // one, and clearing the manager's map lets the new kitchen's list fill it, since a filled
        // map is left alone.
        SetUp();
        handler = nullptr;
        NigiriManager::Instance()->NigiriNetaConfigs.clear();
        Open({.withConfig = c.withConfig, .withCaughtFish = c.withCaughtFish});
        // The log is not cleared between rows, but the two messages differ, so the first row's
        // error cannot satisfy the second.
        EXPECT_TRUE(world.log().Contains(rt::LogLevel::Error, c.error));
        EXPECT_EQ(fishParent->childCount(), 0) << "no other fish stands in";
        EXPECT_TRUE(handler->IsStartFailed());
        handler->OnCompletionButtonClicked();
        world.Step(60);
        EXPECT_EQ(handler->CurrentState(), State::Initial) << "done is ignored";
        handler->OnBackButtonClicked();
        EXPECT_EQ(handler->CurrentState(), State::Closing) << "back leaves";
    }
}

TEST_F(NigiriKitchen, DoneIsIgnoredWhileTheKitchenIsNotTheCurrentScene) {
    Open({.skipCutPhase = true, .recorded = false});
    // Not the state machine's current scene: the push of the cut-scene is refused, and after a
    // while the kitchen stops waiting for it.
    world.Step(static_cast<int>(NigiriUIHandler::kKappaSceneTimeout * 60) - 30);
    EXPECT_EQ(handler->CurrentState(), State::TransitingToNetaStacking);
    ASSERT_TRUE(world.RunUntil([this] { return handler->CurrentState() == State::NetaStacking; }, 60));
    // With a slice landed and stacking begun, the scene not being current is what is left to hold
    // the press back.
    LandSlice();
    world.Step(2);
    handler->OnCompletionButtonClicked();
    EXPECT_FALSE(handler->IsCompleted());
    EXPECT_EQ(SushiContainer::Instance()->SushiCount(), 0u);
}

}  // namespace
}  // namespace sushi
