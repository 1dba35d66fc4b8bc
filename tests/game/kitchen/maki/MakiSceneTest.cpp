// The maki kitchen as the game ships it: its scene file from the baked archive, played with
// scripted touches from the first filling to the plate.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "game/data/SushiContainer.h"
#include "game/flow/StateManager.h"
#include "game/data/SushiPlateInfo.h"
#include "game/kitchen/cutting/CutNetaOperation.h"
#include "game/kitchen/maki/MakiDeco.h"
#include "game/kitchen/maki/MakiDecoTableViewController.h"
#include "game/kitchen/maki/MakiDecorator.h"
#include "game/kitchen/maki/MakiManager.h"
#include "game/paint/DynamicCanvas.h"
#include "game/ui/tableview/RadioCellItem.h"
#include "runtime/ui/Image.h"
#include "tests/game/paint/PaintFixture.h"
#include "tests/runtime/render/RenderTestSupport.h"
#include "runtime/render/NullBackend.h"
#include "runtime/render/RenderSystem.h"
#include "game/kitchen/maki/MakiNeta.h"
#include "game/kitchen/maki/MakiNetaImmobilizer.h"
#include "game/kitchen/maki/MakiNetaTableViewController.h"
#include "runtime/platform/FrontCamera.h"
#include "runtime/platform/PlayerPrefs.h"
#include "game/kitchen/maki/MakiNetaSpawner.h"
#include "game/kitchen/maki/MakiUIHandler.h"
#include "runtime/content/Archive.h"
#include "runtime/content/ContentPaths.h"
#include "runtime/core/Engine.h"
#include "runtime/core/GameObject.h"
#include "runtime/core/Random.h"
#include "runtime/geometry/MeshSplitter.h"
#include "runtime/input/Input.h"
#include "runtime/render/Camera.h"
#include "runtime/render/Renderer.h"
#include "runtime/scene/SceneManager.h"
#include "runtime/scenefile/ArchiveScenes.h"
#include "runtime/scenefile/SceneFile.h"
#include "runtime/ui/Canvas.h"
#include "tests/support/ArchiveScene.h"
#include "tests/support/World.h"

namespace sushi {
namespace {

using Size = MakiManager::MakiBaseSize;
using State = MakiUIHandler::State;
using NetaType = SushiConfig::MakiNetaType;

// Each test starts in a freshly loaded kitchen that is choosing fillings. DropFillings and
// RollAndCut then carry it forward through MakisuRolling and Cutting to Decorating, and they must
// be called in that order because each checks or needs the state before it. The handler pointer
// belongs to the loaded scene, so it is valid only until the next Reload, which replaces it.
class MakiScene : public ::testing::Test {
protected:
    // A failed ASSERT in OpenKitchen is a fatal failure during SetUp, after which gtest does not
    // run the test's body. The tests can therefore use handler without checking it.
    void SetUp() override { OpenKitchen(); }
    void OpenKitchen();
    // Returns the first object with exactly this name, or null. Null is a normal answer, used
    // below to show that an object was never created.
    static rt::GameObject* Named(const std::string& name) {
        for (auto* t : rt::Object::FindAllOfType<rt::Transform>())
            if (t->gameObject()->name() == name) return t->gameObject();
        return nullptr;
    }
    // Press and release are fed in separate frames, so the game sees one frame with the finger
    // down before it goes up.
    void Tap(rt::Vec2 at) {
        rt::Input::FeedPointerDown(0, at);
        world.Step(1);
        rt::Input::FeedPointerUp(0, at);
        world.Step(1);
    }
    // The finger moves in equal parts with one frame for each. With 16 steps the first move covers
    // 1/16 of the way and the last lands exactly on the end point, where the release follows.
    void Stroke(rt::Vec2 from, rt::Vec2 to, int steps = 16) {
        rt::Input::FeedPointerDown(0, from);
        world.Step(1);
        for (int k = 1; k <= steps; ++k) {
            rt::Input::FeedPointerMove(0, from + (to - from) * (static_cast<float>(k) / static_cast<float>(steps)));
            world.Step(1);
        }
        rt::Input::FeedPointerUp(0, to);
        world.Step(1);
    }
    // A fresh visit: the old kitchen goes, the new one is choosing fillings.
    void Reload() {
        // The ref notices when the old handler is destroyed. Until then the search below could
        // return the old one, which would look like a finished reload.
        const rt::Ref<MakiUIHandler> old(handler);
        rt::SceneManager::LoadSceneAsync("Maki", rt::LoadSceneMode::Single);
        // Cleared so that a reload that times out leaves null behind and not a pointer into the
        // old scene.
        handler = nullptr;
        ASSERT_TRUE(world.RunUntil([&] {
            if (old) return false;
            auto all = rt::Object::FindAllOfType<MakiUIHandler>();
            handler = all.empty() ? nullptr : all.front();
            return handler && handler->CurrentState() == State::NetaSelecting;
        }, 240));
    }
    // Drops `count` pieces, cycling through `types`, by tapping the sheet.
    void DropFillings(int count, const std::vector<NetaType>& types);
    // Rolls, cuts across the roll at each x, and keeps slices; the kitchen is then decorating.
    void RollAndCut(const std::vector<float>& cutsAtX);

