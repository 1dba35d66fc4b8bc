#include <gtest/gtest.h>

#include "game/content/AssetBundleManager.h"
#include "tests/game/content/ContentFixture.h"

using namespace sushi;
using namespace sushi::testing;
using Fault = rt::testing::TestHttpServer::Fault;

namespace {

// A manager over loopback content: two scenes that share a sounds archive, and a texture
// archive in two variants.
struct Session {
    ServerContent content;
    rt::testing::TestHttpServer server{content.root};
    rt::testing::World world;

    Session() {
        content.Put("shared_audios", {{"clips/a.txt", "a"}});
        content.Put("tex.hd", {{"t.txt", "hd"}});
        content.Put("tex.sd", {{"t.txt", "sd"}});
        content.Put("a_scene", {{"A.json", SceneJson("A", "ARoot")}}, {"shared_audios", "tex.hd"});
        content.Put("b_scene", {{"B.json", SceneJson("B", "BRoot")}}, {"shared_audios"});
        content.Publish();
        AssetBundleManager::ActiveVariants() = {"sd"};
    }

    std::shared_ptr<AssetBundleLoadManifestOperation> Init(bool cached = true, const std::string& base = {}) {
        AssetBundleManager::SetSourceAssetBundleURL(base.empty() ? server.Url("quillamber/assets/v6/") : base);
        AssetBundleUtils::SetCurrentCache(AssetBundleUtils::GetCacheByPath("main"));
        CachedAssetBundle d;
        if (cached) d = {"main_manifest", rt::Hash128::FromWords(1, 2, 3, 4)};
        return AssetBundleManager::Initialize(d, 0);
    }
    template <typename Op>
    bool Wait(const std::shared_ptr<Op>& op) {
        for (int i = 0; i < 3000 && !op->IsDone(); ++i) {
            world.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return op->IsDone();
    }
    std::shared_ptr<AssetBundleLoadAssetOperation> Open(const std::string& archive) {
        return AssetBundleManager::LoadAssetAsync(archive, std::nullopt, ".txt");
    }
    size_t Asked(const std::string& archive) const {
        size_t n = 0;
        for (const auto& r : server.Requests()) n += r.path == "/quillamber/assets/v6/Linux/" + archive;
        return n;
    }
};

}  // namespace

TEST(AssetBundleManager, EveryHoldOfAnArchiveHoldsItsDependenciesUntilItsOwnRelease) {
    Session s;
    ASSERT_TRUE(s.Wait(s.Init()));
    ASSERT_NE(AssetBundleManager::manifest(), nullptr);
    // Both scenes ask for the shared sounds while they are still downloading.
    auto a = s.Open("a_scene");
    auto b = s.Open("b_scene");
    EXPECT_EQ(AssetBundleManager::ReferenceCount("shared_audios"), 2);
    ASSERT_TRUE(s.Wait(a));
    ASSERT_TRUE(s.Wait(b));
    EXPECT_FALSE(a->isError()) << a->error();
    EXPECT_EQ(AssetBundleManager::ReferenceCount("shared_audios"), 2);
    EXPECT_EQ(s.Asked("shared_audios"), 1u);
    // The hd dependency resolves to the active sd variant.
    EXPECT_EQ(AssetBundleManager::Dependencies().at("a_scene"), (std::vector<std::string>{"shared_audios", "tex.sd"}));
    EXPECT_EQ(AssetBundleManager::ReferenceCount("tex.sd"), 1);
    EXPECT_EQ(s.Asked("tex.hd"), 0u);

    // A second load of an open archive needs no request and holds its dependencies again.
    auto again = s.Open("a_scene");
    ASSERT_TRUE(s.Wait(again));
    EXPECT_EQ(AssetBundleManager::ReferenceCount("a_scene"), 2);
    EXPECT_EQ(AssetBundleManager::ReferenceCount("shared_audios"), 3);
    EXPECT_EQ(s.Asked("a_scene"), 1u);

    // The sounds suffix keeps the sounds; the record stays while the archive is open.
    AssetBundleManager::UnloadAssetBundle("a_scene", "_audios");
    EXPECT_EQ(AssetBundleManager::ReferenceCount("a_scene"), 1);
    EXPECT_EQ(AssetBundleManager::ReferenceCount("shared_audios"), 3);
    EXPECT_EQ(AssetBundleManager::ReferenceCount("tex.sd"), 1);
    AssetBundleManager::UnloadAssetBundle("a_scene", "");  // the empty suffix skips everything
    EXPECT_EQ(AssetBundleManager::ReferenceCount("a_scene"), 1);
    AssetBundleManager::UnloadAssetBundle("a_scene", "_none");
    EXPECT_EQ(AssetBundleManager::ReferenceCount("a_scene"), 0);
    EXPECT_EQ(AssetBundleManager::ReferenceCount("tex.sd"), 0);
    EXPECT_EQ(AssetBundleManager::ReferenceCount("shared_audios"), 2);
    EXPECT_FALSE(AssetBundleManager::Dependencies().contains("a_scene"));
    AssetBundleManager::UnloadAssetBundle("b_scene", "_none");
    EXPECT_EQ(AssetBundleManager::ReferenceCount("shared_audios"), 1);
    EXPECT_TRUE(s.world.log().Contains("b_scene has been unloaded successfully"));
}

TEST(AssetBundleManager, VariantsResolveToTheBestActiveOneOrTheFirstWithAWarning) {
    rt::testing::World world;
    auto entry = [](const char* name) { return rt::ManifestEntry{name, rt::Hash128::FromWords(1, 1, 1, 1), 1, std::string(64, 'a'), {}}; };
    AssetBundleManager::SetManifest(rt::Manifest({entry("x.hd"), entry("x.sd"), entry("plain")}));
    struct Case {
        std::vector<std::string> active;
        const char* name;
        const char* expected;
        bool warns;
    };
    const Case cases[] = {
        {{"sd"}, "x.hd", "x.sd", false},
        {{"hd", "sd"}, "x.sd", "x.hd", false},
        {{"ld"}, "x.sd", "x.hd", true},  // no listed variant: the manifest's first
        {{"sd"}, "plain", "plain", false},
        {{"sd"}, "unknown.hd", "unknown.hd", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        world.log().Clear();
        AssetBundleManager::ActiveVariants() = c.active;
        EXPECT_EQ(AssetBundleManager::RemapVariantName(c.name), c.expected);
        EXPECT_EQ(world.log().Contains("Ambigious asset bundle variant chosen"), c.warns);
    }
}

TEST(AssetBundleManager, AFailedDependencyFailsTheArchiveThatNeedsIt) {
    Session s;
    s.server.SetFault("/quillamber/assets/v6/Linux/shared_audios", Fault::NotFound);
    ASSERT_TRUE(s.Wait(s.Init()));
    auto b = s.Open("b_scene");
    ASSERT_TRUE(s.Wait(b));
    EXPECT_EQ(b->error(), "Http error while downloading shared_audios.");
    std::string error;
    bool canceled = true;
    EXPECT_NE(AssetBundleManager::GetLoadedAssetBundle("b_scene", error, canceled), nullptr);
    EXPECT_EQ(error, "Http error while downloading shared_audios.");
    EXPECT_FALSE(canceled);
    EXPECT_EQ(AssetBundleManager::OperationsInProgress(), 0u);
}

// Every operation ends: none may leave its caller waiting for ever.
TEST(AssetBundleManager, EveryOperationFinishes) {
    {
        SCOPED_TRACE("an uninitialised manager");
        rt::testing::World world;
        auto op = AssetBundleManager::LoadLevelAsync("a_scene", "A", false);
        EXPECT_TRUE(op->IsDone());
        EXPECT_EQ(op->error(), "Please initialize AssetBundleManifest by calling AssetBundleManager.Initialize()");
    }
    {
        SCOPED_TRACE("a manifest that cannot be downloaded");
        Session s;
        s.server.SetFault("/quillamber/assets/v6/Linux/Linux", Fault::NotFound);
        auto op = s.Init();
        ASSERT_TRUE(s.Wait(op));
        EXPECT_TRUE(op->isError());
        EXPECT_EQ(AssetBundleManager::manifest(), nullptr);
        EXPECT_EQ(AssetBundleManager::OperationsInProgress(), 0u);
    }
    {
        SCOPED_TRACE("a cancelled download");
        Session s;
        s.server.SetStallSeconds(20);
        s.server.SetFault("/quillamber/assets/v6/Linux/b_scene", Fault::Stall);
        ASSERT_TRUE(s.Wait(s.Init()));
        auto op = AssetBundleManager::LoadLevelAsync("b_scene", "B", true);
        s.world.Step(3);
        EXPECT_FALSE(op->IsDone());
        s.world.log().Clear();
        AssetBundleManager::CancelLoading();
        ASSERT_TRUE(s.Wait(op));
        EXPECT_TRUE(op->isCanceled());
        EXPECT_EQ(s.world.log().Count(rt::LogLevel::Error), 0);
        // While cancelled nothing new starts, and that ends at once too.
        auto later = s.Open("a_scene");
        EXPECT_TRUE(s.Wait(later));
        EXPECT_TRUE(later->isCanceled());
    }
    {
        SCOPED_TRACE("a scene the archive does not hold");
        Session s;
        ASSERT_TRUE(s.Wait(s.Init()));
        auto op = AssetBundleManager::LoadLevelAsync("b_scene", "NoSuchScene", true);
        ASSERT_TRUE(s.Wait(op));
        EXPECT_TRUE(std::static_pointer_cast<AssetBundleLoadLevelOperation>(op)->sceneFailed());
    }
}

TEST(AssetBundleManager, AnUnsafeNameIsRefusedAndAnAddressIsBasePlatformAndName) {
    Session s;
    ASSERT_TRUE(s.Wait(s.Init()));
    const size_t before = s.server.RequestCount();
    auto op = AssetBundleManager::LoadLevelAsync("../../etc/passwd", "X", false);
    ASSERT_TRUE(s.Wait(op));
    EXPECT_TRUE(op->isError());
    EXPECT_EQ(s.server.RequestCount(), before);

    // The archive address is the base URL, the platform folder, and the name.
    AssetBundleManager::SetSourceAssetBundleURL(s.server.Url("cdn/"));
    EXPECT_EQ(AssetBundleManager::BaseDownloadingURL(), s.server.Url("cdn/Linux/"));
    auto b = s.Open("b_scene");
    ASSERT_TRUE(s.Wait(b));
    bool asked = false;
    for (const auto& r : s.server.Requests()) asked = asked || r.path == "/cdn/Linux/b_scene";
    EXPECT_TRUE(asked);

}

TEST(AssetBundleManager, CredentialsInTheContentAddressNeverReachTheLog) {
    Session s;
    s.server.Down();
    const std::string secret = "http://player:hunter2@127.0.0.1:" + std::to_string(s.server.port()) + "/";
    auto m = s.Init(false, secret);
    ASSERT_TRUE(s.Wait(m));
    EXPECT_TRUE(m->isError());
    EXPECT_TRUE(s.world.log().Contains("Failed downloading bundle Linux"));
    for (const auto& line : s.world.log().Lines()) EXPECT_EQ(line.text.find("hunter2"), std::string::npos) << line.text;
}

TEST(AssetBundleManager, ADownloadThatDoesNotMatchTheManifestNeverEntersTheCache) {
    Session s;
    s.server.SetFault("/quillamber/assets/v6/Linux/b_scene", Fault::WrongBytes);
    ASSERT_TRUE(s.Wait(s.Init()));
    auto b = s.Open("b_scene");
    ASSERT_TRUE(s.Wait(b));
    EXPECT_EQ(b->error(), "b_scene is not a valid asset bundle.");
    EXPECT_FALSE(AssetBundleUtils::CurrentCache()->IsCached("b_scene"));
}

TEST(AssetBundleUtils, CacheSizesGroupTheirThousands) {
    struct Case { uint64_t bytes; const char* text; };
    const Case cases[] = {
        {0, "0.0"},
        {1048576ull * 999, "999.0"},
        {static_cast<uint64_t>(3624.04 * 1048576), "3,624.0"},
        {3800000000ull, "3,624.0"},
        {1048576ull * 1234567, "1,234,567.0"},
    };
    for (const Case& c : cases) EXPECT_EQ(AssetBundleUtils::MegabytesText(c.bytes), c.text) << c.bytes;
}
