// The nigiri kitchen as the game ships it: its scene file from the baked archive, built through
// the scene loader, with the caught salmon.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "game/flow/StateManager.h"
#include "game/kitchen/nigiri/NigiriManager.h"
#include "game/kitchen/nigiri/NigiriNetaConfig.h"
#include "game/kitchen/nigiri/NigiriUIHandler.h"
#include "runtime/content/Archive.h"
#include "runtime/content/ContentPaths.h"
#include "runtime/core/Engine.h"
#include "runtime/core/GameObject.h"
#include "runtime/scene/SceneManager.h"
#include "runtime/scenefile/ArchiveScenes.h"
#include "runtime/scenefile/SceneFile.h"
#include "tests/support/World.h"

namespace sushi {
namespace {

TEST(NigiriScene, TheShippedKitchenDropsTheCaughtFishAndWaitsForTheCut) {
    rt::testing::World world;
    StateManager::Instance();
    // The nigiri archive comes in screen variants; the middle one will do.
    for (auto [file, name] : {std::pair{"kitchen_common", "kitchen_common"}, std::pair{"nigiri_scene.sd", "nigiri_scene"}}) {
        auto archive = rt::Archive::OpenFile(rt::ContentPaths::BakedContentDir() / rt::ContentPaths::kPlatformFolder / file, name);
        ASSERT_TRUE(archive) << name;
        rt::ArchiveScenes::Add(archive);
    }
    world.engine().Scenes().SetProvider([](const std::string& name) -> rt::SceneBuilder {
        auto* source = dynamic_cast<rt::ArchiveAssetSource*>(rt::ArchiveScenes::SourceOf("nigiri_scene"));
        if (!source || name != "Nigiri") return {};
        auto entry = source->archive()->SceneEntry(name);
        if (!entry) return {};
        auto bytes = source->archive()->Read(*entry);
        if (!bytes) return {};
        return rt::FromSceneFile(std::move(*bytes), "nigiri_scene/" + *entry, *source);
    });
    NigiriManager::Instance()->SelectedNetaType = SushiConfig::NigiriNetaType::Salmon;
    rt::SceneManager::LoadSceneAsync("Nigiri", rt::LoadSceneMode::Initial);
    NigiriUIHandler* handler = nullptr;
    ASSERT_TRUE(world.RunUntil([&] {
        auto all = rt::Object::FindAllOfType<NigiriUIHandler>();
        handler = all.empty() ? nullptr : all.front();
        return handler != nullptr;
    }, 30)) << (world.log().Lines().empty() ? "" : world.log().Lines().back().text);
    world.Step(2);
    EXPECT_EQ(NigiriManager::Instance()->NigiriNetaConfigs.size(), 36u);
    ASSERT_NE(handler->NetaConfig(), nullptr);
    EXPECT_TRUE(world.RunUntil([&] { return handler->CurrentState() == NigiriUIHandler::State::NetaCutting; }, 300))
        << "the salmon lands on the board and becomes cuttable";
    EXPECT_EQ(world.log().Count(rt::LogLevel::Error), 0);
}

}  // namespace
}  // namespace sushi
