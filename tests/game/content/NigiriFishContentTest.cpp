// The nigiri kitchen's per-fish content as the baker ships it: every fish the aquarium can hand
// over has a configuration whose templates work, and the caught fish really lands, cuts and
// slices.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "game/kitchen/cutting/CutNetaOperation.h"
#include "game/kitchen/nigiri/CuttableReplacer.h"
#include "game/kitchen/nigiri/NigiriNeta.h"
#include "game/kitchen/nigiri/NigiriNetaConfig.h"
#include "game/kitchen/nigiri/SoftbodyCuttableReplacer.h"
#include "game/kitchen/physics/SoftbodySleeper.h"
#include "game/menus/AquariumFish.h"
#include "runtime/content/Archive.h"
#include "runtime/content/ContentPaths.h"
#include "runtime/core/Engine.h"
#include "runtime/core/GameObject.h"
#include "runtime/geometry/CutFaceUvMapper.h"
#include "runtime/input/Input.h"
#include "runtime/geometry/MeshSplit.h"
#include "runtime/geometry/MeshSplitter.h"
#include "runtime/particles/ParticleSolver.h"
#include "runtime/particles/SoftBody.h"
#include "runtime/physics/BoxCollider.h"
#include "runtime/physics/MeshCollider.h"
#include "runtime/physics/Rigidbody.h"
#include "runtime/render/Camera.h"
#include "runtime/render/Material.h"
#include "runtime/render/MeshFilter.h"
#include "runtime/render/MeshRenderer.h"
#include "runtime/render/SkinnedMeshRenderer.h"
#include "runtime/render/Texture.h"
#include "runtime/scenefile/ArchiveScenes.h"
#include "tests/support/World.h"

namespace sushi {
namespace {

using NetaType = SushiConfig::NigiriNetaType;

// One baked archive as an asset source, as the game reads it after the download.
struct Baked {
    // If the archive does not open, source stays null, and callers have to check it before
    // loading. SetUp does so for both archives.
    explicit Baked(const std::string& file) {
        archive = rt::Archive::OpenFile(rt::ContentPaths::BakedContentDir() / rt::ContentPaths::kPlatformFolder / file, file);
        if (archive) source = std::make_unique<rt::ArchiveAssetSource>(archive);
    }
    std::shared_ptr<rt::Archive> archive;
    std::unique_ptr<rt::ArchiveAssetSource> source;
};

// The fish the aquarium can select, by the suffix of their templates: what the player may bring.
std::map<std::string, NetaType> SelectableFish(Baked& aquarium) {
    std::map<std::string, NetaType> out;
    for (const std::string& entry : aquarium.archive->Entries()) {
        if (!entry.starts_with("templates/fish_") || !entry.ends_with(".json")) continue;
        auto* fish = aquarium.source->Load<rt::GameObject>(entry);
        auto* marker = fish ? fish->GetComponent<AquariumFish>() : nullptr;
        if (!marker) continue;
        // The prefix "templates/fish_" has 15 characters and ".json" has 5. For
        // "templates/fish_tuna.json", 24 characters long, that leaves 4 from position 15, which is
        // "tuna".
        out[entry.substr(15, entry.size() - 15 - 5)] = marker->netaType;
    }
    return out;
}

// The world is declared first, so it exists before the archives are opened and is destroyed after
// them.
struct NigiriContent : ::testing::Test {
    rt::testing::World world;
    Baked aquarium{"aquarium_scene"};
    Baked nigiri{"nigiri_scene.sd"};

