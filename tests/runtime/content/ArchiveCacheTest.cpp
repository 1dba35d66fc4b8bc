/*
 * Checks SHA-256 digests first, then drives an ArchiveCache through storing, refusing, evicting,
 * reopening and recovering from a damaged index. The cache tests set up a World before opening the
 * cache, because the cache's folder lies under that world's data directory. Zip makes the archive
 * bytes, Expect states their true size and digest, and Store has to accept the pair before a
 * version counts. What the cache reports is then compared with the files that FilesIn finds on the
 * disk, so bookkeeping and folder have to agree.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "runtime/content/Archive.h"
#include "runtime/content/ArchiveCache.h"
#include "runtime/platform/BackgroundWrites.h"
#include "runtime/content/Sha256.h"
#include "runtime/platform/DataDirectory.h"
#include "tests/runtime/content/ContentTestSupport.h"
#include "tests/support/World.h"

namespace fs = std::filesystem;
using rt::ArchiveCache;
using rt::Hash128;

namespace {
// Only the low half varies, so H(1) and H(2) are distinct versions, while H(1) under two archive
// names is the same version number twice.
Hash128 H(uint64_t n) { return Hash128{0xabcdull, n}; }

// A zip of about `bytes` bytes: the padding does not compress.
std::string Zip(const std::string& tag, size_t bytes = 100) {
    // A run of one byte would shrink to almost nothing when compressed, and the size limits below
    // need archives of a predictable size.
    std::string pad(bytes, '\0');
    // The seed depends on the tag's length, not its letters: "a", "b", "c" and "d" all get the
    // same padding, which keeps their archives alike in size. The generator must not start from
    // zero, since shifts and xors would leave it there.
    uint32_t x = 2463534242u + static_cast<uint32_t>(tag.size());
    for (char& ch : pad) {
        x ^= x << 13, x ^= x >> 17, x ^= x << 5;
        ch = static_cast<char>(x);
    }
    return MakeZip({{"a.json", tag}, {"pad.bin", pad}});
}

// Both values come from the bytes themselves, so Store can refuse the result only for some other
// reason, such as the name or the size limit.
ArchiveCache::Expected Expect(const std::string& bytes) { return {bytes.size(), rt::Sha256::HexOf(bytes)}; }

// Every file under the cache folder but its index.
std::vector<std::string> FilesIn(const fs::path& dir) {
    std::vector<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file() && e.path().filename() != "index.json")
            out.push_back(fs::relative(e.path(), dir).generic_string());
    // Directory iteration has no fixed order, so the list is sorted before it is compared with an
    // expected one.
    std::sort(out.begin(), out.end());
    return out;
}
}  // namespace

TEST(Sha256, MatchesKnownDigests) {
    EXPECT_EQ(rt::Sha256::HexOf(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(rt::Sha256::HexOf("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // These 56 bytes leave no room in their 64-byte block for the padding byte and the 8-byte
    // length (56 + 1 + 8 = 65), so this digest takes a second block. The million letters after it
    // fill exactly 15625 blocks.
    EXPECT_EQ(rt::Sha256::HexOf("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    EXPECT_EQ(rt::Sha256::HexOf(std::string(1000000, 'a')),
              "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
    // Fed in pieces it is the same digest, and a finished digest starts over.
    rt::Sha256 s;
    const std::string text = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";
    // Eight pieces of 7 bytes, none of which ends on the 64-byte block boundary, so Update has to
    // carry a part-filled block from call to call.
    for (size_t i = 0; i < text.size(); i += 7) s.Update(text.data() + i, std::min<size_t>(7, text.size() - i));
    EXPECT_EQ(rt::Sha256::ToHex(s.Finish()), rt::Sha256::HexOf(text));
    s.Update("abc", 3);
    EXPECT_EQ(rt::Sha256::ToHex(s.Finish()), rt::Sha256::HexOf("abc"));
}

TEST(ArchiveCache, StoresVerifiedVersionsAndCountsThem) {
    rt::testing::World world;
    auto cache = ArchiveCache::Open("main");
    ASSERT_TRUE(cache);
    EXPECT_EQ(cache->path(), world.dataDir() / "ContentCache" / "main");
    const std::string v1 = Zip("one"), v2 = Zip("two");
    ASSERT_TRUE(cache->Store("counter_scene", H(1), v1, Expect(v1)));
    ASSERT_TRUE(cache->Store("counter_scene", H(2), v2, Expect(v2)));
    ASSERT_TRUE(cache->Store("data", H(1), v1, Expect(v1)));
    EXPECT_TRUE(cache->IsVersionCached("counter_scene", H(1)));
    EXPECT_FALSE(cache->IsVersionCached("counter_scene", H(3)));
    EXPECT_EQ(cache->VersionCount("counter_scene"), 2);
    // The bytes of v1 count twice, once under each archive name: equal contents are not shared.
    EXPECT_EQ(cache->BytesUsed(), 2 * v1.size() + v2.size());

    auto archive = cache->OpenArchive("counter_scene", H(2));
    ASSERT_TRUE(archive);
    EXPECT_EQ(archive->Read("a.json").value_or(""), "two");

    // Only the H(1) of counter_scene goes. The H(1) of data stays, as the next removal shows by
    // returning true once and then false.
    EXPECT_EQ(cache->RemoveOtherVersions("counter_scene", H(2)), 1);
    EXPECT_EQ(cache->Versions("counter_scene"), std::vector<Hash128>{H(2)});
    EXPECT_TRUE(cache->RemoveVersion("data", H(1)));
    EXPECT_FALSE(cache->RemoveVersion("data", H(1)));
    EXPECT_EQ(cache->BytesUsed(), v2.size());
    EXPECT_EQ(cache->RemoveAllVersions("counter_scene"), 1);
    EXPECT_EQ(cache->BytesUsed(), 0u);
    EXPECT_TRUE(FilesIn(cache->path()).empty());

    ASSERT_TRUE(cache->Store("data", H(5), v1, Expect(v1)));
    EXPECT_TRUE(cache->ClearAll());
    EXPECT_FALSE(cache->IsCached("data"));
    EXPECT_TRUE(FilesIn(cache->path()).empty());
}

TEST(ArchiveCache, RefusesWhatDoesNotMatchAndLeavesNoFile) {
    rt::testing::World world;
    auto cache = ArchiveCache::Open("main");
    ASSERT_TRUE(cache);
    const std::string good = Zip("good");
    std::string flipped = good;
    flipped[45] = static_cast<char>(flipped[45] ^ 0xff);
    struct Case {
        const char* what;
        std::string name;
        std::string bytes;
        ArchiveCache::Expected expected;
        const char* why;
    };
    // The first two cases break one expectation each. The 50-byte piece comes with its own true
    // size and digest, so only the check of the zip itself can refuse it; the damaged one gives no
    // expectations at all and has to fail on the same check.
    const Case cases[] = {
        {"wrong size", "data", good, {good.size() + 1, rt::Sha256::HexOf(good)}, "size"},
        {"wrong checksum", "data", good, {good.size(), rt::Sha256::HexOf("other")}, "checksum"},
        {"cut short", "data", good.substr(0, 50), {50, rt::Sha256::HexOf(good.substr(0, 50))}, "not a sound zip"},
        {"damaged entry, unchecked", "data", flipped, {}, "not a sound zip"},
        {"unsafe name", "../data", good, Expect(good), "unsafe archive name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string why;
        EXPECT_FALSE(cache->Store(c.name, H(1), c.bytes, c.expected, &why));
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
        EXPECT_FALSE(cache->IsCached(c.name));
        EXPECT_TRUE(FilesIn(cache->path()).empty());
        // Joined to the folder of "main", the name ../data would lead here, out of sight of
        // FilesIn.
        EXPECT_FALSE(fs::exists(world.dataDir() / "ContentCache" / "data"));
    }
    // A cache name becomes a folder name, so one that climbs out or holds a separator opens
    // nothing.
    EXPECT_FALSE(ArchiveCache::Open("../main"));
    EXPECT_FALSE(ArchiveCache::Open("a/b"));
}

TEST(ArchiveCache, EvictsTheLeastRecentlyUsedVersionsBeyondTheLimit) {
    rt::testing::World world;
    auto cache = ArchiveCache::Open("main");
    ASSERT_TRUE(cache);
    const std::string a = Zip("a", 1000), b = Zip("b", 1000), c = Zip("c", 1000), d = Zip("d", 1000);
    // Room for exactly three of the four equal-sized archives: a, b and c fit together, and d
    // forces one out.
    cache->SetMaximumBytes(a.size() + b.size() + c.size());
    ASSERT_TRUE(cache->Store("a", H(1), a, Expect(a)));
    ASSERT_TRUE(cache->Store("b", H(1), b, Expect(b)));
    ASSERT_TRUE(cache->Store("c", H(1), c, Expect(c)));
    // Asking for the path counts as a use and turns the order from a, b, c into b, c, a, which
    // makes b the one to go when d arrives.
    ASSERT_TRUE(cache->PathOf("a", H(1)));  // a is now the most recently used
    ASSERT_TRUE(cache->Store("d", H(1), d, Expect(d)));
    EXPECT_TRUE(cache->IsCached("a"));
    EXPECT_FALSE(cache->IsCached("b"));
    // The IsCached calls here must not count as uses. The order is still c, a, d afterwards, which
    // the next step relies on to lose c and not a.
    EXPECT_TRUE(cache->IsCached("c"));
    EXPECT_TRUE(cache->IsCached("d"));
    EXPECT_LE(cache->BytesUsed(), cache->MaximumBytes());

    // Lowering the limit evicts at once, oldest first.
    cache->SetMaximumBytes(a.size() + d.size());
    EXPECT_FALSE(cache->IsCached("c"));
    EXPECT_TRUE(cache->IsCached("a"));
    EXPECT_TRUE(cache->IsCached("d"));

    // One archive larger than the whole limit is refused, and nothing else goes for it.
    const std::string big = Zip("big", 20000);
    EXPECT_FALSE(cache->Store("big", H(1), big, Expect(big)));
    EXPECT_TRUE(cache->IsCached("a"));
    EXPECT_TRUE(cache->IsCached("d"));
}

TEST(ArchiveCache, ReopeningKeepsVersionsAndUseOrderAndDropsLeftovers) {
    rt::testing::World world;
    const std::string a = Zip("a", 500), b = Zip("b", 500), c = Zip("c", 500);
    {
        // The inner scope closes the first cache before the second one opens the same folder.
        auto cache = ArchiveCache::Open("main");
        ASSERT_TRUE(cache->Store("a", H(1), a, Expect(a)));
        ASSERT_TRUE(cache->Store("b", H(1), b, Expect(b)));
        ASSERT_TRUE(cache->PathOf("a", H(1)));
    }
    // What a crash mid-write leaves behind, and stray files.
    const fs::path dir = world.dataDir() / "ContentCache" / "main" / "archives";
    ASSERT_TRUE(rt::WriteFileAtomic(dir / "b" / (H(2).ToString() + ".zip.tmp123"), "partial"));
    ASSERT_TRUE(rt::WriteFileAtomic(dir / "b" / "stray.txt", "x"));

    auto cache = ArchiveCache::Open("main");
    ASSERT_TRUE(cache);
    EXPECT_TRUE(cache->IsVersionCached("a", H(1)));
    EXPECT_TRUE(cache->IsVersionCached("b", H(1)));
    // The half-written file carries the name of H(2), but must not be taken for a stored version.
    EXPECT_EQ(cache->VersionCount("b"), 1);
    EXPECT_EQ(cache->BytesUsed(), a.size() + b.size());
    EXPECT_EQ(FilesIn(cache->path()),
              (std::vector<std::string>{"archives/a/" + H(1).ToString() + ".zip", "archives/b/" + H(1).ToString() + ".zip"}));

    // Room for two of three equal archives, so storing c pushes out whichever of a and b was used
    // longer ago.
    cache->SetMaximumBytes(a.size() + c.size());
    ASSERT_TRUE(cache->Store("c", H(1), c, Expect(c)));
    EXPECT_TRUE(cache->IsCached("a"));  // used after b in the earlier run
    EXPECT_FALSE(cache->IsCached("b"));
}

TEST(ArchiveCache, ADamagedIndexOnlyForgetsTheUseOrder) {
    rt::testing::World world;
    const std::string a = Zip("a");
    {
        auto cache = ArchiveCache::Open("main");
        ASSERT_TRUE(cache->Store("a", H(1), a, Expect(a)));
    }
    rt::BackgroundWrites::WaitIdle();  // the closed cache's index is on the disk before it is damaged
    // A write of the index still under way could replace this text with a sound index, and the
    // test would then prove nothing.
    ASSERT_TRUE(rt::WriteFileAtomic(world.dataDir() / "ContentCache" / "main" / "index.json", "{not json"));
    auto cache = ArchiveCache::Open("main");
    ASSERT_TRUE(cache);
    // The version is found again although the index cannot be parsed, so the archive files alone
    // must be enough to list what is cached.
    EXPECT_TRUE(cache->IsVersionCached("a", H(1)));
    EXPECT_TRUE(world.log().Contains(rt::LogLevel::Warning, "index is damaged"));
}