    rt::testing::World world;
    MakiUIHandler* handler = nullptr;
};

void MakiScene::OpenKitchen() {
    StateManager::Instance();
    ASSERT_TRUE(rt::testing::UseArchiveScene(world.engine(), {{"kitchen_common", "kitchen_common"}, {"maki_scene.sd", "maki_scene"}}, "Maki"));
    handler = rt::testing::LoadSceneUntilAlive<MakiUIHandler>(world, "Maki");
    ASSERT_NE(handler, nullptr) << rt::testing::LastLogLine(world);
    ASSERT_TRUE(world.RunUntil([&] { return handler->CurrentState() == State::NetaSelecting; }, 120));
}

// The types must not be empty, since the index is taken modulo their number. Eight pieces of six
// types give the first two types twice.
void MakiScene::DropFillings(int count, const std::vector<NetaType>& types) {
    auto* spawner = rt::Object::FindAllOfType<MakiNetaSpawner>().front();
    const rt::Vec2 sheet = rt::Canvas::screenSize() * 0.5f;
    for (int i = 0; i < count; ++i) {
        // The choice is set straight in the manager, past the menu, so the filling does not depend
        // on the menu's scrolling or layout.
        MakiManager::Instance()->SetSelectedNetaType(types[static_cast<size_t>(i) % types.size()]);
        Tap(sheet);
        world.Step(3);
    }
    // The outcome of this wait is not checked. If a piece misses the sheet, the wait runs out and
    // the test goes on with those that landed, which is why the size test reads the landed count
    // itself.
    world.RunUntil([&] { return spawner->OnSyariNetaCount() >= count; }, 240);
    world.Step(30);
}

// The completion button is pressed twice, once to start the rolling and once to end the cutting;
// what it does depends on the handler's state. The first press needs fillings on the sheet,
// dropped beforehand.
void MakiScene::RollAndCut(const std::vector<float>& cutsAtX) {
    handler->OnCompletionButtonClicked();
    ASSERT_EQ(handler->CurrentState(), State::MakisuRolling);
    ASSERT_TRUE(world.RunUntil([&] { return handler->CurrentState() == State::Cutting; }, 600)) << "the mat rolls and opens";
    auto* cameraObject = Named("CuttingCamera");
    auto* cut = cameraObject->GetComponent<CutNetaOperation>();
    auto* camera = cameraObject->GetComponent<rt::Camera>();
    // The Cutting state begins before the cut operation accepts strokes, so the test waits for the
    // component itself to be enabled.
    ASSERT_TRUE(world.RunUntil([&] { return cut->enabled(); }, 120));
    world.Step(60);  // the roll has come to the board's middle
    rt::GameObject* body = MakiManager::Instance()->MakiBase();
    ASSERT_NE(body, nullptr);
    // The centre is read once before the first stroke. All cuts are offsets from that place, even
    // after the roll has been divided.
    const rt::Vec3 c = body->transform()->position();
    EXPECT_NEAR(c.z, 0, 0.05f) << "moved to the cutting place";
    // Strokes are planned in world space and projected through the cutting camera, so they hit the
    // roll wherever the camera stands. The depth in z is dropped.
    auto screen = [&](rt::Vec3 w) {
        const rt::Vec3 s = camera->WorldToScreenPoint(w);
        return rt::Vec2(s.x, s.y);
    };
    for (float x : cutsAtX) {
        // The roll lies along x, so a stroke from z -3 to z +3 at a fixed x goes right across it
        // and starts and ends clear of the body. Cuts at -1.5, 0 and 1.5 divide it into four
        // parts.
        Stroke(screen(c + rt::Vec3(x, 0, -3.0f)), screen(c + rt::Vec3(x, 0, 3.0f)), 30);
        world.Step(10);
    }
    // The message gives the body's place and scale, because a stroke that passes beside the roll
    // is the likeliest way to get no cut.
    EXPECT_GT(cut->NumberOfCutting(), 0) << "body at " << c.x << "," << c.y << "," << c.z << " scale "
                                         << body->transform()->localScale().y << " z " << body->transform()->localScale().z;
    ASSERT_TRUE(handler->IsFirstCuttingDone());
    handler->OnCompletionButtonClicked();
    ASSERT_EQ(handler->CurrentState(), State::Decorating);
}

TEST_F(MakiScene, EveryFillingHasItsPieceAndTheDefaultDropsSalmon) {
    auto* spawner = rt::Object::FindAllOfType<MakiNetaSpawner>().front();
    // The loop runs over the enum's own values, so a filling added to the enum without a config or
    // a piece fails here without any change to the test.
    for (const auto& [name, value] : rt::EnumTraits<NetaType>::Info().values) {
        const auto type = static_cast<NetaType>(value);
        // Neither of these stands for a piece that can be dropped, so they have no prefab to
        // check.
        if (type == NetaType::None || type == NetaType::Camera) continue;
        const bool photo = type == NetaType::Photo;
        const MakiNetaConfig* config = spawner->ConfigOf(type);
        if (photo && !config) continue;  // a device without a camera offers no photo
        ASSERT_NE(config, nullptr) << name;
        ASSERT_NE(config->netaPrefab.get(), nullptr) << name;
        const auto* neta = config->netaPrefab->GetComponent<MakiNeta>();
        ASSERT_NE(neta, nullptr) << name;
        // A prefab assigned to the wrong config would drop one filling and count as another, so
        // the type on the piece has to match.
        EXPECT_EQ(neta->netaType, type) << name;
        EXPECT_NE(config->netaPrefab->GetComponent<rt::MeshSplitter>(), nullptr) << name << " is cut with the roll";
    }
    EXPECT_EQ(world.log().Count(rt::LogLevel::Error), 0);
}

TEST_F(MakiScene, RollsOfEverySizeAreRolledCutAndPlated) {
    struct Case { const char* what; int fillings; Size size; size_t maxKept; };
    // Seven slices or more can never be kept: the limits are six, two and one for the three sizes.
    const Case cases[] = {{"three make a small roll", 3, Size::Small, 6},
                          {"eight make a medium roll", 8, Size::Medium, 2},
                          {"twenty-four make a large roll", 24, Size::Large, 1}};
    bool first = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (!first) Reload();
        // Remembered before the flag is cleared, because it is needed again after the cutting to
        // choose how long the slices may rest.
        const bool waitForRest = first;
        first = false;
        const std::vector<NetaType> types{NetaType::Salmon, NetaType::Cucumber, NetaType::Egg, NetaType::Tuna,
                                          NetaType::Avocado, NetaType::KaniKama};
        DropFillings(c.fillings, types);
        auto* spawner = rt::Object::FindAllOfType<MakiNetaSpawner>().front();
        // Read before the rolling, because the size is worked out from the pieces that landed and
        // not from the number of taps.
        const int landed = spawner->OnSyariNetaCount();
        ASSERT_GT(landed, 0);
        RollAndCut({-1.5f, 0.0f, 1.5f});
        auto* manager = MakiManager::Instance();
        EXPECT_EQ(manager->CurrentMakiBaseSize(), MakiManager::SizeForNumberOfNeta(landed));
        // The counts leave room for pieces that miss. A large roll starts at 21, so 24 taps allow
        // three misses, and a medium one starts at 4, so eight taps allow four.
        EXPECT_EQ(manager->CurrentMakiBaseSize(), c.size);
        // A copy of the array, so it stays usable whatever the manager does with its own when the
        // plate is finished.
        const auto kept = manager->SelectedSushiArray();
        ASSERT_FALSE(kept.empty());
        EXPECT_LE(kept.size(), c.maxKept);
        // The first plate is finished once its slices rest, the others while they still settle.
        world.Step(waitForRest ? 150 : 2);
        for (const auto& k : kept) {
            ASSERT_TRUE(k.Sushi);
            // The plate is made from what stands on the turntable, so a slice left under another
            // parent would be missing from it.
            EXPECT_EQ(k.Sushi->transform()->parent(), Named("Turntable")->transform()) << "stands on the turntable";
        }
        handler->OnCompletionButtonClicked();
        ASSERT_TRUE(handler->IsCompleted());
        rt::GameObject* plate = SushiContainer::Instance()->GetLatestSushi();
        ASSERT_NE(plate, nullptr);
        const auto* info = plate->GetComponent<SushiPlateInfo>();
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->kitchenType, AppConst::KitchenType::Maki);
        EXPECT_GT(info->sushiHeight, 0);
        int pieces = 0;
        for (const auto& [id, n] : info->netaAndCount) {
            // Integer division: the ids of this kitchen's ingredients run from 3000 to 3999, so an
            // id from elsewhere in the counter gives another number.
            EXPECT_EQ(id / 1000, 3) << id;
            pieces += n;
        }
        EXPECT_GT(pieces, 0) << "the kept slices hold pieces of the fillings";
        // One more frame lets the removal of the kitchen's components take effect before the plate
        // is searched for them.
        world.Step();
        EXPECT_TRUE(plate->GetComponentsInChildren<MakiNeta>(true).empty());
        EXPECT_TRUE(plate->GetComponentsInChildren<rt::MeshSplitter>(true).empty());
        EXPECT_TRUE(plate->GetComponentsInChildren<MakiNetaImmobilizer>(true).empty()) << "nothing settles on the plate";
        // Once the plate is finished the back button must not start a second way out of the scene.
        handler->OnBackButtonClicked();
        EXPECT_NE(handler->CurrentState(), State::Closing) << "the plate is on its way: back does nothing";
        EXPECT_EQ(world.log().Count(rt::LogLevel::Error), 0);
    }
}


