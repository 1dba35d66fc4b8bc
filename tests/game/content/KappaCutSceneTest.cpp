// The kappa cut-scene as the baker ships it, pushed on the nigiri kitchen as the kitchen does it.
#include <gtest/gtest.h>

#include <functional>

#include "game/flow/TransitionEventHander.h"
#include "game/kitchen/nigiri/NigiriManager.h"
#include "game/kitchen/nigiri/NigiriNetaConfig.h"
#include "runtime/anim/Timeline.h"
#include "runtime/content/Archive.h"
#include "runtime/content/ContentPaths.h"
#include "runtime/core/Time.h"
#include "runtime/input/Input.h"
#include "runtime/particles/ParticleSystem.h"
#include "runtime/particles/ParticleSystemRenderer.h"
#include "runtime/render/Material.h"
#include "runtime/scenefile/ArchiveScenes.h"
#include "tests/game/flow/SceneFlowHarness.h"

namespace sushi {
namespace {

using namespace sushi::testing;

// A scene that is still loading counts as absent, so waiting for a non-null result also waits for
// the load to finish. The same test serves to see the scene gone after the pop.
rt::Scene* KappaScene() {
    rt::Scene* s = rt::SceneManager::GetSceneByName("Transition_kappa");
    return s && s->isLoaded() ? s : nullptr;
}

TEST(KappaCutScene, FliesTheChosenFishsSlicesAndPopsItselfAtItsEndOrOnALateTap) {
    struct Case {
        const char* what;
        int framesBeforeTap;  // 0: no tap
        int framesUntilPopped;
    };
    // At 60 frames a second the first row allows 200 frames, about 3.3 s. The tap in the second
    // row comes after 100 frames, about 1.7 s, and so falls past the 1.5 s mark.
    const Case cases[] = {
        {"the timeline's end pops it", 0, 3 * 60 + 20},
        {"a tap after its first 1.5 s pops it", 100, 110},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rt::testing::World world;
        SceneFlow flow(world, true);
        flow.WalkToNigiriKitchen();
        ASSERT_EQ(StateManager::Instance()->GetCurrentScene(), ST::NigiriKitchenScene);

        // The fish of this visit: the tuna, with its configuration as the kitchen holds it.
        auto archive = rt::Archive::OpenFile(
            rt::ContentPaths::BakedContentDir() / rt::ContentPaths::kPlatformFolder / "nigiri_scene.sd", "preview");
        ASSERT_TRUE(archive);
        rt::ArchiveAssetSource nigiri(archive);
        auto* configObject = nigiri.Load<rt::GameObject>("templates/nigiri_config_tuna");
        ASSERT_TRUE(configObject);
        auto* manager = NigiriManager::Instance();
        // The choice and its configuration have to be in place before the push, because the
        // cut-scene takes its slices' mesh and material from the selected fish.
        manager->SelectedNetaType = SushiConfig::NigiriNetaType::Tuna;
        manager->NigiriNetaConfigs[SushiConfig::NigiriNetaType::Tuna] = configObject->GetComponent<NigiriNetaConfig>();
        rt::Mesh* tunaSlice = manager->GetMeshOfSelectedFishNeta();
        rt::Material* tunaLook = manager->GetMaterialOfSelectedFishNeta();
        ASSERT_TRUE(tunaSlice && tunaLook);

        flow.Request(API::PushScene, Push(ST::NigiriKappaCutScene));
        ASSERT_TRUE(world.RunUntil([] { return KappaScene() != nullptr; }, 600));
        world.Step(2);
        ASSERT_EQ(StateManager::Instance()->GetCurrentScene(), ST::NigiriKappaCutScene);
        const double pushedAt = rt::Time::time();

        // Every slice in the scene, flying or on the kappa's tray, is the tuna's.
        int meshSystems = 0;
        // Inactive children are searched too, so a system that has not been switched on yet must
        // already have the right look.
        for (rt::GameObject* root : KappaScene()->roots())
            for (auto* r : root->GetComponentsInChildren<rt::ParticleSystemRenderer>(true)) {
                if (r->renderMode != rt::ParticleSystemRenderMode::Mesh) continue;
                ++meshSystems;
                EXPECT_EQ(r->mesh(), tunaSlice);
                EXPECT_EQ(r->sharedMaterial(), tunaLook);
            }
        // Without this floor the loop above would pass when it found no mesh system at all.
        EXPECT_GE(meshSystems, 2) << "slices fly and lie on the tray";
        auto handlers = rt::Object::FindAllOfType<TransitionEventHander>();
        ASSERT_EQ(handlers.size(), 1u);
        ASSERT_TRUE(handlers.front()->director.get() && handlers.front()->director->playing());

        if (c.framesBeforeTap > 0) {
            world.Step(c.framesBeforeTap);
            // Proves that the scene is still up just before the tap, so the pop that follows
            // cannot be the timeline's own.
            ASSERT_EQ(StateManager::Instance()->GetCurrentScene(), ST::NigiriKappaCutScene);
            rt::Input::FeedMouseButton(0, true, {640, 360});
            // The button stays down for one whole frame, so the press is seen before the release
            // arrives.
            world.Step();
            rt::Input::FeedMouseButton(0, false, {640, 360});
        }
        ASSERT_TRUE(world.RunUntil(
            [] { return StateManager::Instance()->GetCurrentScene() == ST::NigiriKitchenScene && !KappaScene(); },
            c.framesUntilPopped + 120));
        const double shown = rt::Time::time() - pushedAt;
        // The wait above is generous, with 120 spare frames, while this limit is the strict one:
        // 200 / 60 + 0.5 is about 3.8 s without a tap, and 110 / 60 + 0.5 about 2.3 s with one.
        EXPECT_LT(shown, c.framesUntilPopped / 60.0 + 0.5) << "the cut-scene overstayed";
        if (c.framesBeforeTap == 0) {
            EXPECT_GT(shown, 2.5) << "the cut-scene ended early";
        }
        // The entry points to a configuration loaded through this round's archive source, so it
        // must not stay behind for the next case.
        manager->NigiriNetaConfigs.clear();
    }
}

}  // namespace
}  // namespace sushi
