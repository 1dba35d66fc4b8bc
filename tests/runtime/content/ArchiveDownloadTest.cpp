/*
 * Runs archive downloads end to end against a temporary content folder, over file URLs and over a
 * loopback HTTP server that can be told to misbehave. A test builds a Content, which writes one
 * zip to disk and records its hash, size and checksum; the options made from that record tell the
 * download what to expect. The download is started, the world is stepped until it reports done,
 * and then its error kind, its archive and the state of the cache are checked. Progress depends on
 * both stepped frames and real time, so a test has to step the world before it reads a result.
 */
#include <gtest/gtest.h>

#include <thread>

#include "runtime/content/Archive.h"
#include "runtime/content/ArchiveCache.h"
#include "runtime/content/ArchiveDownload.h"
#include "runtime/content/ContentPaths.h"
#include "runtime/content/Manifest.h"
#include "runtime/content/Sha256.h"
#include "runtime/platform/DataDirectory.h"
#include "tests/runtime/content/ContentTestSupport.h"
#include "tests/support/TestHttpServer.h"
#include "tests/support/World.h"

using rt::ArchiveDownload;
using Fault = rt::testing::TestHttpServer::Fault;

namespace {
// No half download is left in the cache's folder for incoming files.
bool NothingIncoming(const std::filesystem::path& cacheDir) {
    std::error_code ec;
    // The existence test comes first because is_empty on a missing folder sets the error and
    // returns false, which would read as a leftover file. A cache that has never downloaded
    // anything therefore counts as having nothing incoming.
    return !std::filesystem::exists(cacheDir / "incoming", ec) || std::filesystem::is_empty(cacheDir / "incoming", ec);
}

// A content folder with one archive and the manifest entry that describes it.
struct Content {
    // Declared first on purpose: members are built in this order and destroyed in reverse, so the
    // data directory exists before root is derived from it, and the cache is closed before the
    // world goes.
    rt::testing::World world;
    std::filesystem::path root;
    std::string bytes;
    rt::ManifestEntry entry;
    std::unique_ptr<rt::ArchiveCache> cache;

    Content() : root(world.dataDir() / "server") {
        std::string pad(50000, '\0');
        // Fills the padding with varied bytes that are the same on each run. The cast keeps bits
        // 13 to 20 of the product: for i = 1, 2654435761 >> 13 is 324027, whose low byte is 187.
        for (size_t i = 0; i < pad.size(); ++i) pad[i] = static_cast<char>((i * 2654435761u) >> 13);
        bytes = MakeZip({{"Counter.json", R"({"name":"Counter","children":[]})"}, {"meshes/pad.bin", pad}});
        rt::WriteFileAtomic(root / "Linux" / "counter_scene", bytes);
        auto digest = rt::Sha256::Of(bytes);
        // The version hash is cut from the SHA-256 digest of the same bytes that were written, so
        // hash, size and checksum in the entry agree with the file on disk.
        entry = {"counter_scene", rt::Hash128::FromBytes(digest.data()), bytes.size(), rt::Sha256::ToHex(digest), {}};
        cache = rt::ArchiveCache::Open("main");
    }
    ArchiveDownload::Options Cached(double stall = 0) {
        ArchiveDownload::Options o;
        // Read from the owner at each call, so options made after a test reopens the cache point
        // to the new one.
        o.cache = cache.get();
        o.hash = entry.hash;
        o.expected = {entry.size, entry.sha256};
        o.timeoutSeconds = 20;
        o.stallSeconds = stall;
        return o;
    }
};
}  // namespace

