// Building a scene of 2,000 objects with 5,000 components from a scene file.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "runtime/core/Behaviour.h"
#include "runtime/core/Engine.h"
#include "runtime/scenefile/AssetSource.h"
#include "runtime/scenefile/JsonRead.h"
#include "runtime/scenefile/SceneFile.h"
#include "tests/support/World.h"

namespace {

// Describe ties the names used in the scene text to members, so they must match the keys MakeScene
// writes. target is a reference written as an object's name, which gives the loader links to
// resolve.
class BenchSpinner : public rt::Behaviour {
public:
    float speed = 1;
    rt::Vec3 axis{0, 1, 0};
    rt::Ref<rt::GameObject> target;
    static void Describe(rt::Fields<BenchSpinner>& f) {
        f.Field("speed", &BenchSpinner::speed).Field("axis", &BenchSpinner::axis).Field("target", &BenchSpinner::target);
    }
};

// Covers the other kinds of value: a string, a colour written as hex text and a list of integers.
class BenchLabel : public rt::Behaviour {
public:
    std::string text;
    rt::Color tint;
    std::vector<int> values;
    static void Describe(rt::Fields<BenchLabel>& f) {
        f.Field("text", &BenchLabel::text).Field("tint", &BenchLabel::tint).Field("values", &BenchLabel::values);
    }
};

// 100 rows of a row object and 19 items: 2,000 objects. Every object has two components and every
// other item a third: 5,000 in all (transforms not counted).
std::string MakeScene() {
    using nlohmann::json;
    json rows = json::array();
    for (int r = 0; r < 100; ++r) {
        json row = {{"name", "Row" + std::to_string(r)}};
        json children = json::array();
        for (int i = 0; i < 19; ++i) {
            // Numbers run on across rows with one left out for the row object: row 0 has 0 to 18,
            // row 1 has 20 to 38.
            int n = r * 20 + i;
            // nlohmann turns a braced list of string-led pairs into an object, so json::array
            // states outright that this outer list is an array. Each target names the item's own
            // row, which is in the same scene.
            json comps = json::array({
                {{"type", "BenchSpinner"}, {"fields", {{"speed", n * 0.5}, {"target", "Row" + std::to_string(r)}}}},
                {{"type", "BenchLabel"}, {"fields", {{"text", "item"}, {"tint", "#FF8000FF"}, {"values", {1, 2, 3}}}}},
            });
            // r * 20 is even, so this picks items 0, 2, up to 18: 10 of the 19. A row then holds 2
            // + 19 * 2 + 10 = 50 components, and 100 rows hold 5,000.
            if (n % 2 == 0) comps.push_back({{"type", "BenchSpinner"}, {"fields", {{"axis", {1, 0, 0}}}}});
            children.push_back({{"name", "Item" + std::to_string(i)},
                                {"transform", {{"position", {i, 0, r}}, {"rotation", {0, i * 10, 0}}}},
                                {"components", comps}});
        }
        row["components"] = json::array({{{"type", "BenchSpinner"}}, {{"type", "BenchLabel"}}});
        row["children"] = children;
        rows.push_back(row);
    }
    return json{{"name", "Bench"}, {"children", rows}}.dump();
}

void BM_LoadSceneFile(benchmark::State& state) {
    // Keeps lesser log messages off the console, where printing them would add to the measured
    // time.
    rt::Log::SetConsoleLevel(rt::LogLevel::Error);
    const std::string text = MakeScene();
    rt::testing::World world;
    rt::MemoryAssetSource assets;
    size_t objects = 0, components = 0;
    for (auto _ : state) {
        std::vector<rt::GameObject*> roots;
        // Parse, build, wire references, then Awake/OnEnable of every component.
        bool ok = rt::SceneFile::LoadScene(text, "scenes/Bench.json", &assets, &roots);
        // Counting, the first frame and the clean-up stay off the clock; only the load is
        // measured.
        state.PauseTiming();
        if (!ok) state.SkipWithError("the scene did not load");
        objects = components = 0;
        for (auto& go : world.engine().Objects()) {
            ++objects;
            // The one taken off is the object's transform.
            components += go->components().size() - 1;
        }
        world.Step(1);  // their first frame
        // The scene must be gone before the next load, or objects would pile up and both counters
        // would climb. Destroy is followed by ProcessDestroys so the removal happens here, with
        // the timer stopped.
        for (rt::GameObject* r : roots) rt::Destroy(r);
        world.engine().ProcessDestroys();
        state.ResumeTiming();
    }
    state.counters["objects"] = static_cast<double>(objects);
    state.counters["components"] = static_cast<double>(components);
    state.counters["file_bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_LoadSceneFile)->Unit(benchmark::kMillisecond);

// The peers: a document built by nlohmann's parser, and the one the loader built before it
// read simdjson's values directly (simdjson into an nlohmann document).
void BM_ParseSceneFile(benchmark::State& state) {
    const std::string text = MakeScene();
    for (auto _ : state) {
        // doc lives for one iteration, so freeing the tree is timed along with building it.
        auto doc = nlohmann::json::parse(text);
        benchmark::DoNotOptimize(doc);
    }
}
BENCHMARK(BM_ParseSceneFile)->Unit(benchmark::kMillisecond);

void BM_ReadSceneFile(benchmark::State& state) {
    const std::string text = MakeScene();
    std::string why;
    for (auto _ : state) {
        nlohmann::json doc;
        if (rt::scenefile::ReadJson(text, doc, why) != rt::scenefile::JsonFault::None) state.SkipWithError(why.c_str());
        benchmark::DoNotOptimize(doc);
    }
}
BENCHMARK(BM_ReadSceneFile)->Unit(benchmark::kMillisecond);

}  // namespace

// These are the two types MakeScene names under "type", so a renamed class needs its scene text
// changed as well.
RT_REGISTER_COMPONENT(BenchSpinner);
RT_REGISTER_COMPONENT(BenchLabel);

BENCHMARK_MAIN();