TEST_F(MakiScene, SlicesAreSaucedSprinkledAndWrappedAndOnlyTheGrainsCount) {
    using DecoType = SushiConfig::MakiDecoType;
    DropFillings(3, {NetaType::Salmon, NetaType::Cucumber, NetaType::Egg});
    RollAndCut({-1.5f, 0.0f, 1.5f});
    auto* manager = MakiManager::Instance();
    const auto kept = manager->SelectedSushiArray();
    ASSERT_FALSE(kept.empty());
    auto canvasOf = [](const MakiManager::SelectedMakiSushi& k) { return k.Sushi->GetComponent<DynamicCanvas>(); };
    // A slice becomes paintable only after it has come to rest, and its render textures may follow
    // later than the component. Painting before both are there would leave nothing to compare.
    ASSERT_TRUE(world.RunUntil([&] {
        for (const auto& k : kept)
            if (!k.Sushi || !canvasOf(k) || !canvasOf(k)->enabled() || !canvasOf(k)->HasRenderTextures()) return false;
        return true;
    }, 600)) << "every kept slice comes to rest and becomes paintable";

    // The menu: decorations, then the sheets, each with its picture.
    auto* menu = rt::Object::FindAllOfType<MakiDecoTableViewController>().front();
    const auto& configs = menu->Configs();
    ASSERT_GT(configs.size(), 4u);
    EXPECT_EQ(configs.front()->DecoType(), DecoType::None);
    // Decorations and sheets share one enum and are told apart by their number: above
    // kRollSheetIdsAbove the item is a sheet. The list starts with None and ends among the sheets.
    EXPECT_GT(static_cast<int>(configs.back()->DecoType()), MakiDecoTableViewController::kRollSheetIdsAbove);
    for (const RadioCellItem* item : menu->GetComponentsInChildren<RadioCellItem>()) {
        // A cell whose index lies outside the list shows no item at the moment, so it needs no
        // picture.
        if (item->ItemIndex() < 0 || item->ItemIndex() >= static_cast<int>(configs.size())) continue;
        ASSERT_NE(item->iconImage.get(), nullptr);
        EXPECT_NE(item->iconImage->sprite, nullptr) << "item " << item->ItemIndex() << " shows a picture";
    }
    // The index is looked up by type, so the test does not depend on the order of the menu. The
    // click is repeated each frame until the manager reports the type, since a single click may
    // come while the menu is not ready for it.
    auto choose = [&](DecoType type) {
        const int index = menu->IndexOfType(type);
        ASSERT_GE(index, 0);
        ASSERT_TRUE(world.RunUntil([&] {
            menu->OnItemClicked(index);
            return manager->SelectedDecoType() == type;
        }, 120));
    };
    auto* camera = Named("Main Camera")->GetComponent<rt::Camera>();
    rt::GameObject* slice = kept.front().Sushi.get();
    // The share runs from 0 at the middle of the slice to 1 at its edge along x. At 0.75 the touch
    // lies three quarters of the way out, towards the rice; at 0.5 it lies halfway.
    auto onTop = [&](float share) {
        // The slice stands on a cut face: its other cut face, rice round the fillings, is on top.
        const rt::Bounds b = slice->GetComponent<rt::Renderer>()->bounds();
        const rt::Vec3 s3 = camera->WorldToScreenPoint(b.center + rt::Vec3(b.extents.x * share, b.extents.y, 0));
        return rt::Vec2(s3.x, s3.y);
    };
    // Unlike Tap, the finger stays down for a number of frames, because sauce and grains flow for
    // as long as it is held.
    auto hold = [&](rt::Vec2 at, int frames) {
        rt::Input::FeedPointerDown(0, at);
        world.Step(frames);
        rt::Input::FeedPointerUp(0, at);
        world.Step(1);
    };
    // This pointer is used to the end of the painting part, also after the sheet is applied, so
    // the wrap has to draw into this same texture and not replace it.
    rt::RenderTexture* paint = canvasOf(kept.front())->paintSet.at(0).paintMainTexture.get();
    ASSERT_NE(paint, nullptr);
    // Counts the pixels that differ from an earlier copy. Both must have the size of the paint
    // texture, as the copies taken below do.
    auto changed = [&](const std::vector<rt::Color32>& before) {
        int n = 0;
        for (size_t i = 0; i < before.size(); ++i) n += before[i] != paint->pixels()[i];
        return n;
    };

    choose(DecoType::Ketchup);
    std::vector<rt::Color32> before = paint->pixels();
    hold(onTop(0.75f), 12);
    EXPECT_GT(changed(before), 0) << "the sauce lands in the slice's texture";

    choose(DecoType::TobikkoRollSheet);
    const MakiDecoConfig* sheet = menu->Configs()[static_cast<size_t>(menu->IndexOfType(DecoType::TobikkoRollSheet))].get();
    // The sheet holds one texture for each roll size, indexed by the size's number. With at(), a
    // sheet without a texture for this size throws instead of reading past the end.
    const rt::Texture* sheetTexture = sheet->rollTextures.at(static_cast<size_t>(manager->CurrentMakiBaseSize())).get();
    ASSERT_NE(sheetTexture, nullptr);
    // Sauce lands only where the finger points, but a sheet wraps all kept slices at once, so each
    // of them is compared.
    for (const auto& k : kept) {
        const rt::RenderTexture* t = canvasOf(k)->paintSet.at(0).paintMainTexture.get();
        ASSERT_NE(t, nullptr);
        // Three places along u at the same height show that the sheet covers the length of the
        // texture and is neither shifted nor stretched.
        for (float u : {0.1f, 0.45f, 0.8f})
            EXPECT_EQ(paint_test::PixelAt(*t, u, 0.25f), paint_test::PixelAt(*sheetTexture, u, 0.25f)) << "wrapped in the sheet";
    }
    choose(DecoType::Ketchup);
    // The copy is taken again after the wrap. Compared with the older one, the sheet itself would
    // count as a change and hide missing sauce.
    before = paint->pixels();
    hold(onTop(0.75f), 12);
    EXPECT_GT(changed(before), 0) << "sauce over the new sheet still shows";

    choose(DecoType::Sesame);
    hold(onTop(0.5f), 40);
    // The grains need time to fall and settle; only then are they found as decorations below
    // DecoMeshes.
    world.Step(150);
    int sesame = 0;
    for (const MakiDeco* d : Named("DecoMeshes")->GetComponentsInChildren<MakiDeco>()) sesame += d->decoType == DecoType::Sesame;
    EXPECT_GT(sesame, 0) << "grains settled and became decorations";

    world.Step(120);  // the done button is back
    handler->OnCompletionButtonClicked();
    ASSERT_TRUE(handler->IsCompleted());
    const auto* info = SushiContainer::Instance()->GetLatestSushi()->GetComponent<SushiPlateInfo>();
    ASSERT_NE(info, nullptr);
    // Gives 0 for an ingredient the plate does not list, so an absent sauce and one counted zero
    // times look the same.
    const auto count = [&](DecoType t) {
        auto it = info->netaAndCount.find(static_cast<int>(t));
        return it == info->netaAndCount.end() ? 0 : it->second;
    };
    // At least, not exactly: a single decoration can stand for several grains, and the plate adds
    // up grains while the loop above counts objects.
    EXPECT_GE(count(DecoType::Sesame), sesame) << "every grain counts";
    EXPECT_EQ(count(DecoType::Ketchup), 0) << "painted sauces are no decoration a customer orders";
    EXPECT_EQ(count(DecoType::TobikkoRollSheet), 0);
    EXPECT_EQ(world.log().Count(rt::LogLevel::Error), 0);
}