TEST(ArchiveDownload, FileUrlIntoTheCacheThenFromTheCache) {
    Content c;
    // The name is appended directly, which relies on FileUrl ending in a slash.
    const std::string url = rt::ContentPaths::FileUrl(c.root / "Linux") + "counter_scene";
    auto d = ArchiveDownload::Start(url, "counter_scene", c.Cached());
    ASSERT_TRUE(WaitDone(c.world, *d));
    ASSERT_EQ(d->error(), ArchiveDownload::Error::None) << d->errorText();
    EXPECT_FALSE(d->fromCache());
    ASSERT_TRUE(d->archive());
    EXPECT_TRUE(d->archive()->SceneEntry("Counter"));
    EXPECT_TRUE(c.cache->IsVersionCached("counter_scene", c.entry.hash));

    // The source goes away: the cached version still opens, on a later frame.
    std::filesystem::remove_all(c.root);
    auto again = ArchiveDownload::Start(url, "counter_scene", c.Cached());
    EXPECT_FALSE(again->isDone());
    // One plain step instead of WaitDone: a cache hit must be finished by the very next frame,
    // though not inside Start.
    c.world.Step();
    ASSERT_TRUE(again->isDone());
    EXPECT_TRUE(again->fromCache());
    ASSERT_TRUE(again->archive());
    EXPECT_EQ(again->archive()->Read("Counter.json").value_or(""), R"({"name":"Counter","children":[]})");
}

TEST(ArchiveDownload, LoopbackHttpIntoTheCache) {
    Content c;
    rt::testing::TestHttpServer server(c.root);
    auto d = ArchiveDownload::Start(server.Url("Linux/counter_scene"), "counter_scene", c.Cached());
    ASSERT_TRUE(WaitDone(c.world, *d));
    ASSERT_EQ(d->error(), ArchiveDownload::Error::None) << d->errorText();
    EXPECT_TRUE(c.cache->IsVersionCached("counter_scene", c.entry.hash));
    // The cache accounts for the zip as it was sent, not for its unpacked entries.
    EXPECT_EQ(c.cache->BytesUsed(), c.bytes.size());

    auto again = ArchiveDownload::Start(server.Url("Linux/counter_scene"), "counter_scene", c.Cached());
    ASSERT_TRUE(WaitDone(c.world, *again));
    EXPECT_TRUE(again->fromCache());
    // The count covers both downloads, so the second one never reached the server.
    EXPECT_EQ(server.RequestCount(), 1u);
}

TEST(ArchiveDownload, NoFaultLeavesAnEntryAndEachReportsItsKind) {
    using E = ArchiveDownload::Error;
    struct Case {
        const char* what;
        Fault fault;
        // A server that does not answer is not one of the Fault values, so it has its own flag.
        bool down;
        E kind;
    };
    const Case cases[] = {
        {"404", Fault::NotFound, false, E::Http},
        {"500", Fault::ServerError, false, E::Http},
        {"truncated", Fault::Truncate, false, E::Network},
        {"stall ends by the stall timeout", Fault::Stall, false, E::Timeout},
        {"wrong bytes are refused", Fault::WrongBytes, false, E::Invalid},
        {"server down", Fault::None, true, E::Network},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        Content c;
        rt::testing::TestHttpServer server(c.root);
        // The server would hold a stalled reply for 20 s, while the download is given a stall
        // limit of 0.5 s. The Timeout case thus ends by the stall limit, well before the overall
        // 20 s timeout.
        server.SetStallSeconds(20);
        // Faults are keyed by the request path with its leading slash, whereas Url takes the path
        // without one.
        server.SetFault("/Linux/counter_scene", k.fault);
        if (k.down) server.Down();
        auto d = ArchiveDownload::Start(server.Url("Linux/counter_scene"), "counter_scene", c.Cached(0.5));
        ASSERT_TRUE(WaitDone(c.world, *d));
        EXPECT_EQ(d->error(), k.kind) << rt::ToString(d->error()) << ": " << d->errorText();
        EXPECT_FALSE(d->archive());
        EXPECT_FALSE(c.cache->IsCached("counter_scene"));
        EXPECT_EQ(c.cache->BytesUsed(), 0u);
        EXPECT_FALSE(std::filesystem::exists(c.cache->path() / "archives" / "counter_scene"));
        EXPECT_TRUE(NothingIncoming(c.cache->path()));
        // The expected text stops at the host, before the port.
        EXPECT_TRUE(c.world.log().Contains(rt::LogLevel::Warning, std::string("counter_scene from http://127.0.0.1")));

        // Once the server is whole again the same download succeeds.
        if (!k.down) {
            server.ClearFaults();
            // Uses the same Content and cache as the failed attempt, which shows that the failure
            // left nothing behind that blocks a later download.
            auto retry = ArchiveDownload::Start(server.Url("Linux/counter_scene"), "counter_scene", c.Cached(0.5));
            ASSERT_TRUE(WaitDone(c.world, *retry));
            EXPECT_EQ(retry->error(), E::None);
            EXPECT_TRUE(c.cache->IsVersionCached("counter_scene", c.entry.hash));
        }
    }
}