    void SetUp() override {
        ASSERT_TRUE(aquarium.source && nigiri.source) << "the baked archives are missing";
        fish = SelectableFish(aquarium);
        // Entries that do not load or carry no AquariumFish are passed over silently in
        // SelectableFish. This floor keeps the loops over fish from passing on an empty or badly
        // shrunken map; a fatal failure here keeps the test body from running.
        ASSERT_GE(fish.size(), 30u) << "the aquarium's fish did not load";
    }
    // Takes the same suffix that names the fish in the aquarium, which is what ties the two
    // archives together. Returns null if either the template or its component is missing.
    NigiriNetaConfig* Config(const std::string& suffix) {
        auto* go = nigiri.source->Load<rt::GameObject>("templates/nigiri_config_" + suffix);
        return go ? go->GetComponent<NigiriNetaConfig>() : nullptr;
    }
    std::map<std::string, NetaType> fish;
};

TEST_F(NigiriContent, EverySelectableFishHasAConfigurationWithWorkingTemplates) {
    // Keyed by type, so a second fish with the same type makes emplace report false and is caught
    // even though its suffix differs.
    std::map<NetaType, std::string> configured;
    for (const auto& [suffix, type] : fish) {
        SCOPED_TRACE(suffix);
        NigiriNetaConfig* config = Config(suffix);
        ASSERT_TRUE(config) << "no templates/nigiri_config_" << suffix;
        EXPECT_EQ(config->netaType, type);
        EXPECT_EQ(config->itemType, type) << "the menu icon of the fish";
        EXPECT_TRUE(configured.emplace(config->netaType, suffix).second) << "two fish share a configuration";

        // The slice: the topping it counts, and a look the cut-scene's flying slices can borrow.
        rt::GameObject* slice = config->NetaPrefab.get();
        ASSERT_TRUE(slice) << "no slice template";
        auto* marker = slice->GetComponent<NigiriNeta>();
        ASSERT_TRUE(marker);
        EXPECT_EQ(marker->netaType, type);
        auto* skin = slice->GetComponentInChildren<rt::SkinnedMeshRenderer>(true);
        ASSERT_TRUE(skin);
        // The order of the conditions matters: the material is tested before its texture is asked
        // for.
        EXPECT_TRUE(skin->sharedMesh() && skin->sharedMaterial() && skin->sharedMaterial()->mainTexture());
        EXPECT_TRUE(slice->GetComponent<rt::Rigidbody>() && slice->GetComponent<rt::MeshCollider>() &&
                    slice->GetComponent<SoftbodySleeper>());

        // A fish that skips the cutting goes straight to slices, so it needs no fish to drop and
        // none of the checks below apply to it.
        if (config->skipCutPhase) continue;
        rt::GameObject* caught = config->CaughtFishPrefab.get();
        ASSERT_TRUE(caught) << "a fish that is cut needs the fish that drops onto the board";
        rt::GameObject* cuttable = nullptr;
        // Either kind of replacer will do, and both name the fish that takes over in their
        // CuttablePrefab. If neither is there, cuttable stays null and the next check fails.
        if (auto* r = caught->GetComponent<CuttableReplacer>()) cuttable = r->CuttablePrefab.get();
        if (auto* r = caught->GetComponent<SoftbodyCuttableReplacer>()) cuttable = r->CuttablePrefab.get();
        ASSERT_TRUE(cuttable) << "the caught fish is replaced by nothing";
        EXPECT_TRUE(cuttable->GetComponent<rt::MeshSplitter>());
        auto* look = caught->GetComponentInChildren<rt::SkinnedMeshRenderer>(true);
        ASSERT_TRUE(look && look->sharedMesh()) << "the replacer bakes the fish's pose from its skinned renderer";
    }
    EXPECT_EQ(configured.size(), fish.size());
}

// The kitchen finds a fish's configuration only in its scene's list; there is no fallback.
TEST_F(NigiriContent, TheKitchenSceneListsAConfigurationForEverySelectableFish) {
    auto text = nigiri.archive->Read("Nigiri.json");
    ASSERT_TRUE(text);
    // The last argument turns exceptions off, so bad JSON yields a discarded value that the next
    // line can report as an ordinary failure.
    const auto scene = nlohmann::json::parse(*text, nullptr, false);
    ASSERT_FALSE(scene.is_discarded());
    std::vector<std::string> listed;
    // A std::function is used because the lambda calls itself for every child, which a plain auto
    // variable could not do. The defaults given to value() let objects without components or
    // children pass.
    std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& o) {
        for (const auto& c : o.value("components", nlohmann::json::array()))
            if (c.value("type", "") == "NirigiNetaConfigReference")
                for (const auto& ref : c["fields"].value("configs", nlohmann::json::array())) listed.push_back(ref.value("asset", ""));
        for (const auto& child : o.value("children", nlohmann::json::array())) walk(child);
    };
    walk(scene);
    // The type name in the walk has to match the scene file letter for letter; if it did not,
    // nothing would be listed and this check would say so.
    ASSERT_FALSE(listed.empty()) << "the kitchen scene has no configuration list";
    std::map<NetaType, int> found;
    for (const std::string& path : listed) {
        auto* go = nigiri.source->Load<rt::GameObject>(path);
        auto* config = go ? go->GetComponent<NigiriNetaConfig>() : nullptr;
        ASSERT_TRUE(config) << path;
        ++found[config->netaType];
    }
    for (const auto& [suffix, type] : fish) {
        // Indexing the map creates a count of 0 for a type that was never listed, so a missing
        // fish is reported as 0 times and a double entry as 2.
        EXPECT_EQ(found[type], 1) << suffix << ": the kitchen lists it " << found[type] << " times";
    }
}

TEST_F(NigiriContent, EveryCutFishIsClosedAndShowsFleshWhereItIsCut) {
    for (const auto& [suffix, type] : fish) {
        SCOPED_TRACE(suffix);
        NigiriNetaConfig* config = Config(suffix);
        ASSERT_TRUE(config);
        if (config->skipCutPhase) continue;
        auto* look = config->CaughtFishPrefab->GetComponentInChildren<rt::SkinnedMeshRenderer>(true);
        ASSERT_TRUE(look);
        const rt::Mesh& mesh = *look->sharedMesh();
        // Checked before the split because the cut face can only be filled properly where the
        // surface has no holes.
        ASSERT_TRUE(rt::IsClosedMesh(mesh)) << "an open mesh cannot be cut";
        rt::GameObject* cuttable = config->CaughtFishPrefab->GetComponent<CuttableReplacer>()->CuttablePrefab.get();
        auto* mapper = cuttable->GetComponent<rt::CutFaceUvMapper>();
        ASSERT_TRUE(mapper);

        // A cut across the middle of the body, as a swipe from top to bottom makes it.
        rt::Mesh above, below;
        // The plane goes through the centre of the bounds with its normal along x, so it parts the
        // body into two halves along x. The mapper's rectangle decides which area of the texture
        // the new face shows.
        const rt::SplitResult r = rt::SplitMesh(mesh, {mesh.bounds().center, {1, 0, 0}}, mapper->rect(), above, below);
        ASSERT_TRUE(r.ok()) << rt::SplitStatusName(r.status);
        // The cut face samples the flesh, below the palette of the parts' colours.
        const auto& cap = above.GetTriangles(above.subMeshCount() - 1);
        ASSERT_FALSE(cap.empty());
        for (int i : cap) {
            const rt::Vec2 uv = above.uv()[static_cast<size_t>(i)];
            ASSERT_TRUE(uv.x >= 0 && uv.x <= 1 && uv.y >= 0 && uv.y < 0.75f) << "the cut face reaches the palette";
        }
        const rt::Texture* texture = look->sharedMaterial()->mainTexture();
        ASSERT_TRUE(texture);
        // Most of the flesh is not the colour of the fish's skin (its first palette cell).
        const rt::Color skin = texture->Sample(0.5f / 8, 1 - 0.5f / 8);
        int skinColoured = 0;
        // Takes 100 samples with u from 0.05 to 0.86 and v from 0.05 to 0.635, all below the
        // palette. Fewer than half of them may equal the skin's colour.
        for (int i = 0; i < 10; ++i)
            for (int j = 0; j < 10; ++j)
                if (texture->Sample(0.05f + 0.09f * i, 0.05f + 0.065f * j) == skin) ++skinColoured;
        EXPECT_LT(skinColoured, 50) << "the flesh looks like the skin";
    }
}

// A board, and the solver the slices need.
struct Board {
    // The box is 0.2 thick and centred at y = -0.1, so its upper face lies at y = 0, the height
    // the camera looks at and the fish falls to.
    Board() {
        auto* go = rt::GameObject::Create("Board");
        go->transform()->set_position({0, -0.1f, 0});
        go->AddComponent<rt::BoxCollider>()->set_size({6, 0.2f, 4});
    }
};

TEST_F(NigiriContent, ACaughtFishLandsOnTheBoardBecomesItsCuttableFishAndIsCutByASwipe) {
    for (const char* suffix : {"salmon", "tuna", "octopus", "eel"}) {
        SCOPED_TRACE(suffix);
        Board board;
        // The kitchen's camera over the board, cutting once the fish lies there.
        auto* eye = rt::GameObject::Create("KitchenCamera");
        // The object is put together while inactive, so the camera, its position and the cutting
        // operation are all there when it becomes active. Cutting is then switched off until the
        // fish lies on the board.
        eye->SetActive(false);
        eye->transform()->set_position({0, 3, -3});
        eye->transform()->LookAt({0, 0, 0});
        auto* camera = eye->AddComponent<rt::Camera>();
        auto* cut = eye->AddComponent<CutNetaOperation>();
        eye->SetActive(true);
        cut->set_enabled(false);

        NigiriNetaConfig* config = Config(suffix);
        ASSERT_TRUE(config && config->CaughtFishPrefab.get());
        auto* parent = rt::GameObject::Create("CuttableFishParent");
        rt::GameObject* caught = rt::Instantiate(config->CaughtFishPrefab.get(), parent->transform(), false);
        // Starts 1.5 above the board's surface, so the fish really has to fall before it can be
        // replaced.
        caught->transform()->set_localPosition({0, 1.5f, 0});
        auto* replacer = caught->GetComponent<CuttableReplacer>();
        ASSERT_TRUE(replacer);
        bool replaced = false;
        // Set before the world takes its first step with this fish, so the landing cannot happen
        // unnoticed.
        replacer->OnReplaceCompleteCallback = [&] { replaced = true; };
        ASSERT_TRUE(world.RunUntil([&] { return replaced; }, 300)) << "the fish never landed";
        world.Step(2);
        // Searched for under the parent, because the cuttable fish takes the caught one's place
        // there; the pointers to the caught fish are not used again after the replacement.
        auto* splitter = parent->GetComponentInChildren<rt::MeshSplitter>();
        ASSERT_TRUE(splitter && splitter->IsReady());
        EXPECT_LT(splitter->transform()->position().y, 1.0f) << "it fell onto the board";
        ASSERT_TRUE(splitter->mesh());
        // Baking a pose moves vertices but neither adds nor removes any, so the count has to equal
        // that of the template's skinned mesh.
        EXPECT_EQ(splitter->mesh()->vertexCount(),
                  config->CaughtFishPrefab->GetComponentInChildren<rt::SkinnedMeshRenderer>(true)->sharedMesh()->vertexCount());
        EXPECT_TRUE(splitter->GetComponent<rt::MeshRenderer>()->sharedMaterial());

        // A stroke down the screen across the middle of the fish.
        cut->set_enabled(true);
        const rt::Vec3 c = splitter->Center();
        auto screen = [&](rt::Vec3 p) {
            const rt::Vec3 s = camera->WorldToScreenPoint(p);
            return rt::Vec2(s.x, s.y);
        };
        // The ends are worked out only now, when the fish has come to rest. They differ in z
        // alone, from -1.2 to 1.2 around its centre, so the stroke crosses the body at constant x.
        const rt::Vec2 from = screen(c + rt::Vec3(0, 0.1f, -1.2f)), to = screen(c + rt::Vec3(0, 0.1f, 1.2f));
        rt::Input::FeedPointerDown(0, from);
        world.Step();
        for (int k = 1; k <= 16; ++k) {
            // Each of the 16 moves gets a frame of its own, as a real drag would. At k = 8 the
            // pointer is halfway, and at k = 16 it has reached the point where it is released.
            rt::Input::FeedPointerMove(0, from + (to - from) * (static_cast<float>(k) / 16));
            world.Step();
        }
        rt::Input::FeedPointerUp(0, to);
        world.Step(2);
        // The whole stroke has to count as one cut, however many moves it was made of.
        EXPECT_EQ(cut->NumberOfCutting(), 1) << "the swipe did not cut the fish";
        EXPECT_GE(cut->GetCutObjectCount(), 1) << "no usable piece";
        rt::Destroy(parent);
        rt::Destroy(eye);
        // Gives the destruction a frame to take effect before the next fish brings its own parent
        // and camera.
        world.Step();
    }
}

TEST_F(NigiriContent, ASliceIsASoftBodyThatCanBeTouchedFromTheStart) {
    for (const char* suffix : {"salmon", "scallop", "shrimp", "eel"}) {
        SCOPED_TRACE(suffix);
        NigiriNetaConfig* config = Config(suffix);
        ASSERT_TRUE(config && config->NetaPrefab.get());
        auto* solver = rt::GameObject::Create("Solver")->AddComponent<rt::ParticleSolver>();
        // The slice is created below the solver's object, and isInSolver() further down checks
        // that its soft body has joined a solver.
        rt::GameObject* slice = rt::Instantiate(config->NetaPrefab.get(), solver->transform(), false);
        // A kinematic body is not moved by gravity. There is no board in this test, so the slice
        // would otherwise drop during the steps below.
        slice->GetComponent<rt::Rigidbody>()->set_isKinematic(true);
        world.Step(3);
        auto* hull = slice->GetComponent<rt::MeshCollider>();
        ASSERT_TRUE(hull);
        // Checked after only three frames, because the collider needs its shape almost at once if
        // the slice is to be touched from the start.
        EXPECT_TRUE(hull->sharedMesh()) << "nothing to touch";
        auto* body = slice->GetComponentInChildren<rt::SoftBody>();
        ASSERT_TRUE(body);
        EXPECT_TRUE(body->isInSolver());
        EXPECT_GE(body->particleCount(), 8) << "too few particles to sag";
        // The log belongs to the fixture's world and is shared by all four fish, so a warning from
        // an early one fails the later rounds too; the first suffix reported is the one to look
        // at.
        EXPECT_EQ(world.log().Count(rt::LogLevel::Warning) + world.log().Count(rt::LogLevel::Error), 0);
        // The slice hangs below the solver's object and goes with it, so the next fish starts with
        // a solver of its own.
        rt::Destroy(solver->gameObject());
        world.Step();
    }
}

}  // namespace
}  // namespace sushi