TEST_F(MakiScene, TheDecorationMenuKeepsItsLastChoiceWithinItsItemsAndSheetsPlayNoButtonSound) {
    using DecoType = SushiConfig::MakiDecoType;
    // A choice stored by a longer menu than this one.
    rt::PlayerPrefs::SetInt("LastSelectedItemIndex_MakiDecoTableViewController", 99);
    // The stored 99 is in place before this, so the decoration menu finds it when it appears after
    // the cutting.
    DropFillings(3, {NetaType::Egg});
    RollAndCut({0.0f});
    auto* menu = rt::Object::FindAllOfType<MakiDecoTableViewController>().front();
    // The selected index stays negative until the menu has restored its choice, so the checks wait
    // for a valid one.
    ASSERT_TRUE(world.RunUntil([&] { return menu->SelectedItemIndex() >= 0; }, 120));
    const int last = static_cast<int>(menu->Configs().size()) - 1;
    EXPECT_EQ(menu->SelectedItemIndex(), last) << "brought onto the last item";
    // The manager has to follow the corrected index too, otherwise the menu would mark one item
    // while another is used.
    EXPECT_EQ(MakiManager::Instance()->SelectedDecoType(), menu->Configs().back()->DecoType());

    auto* sound = menu->uiButtonSE.get();
    ASSERT_NE(sound, nullptr);
    struct Case { DecoType type; bool sounds; };
    // The silent sheet stands between two items that sound, so a sound that was switched off for
    // the sheet and not switched on again would fail the last case.
    for (const Case c : {Case{DecoType::Ketchup, true}, Case{DecoType::SalmonRollSheet, false}, Case{DecoType::Sesame, true}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        // Stopped first, so that a sound still ringing from the item before is not taken for this
        // one's.
        sound->Stop();
        const int index = menu->IndexOfType(c.type);
        ASSERT_TRUE(world.RunUntil([&] {
            menu->OnItemClicked(index);
            return MakiManager::Instance()->SelectedDecoType() == c.type;
        }, 120));
        EXPECT_EQ(sound->isPlaying(), c.sounds);
    }
}

// What the camera shows: a wrapped slice shows its sheet, a sprinkled one its grains.
TEST_F(MakiScene, AWrappedAndSprinkledSliceShowsItsSheetAndGrainsOnScreen) {
    using DecoType = SushiConfig::MakiDecoType;
    if (!rt::rendertest::UseOffscreenGL(320, 180)) GTEST_SKIP() << "no OpenGL context on this machine";
    // The OpenGL backend was set up only to learn whether it works. From here the frames run
    // without drawing, and look() brings it back for the single frame it reads.
    rt::RenderSystem::Get().SetBackend(std::make_unique<rt::NullBackend>());
    DropFillings(3, {NetaType::Cucumber});
    RollAndCut({-1.5f, 0.0f, 1.5f});
    const auto kept = MakiManager::Instance()->SelectedSushiArray();
    ASSERT_FALSE(kept.empty());
    ASSERT_TRUE(world.RunUntil([&] {
        for (const auto& k : kept)
            if (!k.Sushi || !k.Sushi->GetComponent<DynamicCanvas>()->enabled()) return false;
        return true;
    }, 600));
    world.Step(60);  // the menu and the camera have settled
    struct Counts { int sheet = 0, roe = 0; };
    // Switches to OpenGL, draws one frame, reads it and switches back. If the context cannot be
    // made again, the counts stay 0 and the comparisons below fail.
    auto look = [&] {
        Counts c;
        if (!rt::rendertest::UseOffscreenGL(320, 180)) return c;
        world.Step(1);
        const auto pixels = rt::RenderSystem::Get().ReadScreen();
        rt::RenderSystem::Get().SetBackend(std::make_unique<rt::NullBackend>());
        for (const rt::Color32& p : pixels) {
            // The comparisons yield 0 or 1, which is added up. A pixel of (130, 160, 60) counts as
            // sheet, since 160 exceeds 130 + 15 and 60 + 50; a grey of equal parts does not.
            c.sheet += p.g > 110 && p.g > p.r + 15 && p.g > p.b + 50;  // the avocado sheet's green
            c.roe += p.r > 190 && p.g > 70 && p.g < 160 && p.b < 70;     // the roe's orange
        }
        return c;
    };
    auto* menu = rt::Object::FindAllOfType<MakiDecoTableViewController>().front();
    auto choose = [&](DecoType type) {
        const int index = menu->IndexOfType(type);
        ASSERT_TRUE(world.RunUntil([&] {
            menu->OnItemClicked(index);
            return MakiManager::Instance()->SelectedDecoType() == type;
        }, 120));
    };
    // The kitchen and the fillings may already hold such greens and oranges, so the later pictures
    // are judged by how far they exceed this one.
    const Counts plain = look();
    choose(DecoType::AvocadoRollSheet);
    const Counts wrapped = look();
    EXPECT_GT(wrapped.sheet, plain.sheet + 200) << "the slices' sides turn to the sheet";

    choose(DecoType::Tobikko);
    auto* camera = Named("Main Camera")->GetComponent<rt::Camera>();
    // The slice whose top stands lowest on screen, clear of the menu.
    rt::Vec3 top{0, 1e9f, 0};
    for (const auto& k : kept) {
        const rt::Bounds b = k.Sushi->GetComponent<rt::Renderer>()->bounds();
        // Half the height is added to the centre, so the projected point is the middle of the
        // slice's upper face, where grains can come to lie.
        const rt::Vec3 s = camera->WorldToScreenPoint(b.center + rt::Vec3(0, b.extents.y, 0));
        // Starting from 1e9, the first slice is always taken, and a later one replaces it only if
        // it stands lower.
        if (s.y < top.y) top = s;
    }
    rt::Input::FeedPointerDown(0, {top.x, top.y});
    world.Step(40);
    rt::Input::FeedPointerUp(0, {top.x, top.y});
    world.Step(120);
    const Counts sprinkled = look();
    // The margin is much smaller than for the sheet because grains cover only a few pixels of a
    // 320 by 180 picture.
    EXPECT_GT(sprinkled.roe, wrapped.roe + 20) << "orange grains lie on the slice";
    // The sheet must still be visible after the sprinkling, so choosing a decoration may not take
    // the wrapping off.
    EXPECT_GT(sprinkled.sheet, plain.sheet + 200);
}

TEST_F(MakiScene, DoneBeforeAnyCutKeepsNoSliceAndPlacesNoCap) {
    // Twenty-four fillings make a large roll, the size that keeps one slice. Without a cut there
    // is none to keep, although the size itself stays Large.
    DropFillings(24, {NetaType::Egg, NetaType::Cucumber});
    handler->OnCompletionButtonClicked();
    ASSERT_TRUE(world.RunUntil([&] { return handler->CurrentState() == State::Cutting; }, 600));
    handler->OnCompletionButtonClicked();
    ASSERT_EQ(handler->CurrentState(), State::Decorating);
    EXPECT_EQ(MakiManager::Instance()->CurrentMakiBaseSize(), Size::Large);
    EXPECT_TRUE(MakiManager::Instance()->SelectedSushiArray().empty());
    // The cap belongs to a slice; with no slice kept, no clone of it may stand in the scene.
    EXPECT_EQ(Named("SyariCenterHoleCap(Clone)"), nullptr);
    // An empty selection must not block the way out: the plate is still made and still names its
    // kitchen.
    handler->OnCompletionButtonClicked();
    ASSERT_TRUE(handler->IsCompleted());
    const auto* info = SushiContainer::Instance()->GetLatestSushi()->GetComponent<SushiPlateInfo>();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->kitchenType, AppConst::KitchenType::Maki);
}

