/*
 * Checks the manifest's JSON reading and writing, its dependency walk and its refusal of bad
 * input, along with the name and hash types it is built on. Manifests come either from
 * ManifestEntry values made by a helper or from JSON text pasted together by another, and the
 * parsed result is compared with the source or the logged error with an expected fragment. No
 * archive the entries describe exists: their hashes, sizes and checksums are made up and need only
 * be well formed. Tests that look at the log create a World first.
 */
#include <gtest/gtest.h>

#include "runtime/content/Archive.h"
#include "runtime/content/ContentName.h"
#include "runtime/content/Manifest.h"
#include "tests/runtime/content/ContentTestSupport.h"
#include "tests/support/World.h"

using rt::Manifest;
using rt::ManifestEntry;

namespace {
// Has the shape of a SHA-256 checksum, 64 hex digits, which is what the parser asks for; no data
// in these tests hashes to it.
const std::string kSha(64, 'a');

ManifestEntry Entry(std::string name, std::vector<std::string> deps = {}) {
    ManifestEntry e;
    e.name = std::move(name);
    // The low half of the hash and the size come from the name's length: "data" gives size 1004
    // and "counter_scene" 1013. Names of equal length therefore share both values.
    e.hash = rt::Hash128{0x0123456789abcdefull, e.name.size()};
    e.size = 1000 + e.name.size();
    e.sha256 = kSha;
    e.dependencies = std::move(deps);
    return e;
}

// The name is pasted in unescaped, so a caller must pass it as JSON would spell it: "a\\\\b" in
// C++ becomes a\\b in the text and a\b once parsed. A non-empty extra has to begin with its own
// comma.
std::string ArchiveJson(const std::string& name, const std::string& extra = "") {
    return R"({"name":")" + name + R"(","hash":"0123456789abcdef0123456789abcdef","size":10,"sha256":")" + kSha +
           "\"" + extra + "}";
}
}  // namespace

TEST(Manifest, RoundTripsThroughJsonAndItsArchive) {
    rt::testing::World world;
    Manifest m({Entry("data"), Entry("counter_scene", {"data"}), Entry("nigiri_scene.hd", {"data"}),
                Entry("nigiri_scene.sd", {"data"})});
    auto parsed = Manifest::Parse(m.ToJson(), "test");
    ASSERT_TRUE(parsed);
    // The platform was not given above, so this is what a manifest built from entries alone
    // carries through the JSON.
    EXPECT_EQ(parsed->platform(), "Linux");
    EXPECT_EQ(parsed->GetAllAssetBundles(), m.GetAllAssetBundles());
    EXPECT_EQ(parsed->GetAllAssetBundlesWithVariant(), (std::vector<std::string>{"nigiri_scene.hd", "nigiri_scene.sd"}));
    EXPECT_EQ(parsed->GetAssetBundleHash("counter_scene"), m.GetAssetBundleHash("counter_scene"));
    // An unknown name yields an invalid hash instead of a failure, so callers must test IsValid.
    EXPECT_FALSE(parsed->GetAssetBundleHash("unknown").IsValid());
    EXPECT_EQ(parsed->Find("data")->size, m.Find("data")->size);
    EXPECT_EQ(parsed->GetDirectDependencies("counter_scene"), std::vector<std::string>{"data"});

    // A manifest is shipped as a zip with one fixed entry name, and FromArchive looks for it
    // there.
    auto archive = rt::Archive::OpenMemory(MakeZip({{Manifest::kEntryName, m.ToJson()}}), "Linux");
    ASSERT_TRUE(archive);
    auto fromArchive = Manifest::FromArchive(*archive);
    ASSERT_TRUE(fromArchive);
    EXPECT_EQ(fromArchive->GetAllAssetBundles().size(), 4u);
}