TEST(ArchiveDownload, AbortLeavesNothingInTheCache) {
    Content c;
    rt::testing::TestHttpServer server(c.root);
    server.SetFault("/Linux/counter_scene", Fault::Stall);
    auto d = ArchiveDownload::Start(server.Url("Linux/counter_scene"), "counter_scene", c.Cached());
    // These frames pass without a real pause, so how far the request gets before the abort is not
    // fixed. The checks below hold at whichever stage it is caught.
    c.world.Step(5);
    d->Abort();
    ASSERT_TRUE(WaitDone(c.world, *d));
    EXPECT_EQ(d->error(), ArchiveDownload::Error::Aborted);
    EXPECT_FALSE(c.cache->IsCached("counter_scene"));
    EXPECT_TRUE(NothingIncoming(c.cache->path()));
}

// A cached download streams through a file beside the cache, not memory; what a killed run
// left there is dropped when the cache opens again.
TEST(ArchiveDownload, StreamsThroughAFileThatAKilledRunDoesNotLeaveBehind) {
    Content c;
    rt::testing::TestHttpServer server(c.root);
    server.SetStallSeconds(20);
    server.SetFault("/Linux/counter_scene", Fault::Stall);
    auto d = ArchiveDownload::Start(server.Url("Linux/counter_scene"), "counter_scene", c.Cached());
    // The stalled reply keeps the download unfinished, so its partial file stays visible to this
    // poll. The short sleep gives the transfer real time, since frames alone could pass faster
    // than the server answers.
    ASSERT_TRUE(c.world.RunUntil([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return !NothingIncoming(c.cache->path());
    }, 2000));
    // Copied out because the cache that knows the path is destroyed on the next line.
    const auto dir = c.cache->path();
    c.cache.reset();  // as if the process went here
    c.cache = rt::ArchiveCache::Open("main");
    EXPECT_TRUE(NothingIncoming(dir));
    EXPECT_FALSE(c.cache->IsCached("counter_scene"));
    // The first download is still running across the reopen, so it is ended before the retry
    // starts on the same archive.
    d->Abort();
    ASSERT_TRUE(WaitDone(c.world, *d));

    server.ClearFaults();
    auto ok = ArchiveDownload::Start(server.Url("Linux/counter_scene"), "counter_scene", c.Cached());
    ASSERT_TRUE(WaitDone(c.world, *ok));
    ASSERT_EQ(ok->error(), ArchiveDownload::Error::None) << ok->errorText();
    EXPECT_TRUE(NothingIncoming(dir));
    EXPECT_EQ(rt::ReadFile(*c.cache->PathOf("counter_scene", c.entry.hash)), c.bytes);
}

TEST(ArchiveDownload, UncachedDownloadStillRefusesANonZip) {
    Content c;
    rt::WriteFileAtomic(c.root / "Linux" / "junk", "<html>not here</html>");
    rt::testing::TestHttpServer server(c.root);
    // Empty options mean no cache and no expected size or checksum, so the refusal rests on the
    // bytes not being a zip.
    auto bad = ArchiveDownload::Start(server.Url("Linux/junk"), "junk", {});
    auto good = ArchiveDownload::Start(server.Url("Linux/counter_scene"), "counter_scene", {});
    auto unsafe = ArchiveDownload::Start(server.Url("Linux/x"), "../x", {});
    ASSERT_TRUE(WaitDone(c.world, *bad));
    ASSERT_TRUE(WaitDone(c.world, *good));
    ASSERT_TRUE(WaitDone(c.world, *unsafe));
    EXPECT_EQ(bad->error(), ArchiveDownload::Error::Invalid);
    EXPECT_EQ(good->error(), ArchiveDownload::Error::None);
    ASSERT_TRUE(good->archive());
    EXPECT_EQ(unsafe->error(), ArchiveDownload::Error::Invalid);
    // Three downloads were started but two requests arrived: the name "../x" is refused before
    // anything is sent.
    EXPECT_EQ(server.RequestCount(), 2u);
    EXPECT_FALSE(c.cache->IsCached("counter_scene"));
}
