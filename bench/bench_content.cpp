/*
 * Times two content operations: looking up every version of a manifest in the archive cache, and
 * opening an archive to read one scene from it. The first fills its cache during setup, so the
 * timed loop only does lookups; the second repeats both the open and the read in each iteration.
 * Both need the baked Linux content on disk and skip with an error when it cannot be read.
 */
#include <benchmark/benchmark.h>

#include "runtime/content/Archive.h"
#include "runtime/content/ArchiveCache.h"
#include "runtime/content/ContentPaths.h"
#include "runtime/content/Manifest.h"
#include "runtime/platform/DataDirectory.h"
#include "tests/support/World.h"

namespace {

// 500 archive versions checked against a cache that holds half of them.
void BM_CheckVersionsAgainstCache(benchmark::State& state) {
    rt::testing::World world;
    auto cache = rt::ArchiveCache::Open("main");
    std::vector<rt::ManifestEntry> entries;
    for (uint64_t i = 0; i < 500; ++i) {
        rt::ManifestEntry e;
        e.name = "archive_" + std::to_string(i);
        // Each entry gets its own hash: entry 3 has the pair 23758 and 3.
        e.hash = rt::Hash128{i * 7919 + 1, i};
        entries.push_back(e);
    }
    // A cached version needs a real zip on disk; a tiny one is enough here.
    auto base = rt::ReadFile(rt::ContentPaths::BakedContentDir() / "Linux" / "collections_scene");
    if (!base) {
        state.SkipWithError("bake the content first");
        return;
    }
    // Stores indexes 0, 2, 4 up to 498, all with the same bytes, which leaves 250 entries out.
    for (size_t i = 0; i < entries.size(); i += 2) cache->Store(entries[i].name, entries[i].hash, *base, {});
    rt::Manifest manifest(entries);
    for (auto _ : state) {
        int cached = 0;
        for (const auto& name : manifest.GetAllAssetBundles())
            cached += cache->IsVersionCached(name, manifest.GetAssetBundleHash(name)) ? 1 : 0;
        benchmark::DoNotOptimize(cached);
    }
}
BENCHMARK(BM_CheckVersionsAgainstCache)->Unit(benchmark::kMillisecond);

// Opens the baked counter archive and reads its scene file.
void BM_OpenArchiveAndReadScene(benchmark::State& state) {
    const auto path = rt::ContentPaths::BakedContentDir() / "Linux" / "counter_scene";
    for (auto _ : state) {
        // Opened anew in each iteration, so the cost of opening is part of the result.
        auto a = rt::Archive::OpenFile(path, "counter_scene");
        if (!a) {
            state.SkipWithError("bake the content first");
            return;
        }
        auto scene = a->Read(a->SceneEntry("Counter").value_or(""));
        benchmark::DoNotOptimize(scene);
    }
}
BENCHMARK(BM_OpenArchiveAndReadScene)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