TEST(Manifest, WhatParsesWritesBackToTheSameManifest) {
    rt::testing::World world;
    struct Case {
        const char* what;
        std::string json;
    };
    // The largest size is 2^64 - 1, which neither a signed 64-bit integer nor a double can hold
    // exactly, so it would show a conversion through either.
    const Case cases[] = {
        {"no platform", "{\"archives\":[" + ArchiveJson("data") + "]}"},
        {"a platform", "{\"platform\":\"Linux\",\"archives\":[" + ArchiveJson("data") + "]}"},
        {"no archives", "{\"platform\":\"Linux\",\"archives\":[]}"},
        {"dependencies and variants",
         "{\"archives\":[" + ArchiveJson("data") + "," + ArchiveJson("nigiri_scene.hd", ",\"dependencies\":[\"data\"]") + "]}"},
        {"the largest size", "{\"archives\":[" +
                                 std::string(R"({"name":"big","hash":"0123456789abcdef0123456789abcdef","size":18446744073709551615,"sha256":")") +
                                 kSha + "\"}]}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto first = Manifest::Parse(c.json, "test");
        ASSERT_TRUE(first);
        auto second = Manifest::Parse(first->ToJson(), "written");
        ASSERT_TRUE(second) << first->ToJson();
        // Compares the two written texts, not the input, because the input may leave out fields
        // that writing fills in.
        EXPECT_EQ(second->ToJson(), first->ToJson());
        EXPECT_EQ(second->platform(), first->platform());
        EXPECT_EQ(second->GetAllAssetBundles(), first->GetAllAssetBundles());
        for (const auto& name : first->GetAllAssetBundles()) {
            EXPECT_EQ(second->Find(name)->size, first->Find(name)->size);
            EXPECT_EQ(second->GetDirectDependencies(name), first->GetDirectDependencies(name));
        }
    }
}

TEST(Manifest, DependenciesAreCollectedOnceEvenInACycle) {
    // The graph has two loops, a to b to a and b to c to d to b. A walk that did not remember
    // visited names would never end, and a itself must stay out of its own result although b names
    // it.
    Manifest m({Entry("a", {"b", "c"}), Entry("b", {"c", "a"}), Entry("c", {"d"}), Entry("d", {"b"})});
    EXPECT_EQ(m.GetAllDependencies("a"), (std::vector<std::string>{"b", "c", "d"}));
    EXPECT_TRUE(m.GetAllDependencies("unknown").empty());
}

TEST(Manifest, RefusesBadManifests) {
    rt::testing::World world;
    struct Case {
        const char* what;
        std::string json;
        // A fragment of the expected error. Where one field is at fault it is a path into the JSON
        // with indexes from zero, so /archives/0/hash is the first archive's hash.
        const char* logged;
    };
    auto wrap = [](const std::string& archives) { return R"({"platform":"Linux","archives":[)" + archives + "]}"; };
    // The rejected names include URL forms as well as path forms: "%2e%2e" decodes to ".." and
    // "data?x=1" would start a query. Each entry is otherwise well formed, so the logged fragment
    // shows which rule refused it.
    const Case cases[] = {
        {"not JSON", "{", "not valid JSON"},
        {"no list", R"({"platform":"Linux"})", "/archives"},
        {"parent segment", wrap(ArchiveJson("..")), "unsafe archive name '..'"},
        {"path in a name", wrap(ArchiveJson("../../etc/passwd")), "unsafe archive name"},
        {"slash", wrap(ArchiveJson("a/b")), "unsafe archive name"},
        {"backslash", wrap(ArchiveJson("a\\\\b")), "unsafe archive name"},
        {"space", wrap(ArchiveJson("a b")), "unsafe archive name"},
        {"escaped dots", wrap(ArchiveJson("%2e%2e")), "unsafe archive name"},
        {"query", wrap(ArchiveJson("data?x=1")), "unsafe archive name"},
        {"empty name", wrap(ArchiveJson("")), "unsafe archive name"},
        {"twice", wrap(ArchiveJson("data") + "," + ArchiveJson("data")), "listed twice"},
        {"short hash", wrap(R"({"name":"data","hash":"0123","size":1,"sha256":")" + kSha + "\"}"), "/archives/0/hash"},
        {"hash not hex", wrap(R"({"name":"data","hash":"0123456789abcdef0123456789abcdeg","size":1,"sha256":")" + kSha + "\"}"),
         "/archives/0/hash"},
        {"negative size", wrap(R"({"name":"data","hash":"0123456789abcdef0123456789abcdef","size":-1,"sha256":")" + kSha + "\"}"),
         "/archives/0/size"},
        {"bad checksum", wrap(R"({"name":"data","hash":"0123456789abcdef0123456789abcdef","size":1,"sha256":"ab"})"),
         "/archives/0/sha256"},
        {"unsafe dependency", wrap(ArchiveJson("data", R"(,"dependencies":["../x"])")), "/archives/0/dependencies/0"},
        {"unknown dependency", wrap(ArchiveJson("data", R"(,"dependencies":["other"])")), "'other' is not in the manifest"},
        {"unsafe platform", R"({"platform":"../Linux","archives":[]})", "/platform"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        world.log().Clear();
        EXPECT_FALSE(Manifest::Parse(c.json, "Linux"));
        EXPECT_TRUE(world.log().Contains(rt::LogLevel::Error, c.logged)) << c.json;
        // The second argument of Parse is the name that appears in the log, so an error can be
        // traced to its source.
        EXPECT_TRUE(world.log().Contains(rt::LogLevel::Error, "Manifest Linux"));
    }
}

