/*
 * Runs content updates against a test HTTP server and checks what they leave in the archive cache,
 * the player prefs and the download figures. Site owns the published content, the server and a
 * data directory; a Launch built over that directory and the server's URL plays one run of the
 * app. A test either calls Update(), or starts the update itself and uses RunUntil() when it has
 * to act midway, and then reads launch.finished, where true means the update ended in an error.
 * Launches over one Site share the cache on disk, so an earlier launch is closed by its scope
 * before the next one begins. Changed content goes through Put() and then Publish() before the
 * launch that should see it.
 */
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include "game/content/AssetBundleManager.h"
#include "runtime/platform/BackgroundWrites.h"
#include "tests/game/content/ContentFixture.h"

using namespace sushi;
using namespace sushi::testing;
using Fault = rt::testing::TestHttpServer::Fault;
using Status = AssetBundleUpdateManager::UpdateStatus;

namespace {

// Member order matters: the server's initialiser reads content.root, so content has to be
// constructed first, and it is destroyed after the server. The data directory belongs to the Site
// and not to a Launch, which is how a second launch finds what the first one stored.
struct Site {
    ServerContent content;
    rt::testing::TestHttpServer server{content.root};
    fs::path data = MakeTempDir("data");
    Site() { content.Standard(); }
    ~Site() {
        // The error_code overload reports a failed removal through ec. Without it the failure
        // would throw out of a destructor and terminate the whole test program.
        std::error_code ec;
        fs::remove_all(data, ec);
    }
    // Keeps the order of server.Requests(), so back() can be read as the latest request.
    std::vector<std::string> Paths() const {
        std::vector<std::string> out;
        for (const auto& r : server.Requests()) out.push_back(r.path);
        return out;
    }
    // Compares whole paths, so a variant archive has to be named with its suffix: "nigiri_scene"
    // alone counts nothing. Repeated requests for one archive add up, which lets a test tell a
    // second fetch from a first.
    size_t Asked(const std::string& archive) const {
        size_t n = 0;
        for (const auto& p : Paths()) n += p == "/quillamber/assets/v6/Linux/" + archive;
        return n;
    }
};

}  // namespace

