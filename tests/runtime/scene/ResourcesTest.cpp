/*
 * Runs resource lookup against a real folder on disk: immediate and asynchronous loads, path
 * resolution, and scenes registered by name. The Folder fixture writes a small tree of files and
 * makes it the current resource folder, after which the tests ask for assets by path. Asynchronous
 * results are read after the world has stepped frames.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "runtime/core/Engine.h"
#include "runtime/scene/SceneManager.h"
#include "runtime/scenefile/Resources.h"
#include "runtime/scenefile/TextAsset.h"
#include "tests/runtime/scene/TestTypes.h"
#include "tests/support/World.h"

using namespace scenetest;
using rt::Resources;
using rt::TextAsset;

namespace {

// The parent directories must exist first because an ofstream does not create them. The temporary
// stream closes at the end of its statement, so the file is complete on return.
void Write(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// A resource folder in the test's data directory.
struct Folder {
    // The world comes first because the folder lies in its data directory. The folder is set last,
    // once the files are in place.
    explicit Folder(rt::testing::World& world) : root(world.dataDir() / "resources") {
        EnsureFakeMeshLoader();
        Write(root / "Texts/LocalizedData.json", R"([{"key": "hello", "English": "Hello"}])");
        Write(root / "SpriteAtlases/Start.hd.json", R"({"sprites": ["logo_e"]})");
        Write(root / "meshes/plate.fake", "plate");
        Write(root / "templates/plate.json", R"({"name": "Plate"})");
        Write(root / "scenes/Splash.json", R"({"name": "Splash", "children": [{"name": "Logo", "components": [
            {"type": "AllKinds", "fields": {"mesh": "meshes/plate.fake", "prefab": {"asset": "templates/plate"}}}]}]})");
        Resources::SetFolder(root);
    }
    std::filesystem::path root;
};

}  // namespace

TEST(Resources, AsyncLoadCompletesOnALaterFrame) {
    rt::testing::World world;
    Folder folder(world);
    auto req = Resources::LoadAsync<TextAsset>("Texts/LocalizedData");
    int calls = 0;
    // Attached before any frame runs, so the count shows that the callback fires once and already
    // sees the asset.
    req->OnCompleted([&](rt::ResourceRequest& r) {
        ++calls;
        EXPECT_NE(r.As<TextAsset>(), nullptr);
    });
    EXPECT_FALSE(req->isDone());
    EXPECT_EQ(req->asset(), nullptr);

    world.Step(1);
    ASSERT_TRUE(req->isDone());
    EXPECT_EQ(calls, 1);
    ASSERT_NE(req->As<TextAsset>(), nullptr);
    EXPECT_EQ(req->As<TextAsset>()->text(), R"([{"key": "hello", "English": "Hello"}])");
    EXPECT_EQ(Resources::Load<TextAsset>("Texts/LocalizedData"), req->As<TextAsset>()) << "loaded once, kept";
}

// A miss still finishes the request, with a null asset and no error line, so being done does not
// mean there is something to use.
TEST(Resources, AMissingResourceCompletesEmptyWithoutAnError) {
    rt::testing::World world;
    Folder folder(world);
    auto req = Resources::LoadAsync<TextAsset>("SpriteAtlases/Start.ld");
    world.Step(1);
    EXPECT_TRUE(req->isDone());
    EXPECT_EQ(req->asset(), nullptr);
    EXPECT_EQ(world.log().Count(rt::LogLevel::Error), 0);
}

// Start.hd must find Start.hd.json, so the .hd may not be taken for the file's extension. The path
// through ../resources leads back to a file that exists, which shows that it is refused for its
// form and not because nothing is there.
TEST(Resources, PathsResolveWithOrWithoutTheirExtension) {
    struct Case {
        const char* what;
        const char* path;
        bool found;
    };
    const Case cases[] = {
        {"a name with a variant suffix", "SpriteAtlases/Start.hd", true},
        {"the full file name", "SpriteAtlases/Start.hd.json", true},
        {"another variant", "SpriteAtlases/Start.sd", false},
        {"a path leaving the folder", "../resources/Texts/LocalizedData", false},
        {"an absolute path", "/etc/passwd", false},
        {"an empty segment", "Texts//LocalizedData", false},
    };
    rt::testing::World world;
    Folder folder(world);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Resources::Load<TextAsset>(c.path) != nullptr, c.found);
    }
    auto* mesh = Resources::Load<FakeMesh>("meshes/plate");
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->bytes, "plate");
}

TEST(Resources, BuiltInScenesAreSceneFilesOfTheFolder) {
    rt::testing::World world;
    Folder folder(world);
    // The order gives the build index: Splash is 0, which Boot makes the active scene, and Missing
    // is 1, a name without a file.
    Resources::RegisterBuiltInScenes({"Splash", "Missing"});
    world.Boot();
    rt::Scene* splash = rt::SceneManager::GetActiveScene();
    ASSERT_EQ(splash->name(), "Splash");
    ASSERT_EQ(splash->rootCount(), 1);
    auto* k = splash->roots()[0]->GetComponent<AllKinds>();
    ASSERT_NE(k->mesh.get(), nullptr);
    EXPECT_EQ(k->mesh->bytes, "plate");
    ASSERT_NE(k->prefab.get(), nullptr);
    EXPECT_EQ(k->prefab->name(), "Plate");

    auto op = rt::SceneManager::LoadSceneAsync(1, rt::LoadSceneMode::Additive);
    world.Step(2);
    EXPECT_TRUE(op->failed());
    EXPECT_TRUE(world.log().Contains(rt::LogLevel::Error, "scenes/Missing.json not found"));
    EXPECT_EQ(rt::SceneManager::sceneCount(), 1);
}