TEST(ContentName, AcceptsOnlyPlainSegments) {
    struct Case {
        const char* name;
        bool archive;
        bool path;
    };
    // The two columns differ for one row: a slash between plain segments is fine in an entry path
    // but not in an archive name. Empty segments, as in "a//b" and "a/", and bytes outside ASCII
    // are refused for both.
    const Case cases[] = {
        {"counter_scene", true, true},  {"nigiri_scene.hd", true, true}, {"a-b_c.9", true, true},
        {"meshes/plate.glb", false, true}, {"..", false, false},         {".", false, false},
        {"a/../b", false, false},       {"/abs", false, false},          {"a//b", false, false},
        {"a/", false, false},           {"", false, false},              {"caf\xc3\xa9", false, false},
        {"a\\b", false, false},         {"a:b", false, false},           {"a%2fb", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rt::ContentName::IsSafeArchiveName(c.name), c.archive);
        EXPECT_EQ(rt::ContentName::IsSafePath(c.name), c.path);
    }
    EXPECT_EQ(rt::ContentName::BaseName("nigiri_scene.hd"), "nigiri_scene");
    EXPECT_EQ(rt::ContentName::Variant("nigiri_scene.hd"), "hd");
    // A name without a dot has an empty variant, not an error.
    EXPECT_EQ(rt::ContentName::Variant("data"), "");
}

TEST(Hash128, ParsesAndPrintsThirtyTwoHexDigits) {
    // Upper-case digits are accepted but printed in lower case, so one hash has one spelling.
    auto h = rt::Hash128::Parse("0123456789ABCDEFfedcba9876543210");
    ASSERT_TRUE(h);
    EXPECT_EQ(h->ToString(), "0123456789abcdeffedcba9876543210");
    // Words go in from the most significant: the first gives the first eight digits of the text.
    EXPECT_EQ(rt::Hash128::FromWords(0x01234567, 0x89abcdef, 0xfedcba98, 0x76543210), *h);
    // Empty, too short, one digit too long (33), and the right length with a last character that
    // is not hex.
    for (const char* bad : {"", "0123", "0123456789abcdef0123456789abcdef0", "0123456789abcdef0123456789abcdeZ"})
        EXPECT_FALSE(rt::Hash128::Parse(bad)) << bad;
}
