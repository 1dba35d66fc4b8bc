/*
 * Checks how scenes held in archives are found, built and freed. The tests zip a small scene in
 * memory, add the archive, ask for the scene by name and step the world, which is when the load
 * completes. Removing an archive stops later loads from it but leaves built objects alone, and its
 * assets are freed by a separate call once no living object uses them.
 */
#include <gtest/gtest.h>

#include "runtime/content/Archive.h"
#include "runtime/scene/SceneManager.h"
#include "runtime/scenefile/ArchiveScenes.h"
#include "runtime/scenefile/UnusedAssets.h"
#include "tests/runtime/scene/TestTypes.h"
#include "tests/runtime/content/ContentTestSupport.h"
#include "tests/support/World.h"

namespace {
// The entry's file name, without its extension, is the name a scene is asked for by. The archive's
// own name, "counter_scene", is what Remove takes. The root object's name is the only thing that
// differs between two of these archives.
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
    // A negative build index goes with a scene that came from an archive.
    EXPECT_LT(s->buildIndex(), 0);
    EXPECT_NE(rt::FindGameObject("Lane"), nullptr);

    rt::ArchiveScenes::Remove("counter_scene");
    // Single would replace the loaded scene if it succeeded. As the load fails, the Lane object
    // has to survive it.
    auto op = rt::SceneManager::LoadSceneAsync(std::string("Counter"), rt::LoadSceneMode::Single);
    world.Step();
    EXPECT_TRUE(op->failed());
    EXPECT_NE(rt::FindGameObject("Lane"), nullptr) << "what was built from it stays";
}

TEST(ArchiveScenes, TheNewestArchiveOfANameWins) {
    rt::testing::World world;
    rt::ArchiveScenes::Add(CounterArchive("Old"));
    // Both archives share their name and their scene's name, so only the root object tells which
    // one was used.
    rt::ArchiveScenes::Add(CounterArchive("New"));
    rt::SceneManager::LoadSceneAsync(std::string("Counter"), rt::LoadSceneMode::Single);
    world.Step();
    EXPECT_NE(rt::FindGameObject("New"), nullptr);
    EXPECT_EQ(rt::FindGameObject("Old"), nullptr);
}

TEST(ArchiveScenes, AClosedArchivesAssetsGoOnceNothingAliveUsesThem) {
    rt::testing::World world;
    scenetest::EnsureFakeMeshLoader();
    // Lane uses the plate mesh directly and the cup mesh only through its prefab, so both a direct
    // and an indirect use are covered.
    const char* scene = R"({"name": "Counter", "children": [{"name": "Lane", "components": [
        {"type": "AllKinds", "fields": {"mesh": "meshes/plate.fake", "prefab": {"asset": "templates/cup"}}}]}]})";
    const char* cup = R"({"name": "Cup", "components": [{"type": "AllKinds", "fields": {"mesh": "meshes/cup.fake"}}]})";
    rt::ArchiveScenes::Add(rt::Archive::OpenMemory(
        MakeZip({{"Counter.json", scene}, {"templates/cup.json", cup}, {"meshes/plate.fake", "p"},
                 {"meshes/cup.fake", "c"}}),
        "counter_scene"));
    rt::SceneManager::LoadSceneAsync(std::string("Counter"), rt::LoadSceneMode::Additive);
    world.Step();
    rt::GameObject* lane = rt::FindGameObject("Lane");
    ASSERT_NE(lane, nullptr);
    auto* kinds = lane->GetComponent<scenetest::AllKinds>();
    // These references do not keep the assets alive: they are still held when the assets are freed
    // below, and then test false.
    rt::Ref<scenetest::FakeMesh> plate = kinds->mesh;
    rt::Ref<rt::GameObject> cupRoot = kinds->prefab;
    ASSERT_TRUE(plate && cupRoot);
    rt::Ref<scenetest::FakeMesh> cupMesh = cupRoot->GetComponent<scenetest::AllKinds>()->mesh;
    ASSERT_TRUE(cupMesh);

    EXPECT_EQ(rt::UnloadUnusedAssets(), 0u) << "an open archive keeps its assets";
    rt::ArchiveScenes::Remove("counter_scene");
    EXPECT_EQ(rt::UnloadUnusedAssets(), 0u) << "the scene built from it still uses them";
    EXPECT_TRUE(plate && cupMesh);

    // The template's own reference to its mesh does not keep the archive's assets.
    rt::Destroy(lane);
    // Destroy is followed by a step so that Lane is really gone before the unused assets are
    // looked for.
    world.Step();
    // The count is 1 although two meshes and a template go, so it is not a count of single assets.
    EXPECT_EQ(rt::UnloadUnusedAssets(), 1u);
    EXPECT_FALSE(plate);
    EXPECT_FALSE(cupRoot);
    EXPECT_FALSE(cupMesh);
    EXPECT_EQ(rt::UnloadUnusedAssets(), 0u) << "nothing left to free";
}

// A scene asked by name has its archive read ahead on the frame it is asked, not the one that
// builds it; another archive is left alone, and the build takes what was read.
TEST(ArchiveScenes, ASceneAskedByNameHasItsArchiveReadAheadAndBuiltFromIt) {
    rt::testing::World world;
    auto counter = CounterArchive("Lane");
    auto other = rt::Archive::OpenMemory(MakeZip({{"Shop.json", R"({"name": "Shop", "children": []})"}}), "shop");
    rt::ArchiveScenes::Add(counter);
    rt::ArchiveScenes::Add(other);
    rt::SceneManager::LoadSceneAsync(std::string("Counter"), rt::LoadSceneMode::Additive);
    // This is checked before any step, so the read must have happened inside the LoadSceneAsync
    // call.
    EXPECT_EQ(counter->PrefetchedCount(), 1u);
    EXPECT_EQ(other->PrefetchedCount(), 0u);
    world.Step();
    EXPECT_NE(rt::FindGameObject("Lane"), nullptr);
    EXPECT_EQ(counter->PrefetchedCount(), 0u) << "the scene file was handed over to the build";
}
