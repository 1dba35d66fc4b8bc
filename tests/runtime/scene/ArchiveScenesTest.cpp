#include <gtest/gtest.h>

#include "runtime/content/Archive.h"
#include "runtime/scene/SceneManager.h"
#include "runtime/scenefile/ArchiveScenes.h"
#include "tests/runtime/content/ContentTestSupport.h"
#include "tests/support/World.h"

namespace {
std::shared_ptr<rt::Archive> CounterArchive(const char* rootName) {
    std::string scene = std::string(R"({"name": "Counter", "children": [{"name": ")") + rootName + R"("}]})";
    return rt::Archive::OpenMemory(MakeZip({{"Counter.json", scene}}), "counter_scene");
}
}  // namespace

TEST(ArchiveScenes, LoadByNameFromAnOpenArchiveAndNotAfterItIsRemoved) {
    rt::testing::World world;
    std::vector<std::string> loaded;
    world.engine().Scenes().sceneLoaded.Add([&](rt::Scene& s, rt::LoadSceneMode m) {
        loaded.push_back(s.name() + ":" + rt::ToString(m));
    });
    rt::ArchiveScenes::Add(CounterArchive("Lane"));
    rt::SceneManager::LoadSceneAsync(std::string("Counter"), rt::LoadSceneMode::Additive);
    world.Step();
    ASSERT_EQ(loaded, (std::vector<std::string>{"Counter:Additive"}));
    rt::Scene* s = rt::SceneManager::GetSceneByName("Counter");
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->isArchiveScene());
    EXPECT_LT(s->buildIndex(), 0);
    EXPECT_NE(rt::FindGameObject("Lane"), nullptr);

    rt::ArchiveScenes::Remove("counter_scene");
    auto op = rt::SceneManager::LoadSceneAsync(std::string("Counter"), rt::LoadSceneMode::Single);
    world.Step();
    EXPECT_TRUE(op->failed());
    EXPECT_NE(rt::FindGameObject("Lane"), nullptr) << "what was built from it stays";
}

TEST(ArchiveScenes, TheNewestArchiveOfANameWins) {
    rt::testing::World world;
    rt::ArchiveScenes::Add(CounterArchive("Old"));
    rt::ArchiveScenes::Add(CounterArchive("New"));
    rt::SceneManager::LoadSceneAsync(std::string("Counter"), rt::LoadSceneMode::Single);
    world.Step();
    EXPECT_NE(rt::FindGameObject("New"), nullptr);
    EXPECT_EQ(rt::FindGameObject("Old"), nullptr);
}