namespace sushi::testing {
// Every stored version of every archive is a file whose bytes match one of the manifests.
inline ::testing::AssertionResult CacheIsConsistent(rt::ArchiveCache& cache,
                                                    const std::vector<std::vector<rt::ManifestEntry>>& known) {
    for (const auto& name : cache.ArchiveNames()) {
        // An archive name with no stored versions passes, and so does an empty cache. A test that
        // needs an archive to be present has to check for it separately.
        for (const auto& hash : cache.Versions(name)) {
            auto path = cache.PathOf(name, hash);
            if (!path) return ::testing::AssertionFailure() << name << " " << hash.ToString() << " has no file";
            auto bytes = rt::ReadFile(*path);
            if (!bytes) return ::testing::AssertionFailure() << name << " cannot be read";
            // The skip comes after the path and read checks, so a stored manifest must still exist
            // as a readable file.
            if (name == "main_manifest") continue;  // our own hash, not a digest
            bool matched = false;
            // Several manifests can be passed because a failed update may leave archives of the
            // old and the new content side by side. Name, hash and digest must agree within one
            // entry: new bytes stored under the old hash match neither manifest and fail.
            for (const auto& entries : known)
                for (const auto& e : entries)
                    if (e.name == name && e.hash == hash && rt::Sha256::HexOf(*bytes) == e.sha256) matched = true;
            if (!matched) return ::testing::AssertionFailure() << name << " " << hash.ToString() << " fails verification";
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace sushi::testing

namespace {

// Reads the stored prefs directly, as a check apart from the manager's own answer. The default of
// 0 makes an unset key count as not done, and both keys must hold 1.
bool DoneFlags() {
    return rt::PlayerPrefs::GetInt(AppConst::PREFS_KEY_INITIAL_CONTENT_DOWNLOAD_DONE, 0) == 1 &&
           rt::PlayerPrefs::GetInt(AppConst::PREFS_KEY_LATEST_VER_AB_DOWNLOAD_DONE, 0) == 1;
}

}  // namespace

TEST(ContentUpdate, FirstLaunchOverHttpDownloadsTheDevicesContentAndSetsTheDoneFlags) {
    Site site;
    Launch launch(site.data, site.server.Url());
    ASSERT_TRUE(launch.Update());
    // Each ended update adds one entry, and false means no error. Comparing the whole vector also
    // catches an update that reports its end twice.
    EXPECT_EQ(launch.finished, std::vector<bool>{false});
    auto* manager = AssetBundleUpdateManager::Instance();
    EXPECT_TRUE(manager->IsInitialContentDownloadDone());
    EXPECT_TRUE(DoneFlags());
    EXPECT_EQ(manager->Status(), Status::NotStarted);
    EXPECT_EQ(Launch::LocalVersion(), 1);
    EXPECT_FLOAT_EQ(manager->GetProgress(), 0.0f);  // the updater is gone with its object

    const std::string variant = Launch::Variant();
    // Only the variant this device uses may be requested. If Variant() is "sd", the expected
    // counts for ld, sd and hd are 0, 1 and 0.
    for (const char* v : {"ld", "sd", "hd"}) {
        SCOPED_TRACE(v);
        EXPECT_EQ(site.Asked(std::string("nigiri_scene.") + v), v == variant ? 1u : 0u);
    }
    rt::ArchiveCache* cache = Launch::Cache();
    for (const char* name : {"counter_scene", "counter_audios", "data"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(cache->IsVersionCached(name, site.content.Find(name)->hash));
    }
    EXPECT_TRUE(CacheIsConsistent(*cache, {site.content.entries}));
    EXPECT_EQ(cache->VersionCount("main_manifest"), 1);

    rt::BackgroundWrites::WaitIdle();  // the copy goes by the writer thread
    auto master = rt::ReadFile(site.data / "remote" / "master.bytes");
    ASSERT_TRUE(master);
    // The SQLite header string is 16 bytes long with its terminating zero; comparing 15 leaves
    // that zero out.
    EXPECT_EQ(master->substr(0, 15), "SQLite format 3");

    const ContentDownloadFigures f = manager->GetDownloadFigures();
    EXPECT_EQ(f.archivesTotal, 4);  // the device's variant of nigiri, counter and its sounds, data
    EXPECT_EQ(f.archivesDone, 4);
    EXPECT_EQ(f.bytesDone, f.bytesTotal);
    EXPECT_GT(f.bytesTotal, 40000u);
    EXPECT_TRUE(launch.world.log().Contains(rt::LogLevel::Info, "archive 4 of 4"));
}

// What the gauge and the progress line show is what has arrived: archives and their bytes
// agree on every frame, though the update takes the arrived archives up one a frame.
TEST(ContentUpdate, TheProgressFiguresCountTheArchivesAndBytesThatArrived) {
    Site site;
    site.server.SetStallSeconds(2);
    site.server.SetFault("/quillamber/assets/v6/Linux/counter_scene", Fault::Stall);
    // The client's limit of 30 seconds is far above the server's stall of 2, so the stalled
    // archive ends by the server's hang-up and not by the client giving up.
    rt::CommandLine::Set("content-stall-seconds", "30");
    Launch launch(site.data, site.server.Url());
    ASSERT_TRUE(AssetBundleUpdateManager::Instance()->StartUpdateAssetBundle());
    auto* manager = AssetBundleUpdateManager::Instance();
    const uint64_t stalledSize = site.content.Find("counter_scene")->size;
    int framesChecked = 0;
    ASSERT_TRUE(launch.RunUntil([&] {
        const ContentDownloadFigures f = manager->GetDownloadFigures();
        // A total of 0 means the figures are not filled in yet. Such frames are left out, since
        // there is nothing to compare them with.
        if (f.archivesTotal == 0) return false;
        int arrived = 0;
        uint64_t arrivedBytes = 0;
        // The expected count is rebuilt from the cache on each frame, independently of the
        // manager's figures. Entries for other variants are not downloaded, so they add nothing.
        for (const auto& e : site.content.entries)
            if (e.name != "counter_scene" && Launch::Cache()->IsVersionCached(e.name, e.hash)) {
                ++arrived;
                arrivedBytes += e.size;
            }
        EXPECT_EQ(f.archivesDone, arrived);
        // bytesDone may include part of the stalled archive, so it is held between two bounds.
        // With 30000 bytes arrived and a stalled archive of 10000, values from 30000 to 39999
        // pass.
        EXPECT_GE(f.bytesDone, arrivedBytes);
        EXPECT_LT(f.bytesDone, arrivedBytes + stalledSize) << "only a little of the stalled archive came";
        ++framesChecked;
        // Stops when the stalled archive is the only one left: with a total of 4, that is at 3
        // arrived.
        return arrived == f.archivesTotal - 1;
    }));
    EXPECT_GT(framesChecked, 0);
    // The server hangs up on the stalled archive: the update ends in an error.
    ASSERT_TRUE(launch.RunUntil([&] { return !launch.finished.empty(); }));
    EXPECT_EQ(launch.finished, std::vector<bool>{true});
}

// The cache's index is one file rewritten whole with a disk sync: an update writes it once,
// not once per archive it stores, opens or prunes.
TEST(ContentUpdate, AnUpdateWritesTheCacheIndexOnce) {
    Site site;
    const fs::path cacheDir = site.data / "ContentCache" / "main";
    // inotify_add_watch needs an existing path, so the directory is made before the first launch
    // would have a reason to create it.
    fs::create_directories(cacheDir);
    // IN_NONBLOCK makes read() fail once the queue is empty, which ends the loop in indexWrites. A
    // blocking descriptor would hang the test there.
    const int watch = ::inotify_init1(IN_NONBLOCK);
    ASSERT_GE(watch, 0);
    // Created, moved from and moved to alternate, so the kernel merges none of them.
    ASSERT_GE(::inotify_add_watch(watch, cacheDir.c_str(), IN_CREATE | IN_MOVED_FROM | IN_MOVED_TO), 0);
    // Drains the queue as it counts, so each call covers only the events since the previous call.
    // That is why both launches can expect 1 and not 1 and then 2.
    auto indexWrites = [&] {
        int n = 0;
        // The buffer is read through inotify_event pointers, so it needs that type's alignment,
        // which a plain char array does not promise.
        alignas(inotify_event) char buf[4096];
        ssize_t len;
        while ((len = ::read(watch, buf, sizeof buf)) > 0)
            for (char* p = buf; p < buf + len;) {
                auto* e = reinterpret_cast<inotify_event*>(p);
                // Only a rename onto index.json counts as a write. e->len is 0 when no name
                // follows the struct, so it is tested before e->name is read.
                if ((e->mask & IN_MOVED_TO) && e->len && std::string(e->name) == "index.json") ++n;
                // Records vary in size: the name follows the fixed part, and e->len already
                // includes the padding after it.
                p += sizeof(inotify_event) + e->len;
            }
        return n;
    };
    for (int launchNo = 1; launchNo <= 2; ++launchNo) {
        SCOPED_TRACE(launchNo);
        {
            Launch launch(site.data, site.server.Url());
            ASSERT_TRUE(launch.Update());
            EXPECT_EQ(launch.finished, std::vector<bool>{false});
        }
        rt::ArchiveCache::Open("main");  // reads the index as the next launch would
        // Counted after the launch has been torn down and the index reopened, so an extra write by
        // either step would raise the number above 1. The second launch also expects one write,
        // though its archives are already cached.
        EXPECT_EQ(indexWrites(), 1);
    }
    ::close(watch);
}

TEST(ContentUpdate, SecondLaunchDownloadsOnlyTheManifestAndKeepsTheVersion) {
    Site site;
    { Launch first(site.data, site.server.Url()); ASSERT_TRUE(first.Update()); }
    // Taken between the two launches, so the difference below holds the second launch's requests
    // alone.
    const size_t before = site.server.RequestCount();
    Launch second(site.data, site.server.Url());
    ASSERT_TRUE(second.Update());
    EXPECT_EQ(second.finished, std::vector<bool>{false});
    EXPECT_EQ(site.server.RequestCount() - before, 1u);
    EXPECT_EQ(site.Paths().back(), "/quillamber/assets/v6/Linux/Linux");
    EXPECT_EQ(Launch::LocalVersion(), 1);
    // The manifest fetched under the next version's hash goes again; version 1's stays.
    rt::ArchiveCache* cache = Launch::Cache();
    EXPECT_EQ(cache->VersionCount("main_manifest"), 1);
    EXPECT_TRUE(cache->IsVersionCached(
        "main_manifest", AssetBundleUtils::GetManifestHashVersionByIntVersion(
                             AppConst::PREFS_KEY_LAST_MANIFEST_VERSION_OF_MAIN, 1)));
}

TEST(ContentUpdate, AChangedArchiveIsFetchedAgainAndItsOldVersionPruned) {
    Site site;
    { Launch first(site.data, site.server.Url()); ASSERT_TRUE(first.Update()); }
    // Copied out before Put() replaces the entry, because a later Find() gives the new hash.
    const rt::Hash128 old = site.content.Find("counter_scene")->hash;
    site.content.Put("counter_scene", {{"Counter.json", SceneJson("Counter", "NewCounter")}}, {"counter_audios"});
    site.content.Publish();
    Launch second(site.data, site.server.Url());
    ASSERT_TRUE(second.Update());
    EXPECT_EQ(second.finished, std::vector<bool>{false});
    rt::ArchiveCache* cache = Launch::Cache();
    EXPECT_EQ(cache->VersionCount("counter_scene"), 1);
    EXPECT_FALSE(cache->IsVersionCached("counter_scene", old));
    EXPECT_TRUE(cache->IsVersionCached("counter_scene", site.content.Find("counter_scene")->hash));
    EXPECT_EQ(Launch::LocalVersion(), 2);
    // The changed scene still lists counter_audios as a dependency, but that archive's own hash is
    // unchanged. The single request is the one from the first launch.
    EXPECT_EQ(site.Asked("counter_audios"), 1u);
}

// Each way a server can let us down ends the update with the error flag, stores nothing that
// fails verification, keeps the version that played before, and a later good launch recovers.
TEST(ContentUpdate, EveryServerFaultEndsInAnErrorAndAGoodLaunchRecovers) {
    struct Case {
        const char* what;
        Fault fault;  // on the changed archive
        // When true the whole server goes down, and the fault field is not used.
        bool serverDown;
    };
    const Case cases[] = {
        {"404", Fault::NotFound, false},         {"500", Fault::ServerError, false},
        {"truncated body", Fault::Truncate, false}, {"wrong bytes", Fault::WrongBytes, false},
        {"stalled server", Fault::Stall, false}, {"server down", Fault::None, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // No content yet: a fault on the first launch leaves nothing to play and says so.
        {
            Site site;
            site.server.SetStallSeconds(3);
            // The client gives up after 1 second while the server stalls for 3, so the stalled
            // case ends by the client's limit before the server hangs up.
            rt::CommandLine::Set("content-stall-seconds", "1");
            if (c.serverDown) {
                site.server.Down();
            } else {
                site.server.SetFault("/quillamber/assets/v6/Linux/counter_scene", c.fault);
            }
            Launch first(site.data, site.server.Url());
            // Update() returning true says only that the update came to an end; whether it
            // succeeded is in finished.
            ASSERT_TRUE(first.Update());
            EXPECT_EQ(first.finished, std::vector<bool>{true});
            EXPECT_FALSE(AssetBundleUpdateManager::Instance()->IsInitialContentDownloadDone());
            EXPECT_FALSE(DoneFlags());
            EXPECT_EQ(Launch::LocalVersion(), 0);
            EXPECT_EQ(AssetBundleUpdateManager::Instance()->Status(), Status::NotStarted);
            EXPECT_FALSE(AssetBundleManager::isProcessing());
            EXPECT_TRUE(CacheIsConsistent(*Launch::Cache(), {site.content.entries}));
            EXPECT_FALSE(Launch::Cache()->IsCached("counter_scene"));
        }
        // Content that played: a fault on the changed archive keeps the old one.
        Site site;
        site.server.SetStallSeconds(3);
        { Launch first(site.data, site.server.Url()); ASSERT_TRUE(first.Update()); }
        // Copied before Put() changes the entries. The consistency check below takes both lists,
        // since the cache may hold archives from either manifest.
        const auto v1 = site.content.entries;
        site.content.Put("counter_scene", {{"Counter.json", SceneJson("Counter", "Changed")}}, {"counter_audios"});
        site.content.Publish();
        {
            rt::CommandLine::Set("content-stall-seconds", "1");
            if (c.serverDown) {
                site.server.Down();
            } else {
                site.server.SetFault("/quillamber/assets/v6/Linux/counter_scene", c.fault);
            }
            Launch second(site.data, site.server.Url());
            ASSERT_TRUE(second.Update());
            // The error flag is raised even though there is older content to play, whereas an
            // update skipped because the manager was busy reports no error in that state.
            EXPECT_EQ(second.finished, std::vector<bool>{true});
            EXPECT_TRUE(AssetBundleUpdateManager::Instance()->IsInitialContentDownloadDone());
            EXPECT_EQ(Launch::LocalVersion(), 1);
            rt::ArchiveCache* cache = Launch::Cache();
            EXPECT_TRUE(CacheIsConsistent(*cache, {v1, site.content.entries}));
            // Version 1's manifest and the archive it names are still there to play.
            EXPECT_TRUE(cache->IsVersionCached(
                "main_manifest", AssetBundleUtils::GetManifestHashVersionByIntVersion(
                                     AppConst::PREFS_KEY_LAST_MANIFEST_VERSION_OF_MAIN, 1)));
            // Looks up the changed archive under its version 1 hash: the old file must not be
            // pruned until its replacement has been stored.
            for (const auto& e : v1) {
                if (e.name == "counter_scene") {
                    EXPECT_TRUE(cache->IsVersionCached(e.name, e.hash));
                }
            }
        }
        if (c.serverDown) continue;  // a downed server stays down
        site.server.ClearFaults();
        Launch third(site.data, site.server.Url());
        ASSERT_TRUE(third.Update());
        EXPECT_EQ(third.finished, std::vector<bool>{false});
        // The version goes from 1 to 2, so the failed launch in between used up no number.
        EXPECT_EQ(Launch::LocalVersion(), 2);
        EXPECT_TRUE(Launch::Cache()->IsVersionCached("counter_scene", site.content.Find("counter_scene")->hash));
    }
}

TEST(ContentUpdate, AStalledManifestEndsTheUpdateAtTheStallLimit) {
    Site site;
    site.server.SetStallSeconds(60);  // far past the limit: only the limit can end it in time
    site.server.SetFault("/quillamber/assets/v6/Linux/Linux", Fault::Stall);
    rt::CommandLine::Set("content-stall-seconds", "1");
    Launch launch(site.data, site.server.Url());
    ASSERT_TRUE(launch.Update()) << "still waiting on the stalled manifest";
    EXPECT_EQ(launch.finished, std::vector<bool>{true});
    EXPECT_EQ(Launch::LocalVersion(), 0);
    // The flag has to be down again after a failure, because an update that finds it set is
    // skipped.
    EXPECT_FALSE(AssetBundleManager::isProcessing());
}

TEST(ContentUpdate, AnUpdateCutShortByAKillLeavesACacheTheNextLaunchAccepts) {
    Site site;
    site.server.SetStallSeconds(30);
    site.server.SetFault("/quillamber/assets/v6/Linux/counter_scene", Fault::Stall);
    fs::path cacheDir;
    {
        Launch first(site.data, site.server.Url());
        ASSERT_TRUE(AssetBundleUpdateManager::Instance()->StartUpdateAssetBundle());
        // Waiting until "data" is cached while counter_scene hangs puts the kill in the middle:
        // one archive complete, another only partly written.
        ASSERT_TRUE(first.RunUntil([] { return Launch::Cache()->IsCached("data"); }));
        // Kept in the outer variable because the incoming directory is looked at again after this
        // launch is gone.
        cacheDir = Launch::Cache()->path();
        // What a kill in the middle of a download leaves: the stalled archive's half file.
        EXPECT_FALSE(fs::is_empty(cacheDir / "incoming"));
        EXPECT_TRUE(first.finished.empty());
    }  // the process goes without ending the update
    site.server.ClearFaults();
    Launch second(site.data, site.server.Url());
    ASSERT_TRUE(second.Update());
    EXPECT_EQ(second.finished, std::vector<bool>{false});
    EXPECT_TRUE(DoneFlags());
    EXPECT_TRUE(CacheIsConsistent(*Launch::Cache(), {site.content.entries}));
    EXPECT_TRUE(Launch::Cache()->IsVersionCached("counter_scene", site.content.Find("counter_scene")->hash));
    // The half file seen above must be gone as well; a good update leaves nothing waiting in the
    // incoming directory.
    EXPECT_TRUE(fs::is_empty(cacheDir / "incoming"));
}

TEST(ContentUpdate, ABusyManagerSkipsTheUpdateWithoutMarkingAnythingDone) {
    Site site;
    Launch launch(site.data, site.server.Url());
    // Set by hand to act as another load in progress. The update must then end without sending a
    // single request.
    AssetBundleManager::set_isProcessing(true);
    ASSERT_TRUE(launch.Update());
    // Nothing was fetched, so the first launch still has nothing: the start scene must retry.
    EXPECT_EQ(launch.finished, std::vector<bool>{true});
    EXPECT_FALSE(DoneFlags());
    EXPECT_EQ(Launch::LocalVersion(), 0);
    EXPECT_EQ(site.server.RequestCount(), 0u);
    EXPECT_EQ(AssetBundleUpdateManager::Instance()->Status(), Status::NotStarted);
    // The flag has to be lowered by hand here, or the next update would be skipped too and the
    // content would never arrive.
    AssetBundleManager::set_isProcessing(false);

    // With the content in place a skipped update is no error.
    ASSERT_TRUE(launch.Update());
    AssetBundleManager::set_isProcessing(true);
    ASSERT_TRUE(launch.Update());
    // One entry for each Update() in order: skipped with nothing to play is an error, the real
    // download is not, and neither is the skip once content is in place.
    EXPECT_EQ(launch.finished, (std::vector<bool>{true, false, false}));
    AssetBundleManager::set_isProcessing(false);
}

TEST(ContentUpdate, ACancelledUpdateEndsOnceAndAdvancesNothing) {
    Site site;
    site.server.SetStallSeconds(30);
    site.server.SetFault("/quillamber/assets/v6/Linux/counter_scene", Fault::Stall);
    Launch launch(site.data, site.server.Url());
    ASSERT_TRUE(AssetBundleUpdateManager::Instance()->StartUpdateAssetBundle());
    EXPECT_FALSE(AssetBundleUpdateManager::Instance()->StartUpdateAssetBundle());  // refused while it runs
    EXPECT_TRUE(launch.world.log().Contains(rt::LogLevel::Warning, "already running"));
    // The cancel comes after one archive has been stored and while another hangs, so the flags and
    // the version are checked against a partly finished update.
    ASSERT_TRUE(launch.RunUntil([] { return Launch::Cache()->IsCached("data"); }));
    AssetBundleManager::CancelLoading();
    ASSERT_TRUE(launch.RunUntil([&] { return !launch.finished.empty(); }));
    // Five more frames give a second end report the chance to appear; finished would then hold two
    // entries and the next check would fail.
    launch.world.Step(5);
    EXPECT_EQ(launch.finished, std::vector<bool>{true});
    EXPECT_FALSE(DoneFlags());
    EXPECT_EQ(Launch::LocalVersion(), 0);
    EXPECT_EQ(AssetBundleUpdateManager::Instance()->Status(), Status::NotStarted);
    EXPECT_FALSE(AssetBundleManager::isProcessing());
}

TEST(ContentUpdate, NothingForThisVariantEndsAtOnce) {
    Site site;
    // Leaves only variants that this device does not use. If Variant() is "hd", the manifest lists
    // other.ld and other.sd, and the update has nothing to download.
    site.content.entries.clear();
    for (const char* v : {"ld", "sd", "hd"})
        if (v != Launch::Variant()) site.content.Put(std::string("other.") + v, {{"x", "y"}});
    site.content.Publish();
    Launch launch(site.data, site.server.Url());
    ASSERT_TRUE(launch.Update());
    EXPECT_EQ(launch.finished, std::vector<bool>{false});
    EXPECT_EQ(Launch::LocalVersion(), 0);  // nothing new was stored
}

TEST(ContentUpdate, AStoredHashThatDoesNotParseCountsAsAbsent) {
    // A bare World is enough, since the test works on the player prefs and needs neither a server
    // nor a launch.
    rt::testing::World world;
    const std::string key = AppConst::PREFS_KEY_LAST_MANIFEST_VERSION_OF_MAIN;
    rt::PlayerPrefs::SetString(AssetBundleUtils::HashKey(key, 3), "not-a-hash");
    const rt::Hash128 h = AssetBundleUtils::GetManifestHashVersionByIntVersion(key, 3);
    EXPECT_TRUE(h.IsValid());
    // The replacement hash is written back under the same key. Without that, each call could give
    // version 3 a different hash, and a manifest stored under the earlier one could not be found.
    EXPECT_EQ(rt::PlayerPrefs::GetString(AssetBundleUtils::HashKey(key, 3)), h.ToString());
    EXPECT_EQ(AssetBundleUtils::GetManifestHashVersionByIntVersion(key, 3), h);  // stable once stored
    // Versions must differ in their hashes, so that the manifests of two versions can sit in the
    // cache side by side.
    EXPECT_NE(AssetBundleUtils::GetManifestHashVersionByIntVersion(key, 4), h);
    AssetBundleUtils::DeleteManifestHashVersion(key, 3);
    EXPECT_FALSE(rt::PlayerPrefs::HasKey(AssetBundleUtils::HashKey(key, 3)));
}