TEST_F(MakiScene, TheMenuRestoresItsLastChoiceWithinItsItems) {
    // A device with a camera: the menu ends with the photo and the camera items.
    rt::FrontCamera::SetHasCamera(true, {});
    // The fixture opened its kitchen before the camera was reported, so a new visit is needed for
    // the menu to be built with the camera item.
    Reload();
    auto* menu = rt::Object::FindAllOfType<MakiNetaTableViewController>().front();
    ASSERT_EQ(menu->Configs().back()->NetaType(), NetaType::Camera);
    const int items = menu->SelectableItemCount();
    const int camera = menu->IndexOfType(NetaType::Camera);
    const int photo = menu->IndexOfType(NetaType::Photo);
    // The last item is the camera where the device has one (which falls back to item 0).
    const int last = menu->Configs().back()->NetaType() == NetaType::Camera ? 0 : items - 1;
    // Taken from the menu rather than written down, so the expected type follows whatever item the
    // clamped index points to.
    const NetaType lastType = menu->Configs()[static_cast<size_t>(last)]->NetaType();
    struct Case { const char* what; int stored; int selected; NetaType type; };
    // A stored index is first brought into the list and then checked for what it stands for. Seven
    // beyond the end lands on the last item; here that is the camera, which drops nothing, so the
    // result is item 0.
    const Case cases[] = {
        {"a filling", 3, 3, NetaType::KaniKama},
        {"beyond the list: brought onto its last item", items + 7, last, lastType},
        {"the camera drops nothing: item 0", camera, 0, NetaType::Salmon},
        {"the photo without a photo: item 0", photo, 0, NetaType::Salmon},
        {"below the list", -4, 0, NetaType::Salmon},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The menu keeps its last choice when its scene goes.
        menu->set_SelectedItemIndex(c.stored);
        Reload();
        // The stored number has to come through the reload unchanged, so only the choice shown is
        // corrected. The default of -100 differs from all stored values, including -4, so a
        // missing entry would be noticed.
        EXPECT_EQ(rt::PlayerPrefs::GetInt("LastSelectedItemIndex_MakiNetaTableViewController", -100), c.stored);
        // The reload destroyed the menu together with its scene, so the pointer is fetched again
        // before it is used here and in the next round.
        menu = rt::Object::FindAllOfType<MakiNetaTableViewController>().front();
        EXPECT_EQ(menu->SelectedItemIndex(), c.selected);
        EXPECT_EQ(MakiManager::Instance()->SelectedNetaType(), c.type);
    }
}

