#pragma once
// The aquarium scene as the game ships it, loaded from the baked aquarium archive the way the
// scene-flow harness loads archive scenes; every other archive scene is an empty stand-in.
#include <string>

#include "game/menus/AquariumFishProvider.h"
#include "game/menus/AquariumUIHandler.h"
#include "runtime/content/Archive.h"
#include "runtime/input/Input.h"
#include "runtime/content/ContentPaths.h"
#include "runtime/scenefile/ArchiveScenes.h"
#include "runtime/scenefile/SceneFile.h"
#include "tests/game/flow/SceneFlowHarness.h"

namespace sushi::testing {

class AquariumWorld {
public:
    static constexpr const char* kArchive = "aquarium_scene";

    explicit AquariumWorld(uint64_t seed = 12345) : world(seed), flow(world) {
        auto archive = rt::Archive::OpenFile(rt::ContentPaths::BakedContentDir() / rt::ContentPaths::kPlatformFolder / kArchive, kArchive);
        if (archive) rt::ArchiveScenes::Add(archive);
        world.engine().Scenes().SetProvider([](const std::string& name) -> rt::SceneBuilder {
            if (AppConst::GetSceneTypeFromAssetBundleSceneName(name) == ST::Invalid) return {};
            if (auto* source = dynamic_cast<rt::ArchiveAssetSource*>(rt::ArchiveScenes::SourceOf(kArchive)))
                if (auto entry = source->archive()->SceneEntry(name))
                    if (auto bytes = source->archive()->Read(*entry))
                        return rt::FromSceneFile(std::move(*bytes), std::string(kArchive) + "/" + *entry, *source);
            return [name](rt::Scene& s) {
                rt::GameObject::Create(name, &s);
                return true;
            };
        });
    }

    // Splash → start → counter → aquarium, as the player goes.
    bool OpenAquarium() {
        flow.Request(API::GoToNextScene);
        flow.Settle();
        flow.Request(API::GoToNextScene);
        if (!world.RunUntil([] { return StateManager::Instance()->GetCurrentScene() == ST::CounterScene; }, 600)) return false;
        flow.Request(API::GoToNextScene, Kitchen(KT::Nigiri));
        return world.RunUntil([] { return StateManager::Instance()->GetCurrentScene() == ST::NigiriAquariumScene && Handler(); },
                              600);
    }

    static AquariumUIHandler* Handler() {
        auto all = rt::Object::FindAllOfType<AquariumUIHandler>();
        return all.empty() ? nullptr : all.front();
    }
    static AquariumFishProvider* Provider() {
        auto all = rt::Object::FindAllOfType<AquariumFishProvider>();
        return all.empty() ? nullptr : all.front();
    }

    // A finger down and up at one point, held for a couple of frames.
    void Tap(rt::Vec2 p) {
        rt::Input::FeedPointerDown(0, p);
        world.Step(2);
        rt::Input::FeedPointerUp(0, p);
        world.Step(1);
    }

    rt::testing::World world;
    SceneFlow flow;
};

}  // namespace sushi::testing
