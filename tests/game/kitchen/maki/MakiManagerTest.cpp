/*
 * Checks the bookkeeping around a maki roll: its size from the number of fillings, the selected
 * filling and decoration, which cut slices are kept, where they stand, and how ingredients are
 * counted. Tests that use the manager take it from MakiManager::Instance() inside a fresh World,
 * so a World has to exist before the first call. Most of the slice checks follow one path: set the
 * size by a filling count, build a row of slices, hand it to SelectCutSushi, then read
 * SelectedSushiArray. Order matters there, because the size set beforehand decides how many slices
 * survive.
 */
#include <gtest/gtest.h>

#include <set>

#include "game/kitchen/maki/MakiDeco.h"
#include "game/kitchen/maki/MakiManager.h"
#include "game/kitchen/maki/MakiNeta.h"
#include "runtime/core/Engine.h"
#include "tests/game/kitchen/maki/MakiFixture.h"
#include "tests/support/World.h"

namespace sushi {
namespace {

using Size = MakiManager::MakiBaseSize;
using Part = MakiManager::PartType;
using NetaType = SushiConfig::MakiNetaType;
using DecoType = SushiConfig::MakiDecoType;
using maki_test::Slice;

// Three slices get offsets -1, 0 and +1. The divisor is at least 1, so a single slice lies at -1
// instead of dividing by zero, and a count of 0 gives an empty list.
std::vector<rt::Ref<rt::GameObject>> Slices(int count) {
    std::vector<rt::Ref<rt::GameObject>> list;
    // Along the roll from -x to +x, each slice's mesh offset from the roll's pivot.
    for (int i = 0; i < count; ++i) list.emplace_back(Slice(-1.0f + 2.0f * static_cast<float>(i) / std::max(1, count - 1)));
    return list;
}

TEST(MakiManager, RollSizeFollowsTheNumberOfFillings) {
    struct Case { int n; Size size; };
    // The counts sit on both sides of each border: 3 is the last small roll and 4 the first medium
    // one, 20 the last medium and 21 the first large.
    const Case cases[] = {{0, Size::Small}, {3, Size::Small}, {4, Size::Medium}, {20, Size::Medium}, {21, Size::Large}, {60, Size::Large}};
    rt::testing::World world;
    auto* manager = MakiManager::Instance();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        manager->SetMakiBaseSizeWithNumberOfNeta(c.n);
        EXPECT_EQ(manager->CurrentMakiBaseSize(), c.size);
    }
}

TEST(MakiManager, SelectionsAnnounceOnlyChanges) {
    rt::testing::World world;
    auto* manager = MakiManager::Instance();
    EXPECT_EQ(manager->SelectedNetaType(), NetaType::Salmon);
    EXPECT_EQ(manager->SelectedDecoType(), DecoType::None);
    std::vector<NetaType> netaSeen;
    std::vector<DecoType> decoSeen;
    manager->OnSelectedMakiNetaChangedEvent().Add([&](NetaType t) { netaSeen.push_back(t); });
    manager->OnSelectedMakiDecoChangedEvent().Add([&](DecoType t) {
        EXPECT_EQ(MakiManager::Instance()->SelectedDecoType(), t) << "stored before it is announced";
        decoSeen.push_back(t);
    });
    // Salmon is already selected, so setting it again must stay silent. Egg is set twice and may
    // be announced once, which leaves exactly one entry in netaSeen.
    manager->SetSelectedNetaType(NetaType::Salmon);
    manager->SetSelectedNetaType(NetaType::Egg);
    manager->SetSelectedNetaType(NetaType::Egg);
    manager->SetSelectedDecoType(DecoType::Sesame);
    EXPECT_EQ(netaSeen, std::vector<NetaType>{NetaType::Egg});
    EXPECT_EQ(decoSeen, std::vector<DecoType>{DecoType::Sesame});
}

TEST(MakiManager, KeepsSlicesBySizeAndDestroysTheRest) {
    struct Case { const char* what; int neta; int slices; size_t kept; };
    const Case cases[] = {
        {"small keeps six of nine", 3, 9, 6}, {"small keeps all of four", 3, 4, 4}, {"medium keeps two", 10, 9, 2},
        {"large keeps one", 30, 9, 1},        {"large with one slice", 30, 1, 1},   {"no slices at all", 30, 0, 0},
        {"small without slices", 1, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        rt::testing::World world;
        auto* manager = MakiManager::Instance();
        manager->SetMakiBaseSizeWithNumberOfNeta(c.neta);
        auto list = Slices(c.slices);
        // SelectCutSushi empties the list it is given, so this copy of the refs is what later
        // tells the surviving slices from the destroyed ones.
        const auto all = list;
        manager->SelectCutSushi(list);
        // A frame passes before the refs are counted, so that the destruction asked for by the
        // selection has been carried out.
        world.Step();
        EXPECT_TRUE(list.empty());
        const auto& kept = manager->SelectedSushiArray();
        ASSERT_EQ(kept.size(), c.kept);
        // A slice picked twice would collapse into one entry here and make the set smaller than
        // the kept array.
        std::set<const rt::GameObject*> keptSet;
        for (const auto& k : kept) {
            ASSERT_TRUE(k.Sushi);
            EXPECT_TRUE(k.Sushi->GetComponent<rt::Rigidbody>()->isKinematic());
            keptSet.insert(k.Sushi.get());
        }
        EXPECT_EQ(keptSet.size(), c.kept) << "each slice drawn once";
        size_t alive = 0;
        // A ref to a destroyed object converts to false, so nine small slices must leave six live
        // refs here.
        for (const auto& r : all) alive += r ? 1 : 0;
        EXPECT_EQ(alive, c.kept) << "the others are destroyed";
    }
}

TEST(MakiManager, TellsTheEndSlicesByWhereTheirMeshLies) {
    rt::testing::World world;
    // The ends are deliberately not first and last in the list below: they have to be found by
    // mesh offset, 1.5 for the top and -1.5 for the bottom.
    rt::GameObject* middle = Slice(0.1f);
    rt::GameObject* plusEnd = Slice(1.5f);
    rt::GameObject* minusEnd = Slice(-1.5f);
    rt::GameObject* other = Slice(-0.2f);
    rt::GameObject *top = nullptr, *bottom = nullptr;
    MakiManager::DetectPartTypeOfSushi({middle, plusEnd, minusEnd, other}, top, bottom);
    EXPECT_EQ(top, plusEnd);
    EXPECT_EQ(bottom, minusEnd);

    // One slice: its side of the world's origin decides.
    MakiManager::DetectPartTypeOfSushi({plusEnd}, top, bottom);
    EXPECT_EQ(top, plusEnd);
    // The variable still held minusEnd from the call before, so both outputs have to be written on
    // each call, with null where no such end exists.
    EXPECT_EQ(bottom, nullptr);
    MakiManager::DetectPartTypeOfSushi({minusEnd}, top, bottom);
    EXPECT_EQ(top, nullptr);
    EXPECT_EQ(bottom, minusEnd);
    MakiManager::DetectPartTypeOfSushi({}, top, bottom);
    EXPECT_EQ(top, nullptr);
    EXPECT_EQ(bottom, nullptr);
}

TEST(MakiManager, MarksKeptEndSlices) {
    rt::testing::World world;
    auto* manager = MakiManager::Instance();
    manager->SetMakiBaseSizeWithNumberOfNeta(1);
    auto list = Slices(3);  // -1, 0, +1: all kept by a small roll
    // The raw pointers are taken before the selection, because the list is empty afterwards. The
    // kept slices are then recognised by pointer, so their order in the array does not matter.
    const rt::GameObject* bottom = list[0].get();
    const rt::GameObject* top = list[2].get();
    manager->SelectCutSushi(list);
    ASSERT_EQ(manager->SelectedSushiArray().size(), 3u);
    for (const auto& k : manager->SelectedSushiArray()) {
        const Part expected = k.Sushi.get() == top ? Part::Top : k.Sushi.get() == bottom ? Part::Bottom : Part::Middle;
        EXPECT_EQ(k.Part, expected);
    }
}

TEST(MakiManager, PlacesKeptSlicesOnTheTurntable) {
    struct Case { const char* what; int neta; int slices; int index; rt::Vec3 at; };
    // The place depends on the roll size, the number of kept slices and the index. Index 0 is the
    // origin for one small slice but z 0.41 for three, and the last place moves from z -0.41 with
    // five slices to -0.45 with six. An index outside the layout falls back to the origin.
    const Case cases[] = {
        {"small single slice", 1, 1, 0, {0, 0, 0}},
        {"small fifth of five", 1, 5, 4, {-0.9f, 0, -0.41f}},
        {"small first of three", 1, 3, 0, {0, 0, 0.41f}},
        {"small last of six", 1, 6, 5, {-0.9f, 0, -0.45f}},
        {"medium second", 10, 2, 1, {-1.1f, 0, 0}},
        {"medium single", 10, 1, 0, {0, 0, 0}},
        {"large", 30, 3, 0, {0, 0, 0}},
        {"index beyond the layout", 1, 2, 7, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        rt::testing::World world;
        auto* manager = MakiManager::Instance();
        manager->SetMakiBaseSizeWithNumberOfNeta(c.neta);
        auto list = Slices(c.slices);
        // Positions are asked for only after the selection, since the number of slices kept picks
        // the layout.
        manager->SelectCutSushi(list);
        const rt::Vec3 p = manager->GetSushiPosition(c.index);
        EXPECT_NEAR(p.x, c.at.x, 1e-5f);
        EXPECT_NEAR(p.y, c.at.y, 1e-5f);
        EXPECT_NEAR(p.z, c.at.z, 1e-5f);
    }
}

TEST(MakiManager, CountsFillingsOnceAndDecorationsByGrains) {
    rt::testing::World world;
    auto* manager = MakiManager::Instance();
    manager->ClearNetaCounter();
    // The view is taken while the counters are empty; it has to follow later counting rather than
    // hold a copy.
    const NetaCounterView view = manager->GetAllNetaAndCount();
    auto* slice = rt::GameObject::Create("Slice");
    maki_test::Piece({0.2f, 0.2f, 0.2f}, slice->transform(), NetaType::Egg);
    maki_test::Piece({0.2f, 0.2f, 0.2f}, slice->transform(), NetaType::Egg);
    maki_test::Piece({0.2f, 0.2f, 0.2f}, slice->transform(), NetaType::Tuna);
    auto* deco = rt::GameObject::Create("Deco");
    auto* sesame = deco->AddComponent<MakiDeco>();
    sesame->decoType = DecoType::Sesame;
    sesame->numberOfGrains = 12;
    // The two eggs and the tuna are found as children of the slice and add one each, while the
    // decoration adds its 12 grains. The null entry must be passed over.
    manager->AnalyzeIngredients({slice, deco, nullptr});
    EXPECT_EQ(manager->GetNetaCount(static_cast<int>(NetaType::Egg)), 2);
    EXPECT_EQ(manager->GetNetaCount(static_cast<int>(NetaType::Tuna)), 1);
    // Decorations are read through the same counter as fillings, keyed by the enum's integer, so
    // the two enums must not share values.
    EXPECT_EQ(manager->GetNetaCount(static_cast<int>(DecoType::Sesame)), 12);
    EXPECT_EQ(view.CountOf(static_cast<int>(NetaType::Egg)), 2) << "a view taken before shows the counts";
}

TEST(MakiManager, VisitResetForgetsTheBodyAndTheSlicesButNotTheSelection) {
    rt::testing::World world;
    auto* manager = MakiManager::Instance();
    // Eel and the count of 30 both differ from the defaults, so a selection wrongly reset to
    // Salmon or a size left at Large would show.
    manager->SetSelectedNetaType(NetaType::Eel);
    auto* body = rt::GameObject::Create("MakiBase");
    manager->SetMakiBase(body);
    manager->SetMakiBaseSizeWithNumberOfNeta(30);
    auto list = Slices(2);
    manager->SelectCutSushi(list);
    rt::Destroy(body);
    world.Step();
    EXPECT_EQ(manager->MakiBase(), nullptr) << "a destroyed body reads as none";
    manager->ResetVisit();
    EXPECT_TRUE(manager->SelectedSushiArray().empty());
    EXPECT_EQ(manager->CurrentMakiBaseSize(), Size::Small);
    EXPECT_EQ(manager->SelectedNetaType(), NetaType::Eel);
}

}  // namespace
}  // namespace sushi