TEST_F(MakiScene, BackLeavesWhileRollingOnceAndIsIgnoredAfterFinishing) {
    DropFillings(2, {NetaType::Egg});
    // Leaves the kitchen in the middle of the mat's movement, a moment when neither fillings nor
    // slices can be worked on.
    handler->OnCompletionButtonClicked();
    ASSERT_EQ(handler->CurrentState(), State::MakisuRolling);
    handler->OnBackButtonClicked();
    EXPECT_EQ(handler->CurrentState(), State::Closing);
    // A second press while closing must change nothing, so leaving is started only once.
    handler->OnBackButtonClicked();
    EXPECT_EQ(handler->CurrentState(), State::Closing);
    handler->OnCompletionButtonClicked();
    EXPECT_EQ(handler->CurrentState(), State::Closing) << "done does nothing while leaving";
}

// The bot draws from its own stream, so its choices never shift what the game draws next.
TEST_F(MakiScene, TheBotsChoicesNeverDrawFromTheGamesStream) {
    // Both streams are held by reference, so the counts read below are live and show each later
    // draw.
    auto& game = rt::Random::Stream("game");
    auto& bot = rt::Random::Stream("autoplay");
    auto ask = [&](const char* what) {
        SCOPED_TRACE(what);
        const auto gameBefore = game.draws();
        const auto botBefore = bot.draws();
        // No frame is stepped between the readings, so the game has no chance to draw by itself,
        // and a change in its count could come only from the bot. The taps are thrown away; just
        // the drawing matters.
        for (int i = 0; i < 3; ++i) (void)handler->NextAutoplayTap({});
        EXPECT_EQ(game.draws(), gameBefore);
        EXPECT_GT(bot.draws(), botBefore) << "the bot decided something";
    };
    ask("how many fillings");
    // The first request also settles how many fillings the bot wants, which must be more than none
    // for it to get on to the rolling.
    EXPECT_GT(handler->AutoplayNetaTarget(), 0);
    DropFillings(2, {NetaType::Salmon});
    RollAndCut({0.0f});
    world.Step(60);  // the decoration menu has come in
    // Asked again in the Decorating state, because the bot decides other things there and could
    // reach for the wrong stream in that part alone.
    ask("which decorations");
}

}  // namespace
}  // namespace sushi
