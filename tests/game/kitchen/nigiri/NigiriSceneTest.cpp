// The nigiri kitchen as the game ships it: its scene file from the baked archive, built through
// the scene loader, with the caught salmon.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <utility>

#include "game/flow/StateManager.h"
#include "app/Autoplay.h"
#include "game/kitchen/nigiri/NigiriManager.h"
#include "runtime/core/Random.h"
#include "game/kitchen/nigiri/NigiriNetaConfig.h"
#include "game/data/SushiContainer.h"
#include "game/data/SushiPlateInfo.h"
#include "game/kitchen/cutting/CutNetaOperation.h"
#include "game/kitchen/nigiri/NigiriUIHandler.h"
#include "game/kitchen/nigiri/NigiriNeta.h"
#include "game/kitchen/nigiri/NigiriDecoTableViewController.h"
#include "game/kitchen/nigiri/NigiriDecorator.h"
#include "game/kitchen/gunkan/GunkanNeta.h"
#include "game/paint/DynamicCanvas.h"
#include "game/ui/AutoplayButtons.h"
#include "game/ui/tableview/RadioCellItem.h"
#include "runtime/render/Material.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/RectTransform.h"
#include "runtime/ui/UISystem.h"
#include "game/kitchen/physics/SoftbodySleeper.h"
#include "runtime/particles/SoftBody.h"
#include "runtime/input/Input.h"
#include "runtime/physics/Rigidbody.h"
#include "runtime/render/Camera.h"
#include "runtime/render/Renderer.h"
#include "runtime/content/Archive.h"
#include "runtime/content/ContentPaths.h"
#include "runtime/core/Engine.h"
#include "runtime/core/GameObject.h"
#include "runtime/scene/SceneManager.h"
#include "runtime/scenefile/ArchiveScenes.h"
#include "runtime/scenefile/SceneFile.h"
#include "runtime/platform/PlayerPrefs.h"
#include "tests/game/kitchen/base/GuideOnScreen.h"
#include "tests/support/ArchiveScene.h"
#include "tests/support/World.h"

namespace sushi {
namespace {

// Every test gets its own world with the kitchen already open, and the helpers play it through fed
// touches and frame steps. The decoration choice lives in the NigiriManager singleton instead of
// the fixture, so it has to be put back by hand after each test.
class NigiriScene : public ::testing::Test {
protected:
    // An ASSERT inside OpenKitchen counts as a fatal failure of SetUp, so GoogleTest skips the
    // test body when the scene did not load, while TearDown still runs.
    void SetUp() override { OpenKitchen(); }
    void OpenKitchen();
    // The first cut, and on through the cut-scene (none to load here) to stacking.
    void CutAndGoToStacking();
    // A finger stroke between two screen points, a frame a step.
    void Stroke(rt::Vec2 from, rt::Vec2 to, int steps = 16, int hold = 0) {
        // The press gets a frame of its own before any movement. A stroke takes 1 + steps + hold +
        // 1 frames, so the defaults make 18.
        rt::Input::FeedPointerDown(0, from);
        world.Step(1);
        for (int k = 1; k <= steps; ++k) {
            // k runs from 1 to steps, so the first of 16 moves goes 1/16 of the way and the last
            // lands on `to`. With steps = 0 the loop is skipped, which also avoids dividing by
            // zero; that is how a tap is made.
            rt::Input::FeedPointerMove(0, from + (to - from) * (static_cast<float>(k) / static_cast<float>(steps)));
            world.Step(1);
        }
        // Holding still here lets whatever is being dragged lose its speed before the finger
        // lifts; hold = 0 lets go straight from the last move.
        world.Step(hold);
        rt::Input::FeedPointerUp(0, to);
        world.Step(1);
    }
    // Returns the first object found with exactly this name, or null. Most callers dereference the
    // result at once, so a renamed scene object crashes the test and does not fail it politely.
    static rt::GameObject* Named(const std::string& name) {
        for (auto* t : rt::Object::FindAllOfType<rt::Transform>())
            if (t->gameObject()->name() == name) return t->gameObject();
        return nullptr;
    }

    // A finger tap on a button where it shows.
    bool Press(const rt::Button* button) {
        // A button with no pressable point yields no value; then no touch is fed and the caller
        // learns of it through false.
        const std::optional<rt::Vec2> at = PressablePoint(button);
        if (!at) return false;
        // No moves and two held frames: the finger is down for three stepped frames and lifts
        // where it landed.
        Stroke(*at, *at, 0, 2);
        return true;
    }
    // Taps the decoration menu's icon for `type`, paging with its arrow as a player would.
    bool ChooseDecoration(SushiConfig::NigiriDecoType type) {
        auto menus = rt::Object::FindAllOfType<NigiriDecoTableViewController>();
        if (menus.empty()) return false;
        NigiriDecoTableViewController* menu = menus.front();
        // Cells are matched by their position in the menu's config list, so the wanted type is
        // first turned into that index. The loop does not stop at a match, so the last matching
        // config would win.
        int index = -1;
        for (size_t i = 0; i < menu->Configs().size(); ++i)
            if (menu->Configs()[i] && menu->Configs()[i]->decoType == type) index = static_cast<int>(i);
        // At most four rounds of tap or page. The condition asks the manager again after each
        // wait, so the loop stops once the choice has taken effect, and does nothing if `type` is
        // already selected.
        for (int page = 0; page < 4 && NigiriManager::Instance()->SelectedDecoType() != type; ++page) {
            bool pressed = false;
            // A cell with the right index may still not be pressable, for example when it is off
            // the visible row; Press then returns false and the search goes on to the next cell.
            for (RadioCellItem* item : rt::Object::FindAllOfType<RadioCellItem>())
                if (!pressed && item->ItemIndex() == index) pressed = Press(item->GetComponent<rt::Button>());
            // No icon for the type could be tapped on this page, so the arrow brings the next one.
            if (!pressed) Press(menu->nextButton.get());
            world.Step(60);  // the row slides and the menu comes back after its delay
        }
        // Success is judged by what the manager holds, not by whether a tap was made.
        return NigiriManager::Instance()->SelectedDecoType() == type;
    }
    rt::Vec2 OnMainCamera(rt::Vec3 w) const {
        // The depth in s.z is dropped, since touches are plain screen points. The camera is looked
        // up on each call, so this can serve any test once the scene is open.
        const rt::Vec3 s = Named("Main Camera")->GetComponent<rt::Camera>()->WorldToScreenPoint(w);
        return {s.x, s.y};
    }
    // One slice from the holder onto the rice, settled there.
    rt::Transform* LandASlice() {
        // Gives back the settled slice, or null if no slice appeared in the holder, it did not
        // settle in time, or it settled somewhere other than on the rice.
        rt::Transform* locator = Named("NetaLocator")->transform();
        rt::Transform* rice = Named("Syari")->transform();
        if (!world.RunUntil([&] { return locator->childCount() == 1; }, 120)) return nullptr;
        rt::Transform* slice = locator->GetChild(0);
        // The reference turns null when the sleeper component goes away, and that is the sign of a
        // settled slice used throughout these tests. A raw pointer could not tell.
        rt::Ref<SoftbodySleeper> sleeper(slice->GetComponent<SoftbodySleeper>());
        // Carries the slice to 0.4 above the rice in 30 frames and holds it there for 20, so it
        // drops nearly straight down.
        Stroke(OnMainCamera(slice->position()), OnMainCamera(rice->position() + rt::Vec3(0, 0.4f, 0)), 30, 20);
        // 60 frames make a second, so this allows six seconds for the fall and the settling.
        if (!world.RunUntil([&] { return !sleeper; }, 60 * 6)) return nullptr;
        return slice->parent() == rice ? slice : nullptr;
    }
    // The manager outlives the fixture, so a decoration left selected would still be chosen when
    // the next test opens its kitchen.
    void TearDown() override { NigiriManager::Instance()->SetSelectedDecoType(SushiConfig::NigiriDecoType::None); }

    rt::testing::World world;
    // Set by OpenKitchen to the handler found in the loaded scene; the scene owns it.
    NigiriUIHandler* handler = nullptr;
};

// Texels clearly darker (red channel) in `now` than in `before`.
int DarkerTexels(const std::vector<rt::Color32>& before, const std::vector<rt::Color32>& now) {
    // The margin of 40 keeps slight colour differences from counting: from 200 down to 159 is
    // counted, down to 160 is not. If the sizes differ, only the part both have is compared.
    int n = 0;
    for (size_t i = 0; i < before.size() && i < now.size(); ++i) n += now[i].r + 40 < before[i].r ? 1 : 0;
    return n;
}

void NigiriScene::OpenKitchen() {
    // Called for its effect alone, ahead of the scene load; the returned instance is not used
    // here.
    StateManager::Instance();
    // The nigiri archive comes in screen variants; the middle one will do.
    ASSERT_TRUE(rt::testing::UseArchiveScene(world.engine(), {{"kitchen_common", "kitchen_common"}, {"nigiri_scene.sd", "nigiri_scene"}}, "Nigiri"));
    // Set before the load, so whatever reads the choice while the scene comes alive already finds
    // salmon.
    NigiriManager::Instance()->SelectedNetaType = SushiConfig::NigiriNetaType::Salmon;
    handler = rt::testing::LoadSceneUntilAlive<NigiriUIHandler>(world, "Nigiri");
    // When the handler does not come up, the last log line is shown with the failure, as it is the
    // nearest hint to why.
    ASSERT_NE(handler, nullptr) << rt::testing::LastLogLine(world);
    world.Step(2);
}

// Must start in the cutting state or on the way to it, and ends in NetaStacking. An ASSERT in here
// returns from this helper only; the calling test carries on with its next line.
void NigiriScene::CutAndGoToStacking() {
    // Up to 300 frames, five seconds. If the kitchen is already in the cutting state, as when a
    // test has waited for it itself, this passes at once.
    ASSERT_TRUE(world.RunUntil([&] { return handler->CurrentState() == NigiriUIHandler::State::NetaCutting; }, 300))
        << "the salmon lands on the board and becomes cuttable";
    // A swipe across the fish on the board cuts it, and done then leads on to the cut-scene.
    rt::GameObject* cuttingCamera = Named("CuttingCamera");
    ASSERT_NE(cuttingCamera, nullptr);
    auto* camera = cuttingCamera->GetComponent<rt::Camera>();
    auto* cut = cuttingCamera->GetComponent<CutNetaOperation>();
    rt::Transform* fishParent = Named("CuttableFishParent")->transform();
    // The swipe is aimed at child 0, so there must be exactly one fish for that to be the right
    // one.
    ASSERT_EQ(fishParent->childCount(), 1);
    const rt::Vec3 fish = fishParent->GetChild(0)->position();
    // The board is seen by the cutting camera, so points must go through that one; OnMainCamera
    // would put the swipe in the wrong place.
    auto screen = [&](rt::Vec3 w) {
        const rt::Vec3 s = camera->WorldToScreenPoint(w);
        return rt::Vec2(s.x, s.y);
    };
    // Runs along z from one unit before the fish's centre to one unit beyond it, 0.3 to the side
    // in x, so the stroke starts and ends away from the centre and passes right across.
    Stroke(screen(fish + rt::Vec3(0.3f, 0, -1.0f)), screen(fish + rt::Vec3(0.3f, 0, 1.0f)));
    world.Step(5);
    EXPECT_GT(cut->GetCutObjectCount(), 0);
    EXPECT_TRUE(handler->IsFirstCuttingDone());
    // Calls the handler directly instead of tapping the button, so this step does not depend on
    // where the button shows.
    handler->OnCompletionButtonClicked();
    EXPECT_EQ(handler->CurrentState(), NigiriUIHandler::State::TransitingToNetaStacking);

    // This test has no cut-scene to load: the loader's failure leads on to stacking.
    // (Either way: the report, or the kitchen's own time-out while the read is slow.)
    for (int i = 0; i < 1200 && handler->CurrentState() != NigiriUIHandler::State::NetaStacking; ++i) {
        // Frames alone advance game time but hardly any real time. The 2 ms pause gives a read
        // going on outside the frame loop a chance to finish: 1200 rounds are 20 seconds of game
        // time and at least 2.4 real ones.
        world.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_EQ(handler->CurrentState(), NigiriUIHandler::State::NetaStacking);
    world.Step(10);
}

TEST_F(NigiriScene, TheHandShowsHowToCutAndStackAtOnceTheFirstTimeThenThreeSecondsAfterATouch) {
    OperationGuide* guide = handler->operationGuide.get();
    ASSERT_NE(guide, nullptr);
    ASSERT_TRUE(world.RunUntil([&] { return handler->CurrentState() == NigiriUIHandler::State::NetaCutting; }, 300));
    world.Step(2);
    // The helper returns the reason the hand is hidden, so an empty string means it is showing,
    // and a failure prints the reason.
    EXPECT_EQ(testing::WhyTheHandIsNotShown(guide), "");
    EXPECT_EQ(guide->CurrentGuideType(), OperationGuideType::NigiriCut);
    // The fallback of 0 makes a missing entry fail. The 3 found here goes with the three-second
    // wait checked below.
    EXPECT_FLOAT_EQ(rt::PlayerPrefs::GetFloat(OperationGuide::PrefsKeyOf(OperationGuideType::NigiriCut), 0), 3);

    // A touch puts the hand away; it comes back three seconds after the finger lifts.
    const rt::Vec2 corner{20, 20};
    rt::Input::FeedPointerDown(0, corner);
    world.Step(2);
    EXPECT_NE(testing::WhyTheHandIsNotShown(guide), "");
    rt::Input::FeedPointerUp(0, corner);
    // 170 frames are about 2.8 seconds since the finger lifted, and the 15 that follow make 185,
    // about 3.1. The two checks thus close in on the 180th frame from both sides.
    world.Step(170);
    EXPECT_NE(testing::WhyTheHandIsNotShown(guide), "") << "shown before its three seconds";
    world.Step(15);
    EXPECT_EQ(testing::WhyTheHandIsNotShown(guide), "");

    // Stacking asks for its own guide for the first time: at once, dragging a slice.
    CutAndGoToStacking();
    // The guide type has to change with the state; a hand that is showing but still teaches the
    // cut would be wrong here.
    EXPECT_EQ(guide->CurrentGuideType(), OperationGuideType::NigiriNeta);
    EXPECT_EQ(testing::WhyTheHandIsNotShown(guide), "");
}

TEST_F(NigiriScene, TheShippedKitchenGoesFromTheCaughtFishToThePlate) {
    EXPECT_EQ(NigiriManager::Instance()->NigiriNetaConfigs.size(), 36u);
    ASSERT_NE(handler->NetaConfig(), nullptr);
    EXPECT_TRUE(world.RunUntil([&] { return handler->CurrentState() == NigiriUIHandler::State::NetaCutting; }, 300))
        << "the salmon lands on the board and becomes cuttable";
    // Counted before the cut, because the cut-scene load that comes next is expected to fail.
    EXPECT_EQ(world.log().Count(rt::LogLevel::Error), 0);

    CutAndGoToStacking();
    rt::Transform* locator = Named("NetaLocator")->transform();
    ASSERT_EQ(locator->childCount(), 1) << "a slice waits in the holder";
    rt::Transform* rice = Named("Syari")->transform();
    auto* mainCamera = Named("Main Camera")->GetComponent<rt::Camera>();
    auto onMain = [&](rt::Vec3 w) {
        const rt::Vec3 s = mainCamera->WorldToScreenPoint(w);
        return rt::Vec2(s.x, s.y);
    };
    // Carried just over the rice for half a second, held there a moment and let go.
    Stroke(onMain(locator->GetChild(0)->position()), onMain(rice->position() + rt::Vec3(0, 0.4f, 0)), 30, 20);
    // Waits on the handler's own view of the landing, for up to ten seconds, because the
    // completion below builds on it.
    ASSERT_TRUE(world.RunUntil([&] { return handler->IsFirstStackingDone(); }, 600)) << "the slice lands on the rice";
    EXPECT_TRUE(world.RunUntil([&] { return locator->childCount() == 1; }, 120)) << "the next slice is ready";
    // What the player sees of it lies on the rice too, not only its rigid body.
    world.Step(120);
    for (const auto* r : rice->GetComponentsInChildren<rt::Renderer>(true)) {
        // The rice is among the renderers found beneath itself and would say nothing about the
        // slice, so it is left out.
        if (r->gameObject() == rice->gameObject()) continue;
        const rt::Bounds b = r->bounds();
        EXPECT_NEAR(b.center.x, rice->position().x, 0.5f) << r->gameObject()->name();
        // Allows centres from the rice's own height up to 0.4 above it, which a slice left hanging
        // in the air or fallen to the table would miss.
        EXPECT_NEAR(b.center.y, rice->position().y + 0.2f, 0.2f) << r->gameObject()->name();
    }
    world.Step(60);
    handler->OnCompletionButtonClicked();
    ASSERT_TRUE(handler->IsCompleted());
    rt::GameObject* plate = SushiContainer::Instance()->GetLatestSushi();
    ASSERT_NE(plate, nullptr);
    const auto* info = plate->GetComponent<SushiPlateInfo>();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->kitchenType, AppConst::KitchenType::Nigiri);
    // A second slice is waiting in the holder by now, so a count of 1 also shows that it was not
    // taken along.
    EXPECT_EQ(info->netaAndCount.CountOf(static_cast<int>(SushiConfig::NigiriNetaType::Salmon)), 1);
    EXPECT_GT(info->sushiHeight, 0);
    EXPECT_LT(info->sushiHeight, 6) << "one slice on rice is no tall stack: not surprising for its height";
    // Gives the component removals set off by completion a frame to take effect before their
    // absence is checked.
    world.Step();
    EXPECT_TRUE(plate->GetComponentsInChildren<SoftbodySleeper>(true).empty()) << "every slice settled";
    EXPECT_TRUE(plate->GetComponentsInChildren<rt::SoftBody>(true).empty()) << "into a static mesh";
    EXPECT_TRUE(plate->GetComponentsInChildren<NigiriNeta>(true).empty()) << "its marker counted and gone";
}

TEST_F(NigiriScene, SlicesLetGoFromAPlayersHeightsOrStillMovingLandOnTheRice) {
    CutAndGoToStacking();
    rt::Transform* locator = Named("NetaLocator")->transform();
    rt::Transform* rice = Named("Syari")->transform();
    auto* mainCamera = Named("Main Camera")->GetComponent<rt::Camera>();
    auto onMain = [&](rt::Vec3 w) {
        const rt::Vec3 s = mainCamera->WorldToScreenPoint(w);
        return rt::Vec2(s.x, s.y);
    };
    // The tap flag comes last with a default, so the drag cases can leave it out. For a tap the
    // height is not used, since the finger stays on the slice.
    struct Case {
        const char* what;
        float height;  // over the rice, where the finger lets go
        int hold;      // frames held still before letting go
        bool tap = false;  // a quick tap on the waiting slice instead of a drag
    };
    // One after another onto the same rice: each lands on the rice or the slices before it.
    const Case cases[] = {
        {"from higher up", 0.6f, 20},
        {"let go while still moving fast across the table", 0.4f, 0},
        {"from a hand's height", 1.0f, 20},
        {"just over the pile", 0.4f, 20},
        {"a quick tap glides the waiting slice over the rice", 0, 5, true},
    };
    // Counts the slices on the pile, because the height allowed for the next one grows with it.
    int landed = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each landing has to bring a new slice to the holder before the next case can begin.
        ASSERT_TRUE(world.RunUntil([&] { return locator->childCount() == 1; }, 120)) << "a slice waits in the holder";
        rt::Transform* slice = locator->GetChild(0);
        rt::Ref<SoftbodySleeper> sleeper(slice->GetComponent<SoftbodySleeper>());
        // A third of a second across from the holder (about 6 units a second), then held or not.
        const rt::Vec2 from = onMain(slice->position());
        if (c.tap)
            Stroke(from, from, 0, c.hold);
        else
            Stroke(from, onMain(rice->position() + rt::Vec3(0, c.height, 0)), 20, c.hold);
        ASSERT_TRUE(world.RunUntil([&] { return !sleeper; }, 60 * 6)) << "it lands and settles";
        // Raised before the height checks, so the slice just landed is included in its own limit.
        ++landed;
        // Holds for later slices as well: one that comes down on another slice still belongs to
        // the rice, not to the slice beneath.
        EXPECT_EQ(slice->parent(), rice) << "on the rice";
        const rt::Bounds drawn = slice->GetComponentInChildren<rt::Renderer>()->bounds();
        EXPECT_NEAR(drawn.center.x, rice->position().x, 0.5f);
        EXPECT_NEAR(drawn.center.z, rice->position().z, 0.5f);
        EXPECT_GT(drawn.center.y, rice->position().y + 0.1f);
        // The ceiling rises by 0.1 a slice: 0.3 above the rice for the first and 0.7 for the
        // fifth. The floor of 0.1 stays the same for all of them.
        EXPECT_LT(drawn.center.y, rice->position().y + 0.2f + 0.1f * landed) << "lying on the pile, not floating over it";
    }
}

TEST_F(NigiriScene, TheBurnerSearsTheLandedSliceAndThePlateShowsTheSear) {
    CutAndGoToStacking();
    rt::Transform* slice = LandASlice();
    ASSERT_NE(slice, nullptr) << "a slice settled on the rice";
    auto* canvas = slice->GetComponentInChildren<DynamicCanvas>();
    ASSERT_NE(canvas, nullptr) << "the shipped slice is paintable";
    ASSERT_FALSE(canvas->paintSet.empty());
    // A reference instead of a raw pointer, so the later checks can tell whether this very texture
    // is still alive after searing and after the move to the plate.
    rt::Ref<rt::RenderTexture> paint(canvas->paintSet[0].paintMainTexture.get());
    ASSERT_TRUE(paint);
    // A copy of the pixels from before the burner is chosen; both later counts are taken against
    // it.
    const std::vector<rt::Color32> raw = paint->pixels();

    ASSERT_TRUE(ChooseDecoration(SushiConfig::NigiriDecoType::Aburi)) << "the burner from the menu";
    auto* decorator = rt::Object::FindAllOfType<NigiriDecorator>().front();
    EXPECT_TRUE(decorator->DecoBrush()->enabled());
    // Held where the flame's origin shows for two seconds: a few marks at its interval.
    const rt::Vec2 at = OnMainCamera(Named("FlameOrigin")->transform()->position());
    rt::Input::FeedPointerDown(0, at);
    world.Step(120);
    // Checked while the finger is still down, since lifting it ends the hold.
    EXPECT_TRUE(decorator->DecoBrush()->IsEmitting());
    rt::Input::FeedPointerUp(0, at);
    world.Step(2);
    ASSERT_TRUE(paint);
    const int seared = DarkerTexels(raw, paint->pixels());
    EXPECT_GT(seared, 50) << "scorch marks in the slice's own texture";
    EXPECT_LT(seared, static_cast<int>(raw.size()) / 2) << "marks, not a burnt slice";

    world.Step(60);
    handler->OnCompletionButtonClicked();
    ASSERT_TRUE(handler->IsCompleted());
    world.Step(2);
    rt::GameObject* plate = SushiContainer::Instance()->GetLatestSushi();
    ASSERT_NE(plate, nullptr);
    ASSERT_TRUE(paint) << "the sear goes with the plate";
    // Looks for the same texture object, not one with equal pixels, in the materials drawn on the
    // plate. Empty material slots are skipped.
    bool shown = false;
    for (rt::Renderer* r : plate->GetComponentsInChildren<rt::Renderer>(true))
        for (rt::Material* m : r->sharedMaterials()) shown = shown || (m && m->GetTexture("_MainTex") == paint.get());
    EXPECT_TRUE(shown) << "the plate's slice draws with the seared texture";
    // The same count as before completion: the move to the plate neither wipes the marks nor adds
    // any.
    EXPECT_EQ(DarkerTexels(raw, paint->pixels()), seared);
}

// The carousel lays cells across the whole menu; what shows of them must stay in the row, clear
// of its arrows, and the row in the middle shows whole.
TEST_F(NigiriScene, TheDecorationIconsShowBetweenTheArrowsOnly) {
    CutAndGoToStacking();
    world.Step(90);  // the menu slides in
    auto* menu = rt::Object::FindAllOfType<NigiriDecoTableViewController>().front();
    // Measured once, after the menu has come to rest, and used for both rounds; only the cells are
    // expected to move.
    const rt::UIRect row = Named("Table")->GetComponent<rt::RectTransform>()->ScreenRect();
    const rt::UIRect arrows[] = {menu->nextButton->GetComponent<rt::RectTransform>()->ScreenRect(),
                                 menu->prevButton->GetComponent<rt::RectTransform>()->ScreenRect()};
    // Half a pixel of tolerance, so rounding at an edge does not count as sticking out or
    // overlapping.
    constexpr float kSlack = 0.5f;
    auto inside = [&](const rt::UIRect& r) {
        return r.xMin() >= row.xMin() - kSlack && r.xMax() <= row.xMax() + kSlack && r.yMin() >= row.yMin() - kSlack &&
               r.yMax() <= row.yMax() + kSlack;
    };
    // Each round checks first and presses the arrow afterwards, so the second round sees the row
    // after one page. The press at its end must still succeed, but what it brings is not checked.
    for (const char* when : {"as it comes in", "after the arrow"}) {
        SCOPED_TRACE(when);
        // The drawn list is read here between frames, so the canvases are brought up to date
        // first.
        rt::UISystem::Get().UpdateCanvases();
        int whole = 0;
        for (const rt::UISystem::Drawn& d : rt::UISystem::Get().Collect()) {
            auto* item = d.graphic->gameObject()->GetComponent<RadioCellItem>();
            // Other graphics are on screen too. Only those whose own object is a cell with an
            // index of 0 or more are icons to check.
            if (!item || item->ItemIndex() < 0) continue;
            const rt::UIRect icon = d.graphic->gameObject()->GetComponent<rt::RectTransform>()->ScreenRect();
            // An icon's own rectangle ignores clipping, so it is cut down to the part the player
            // can see.
            const rt::UIRect shown = d.clipped ? icon.Intersect(d.clip) : icon;
            // Fully clipped icons, or slivers within the tolerance, are not seen and may lie
            // outside the row.
            if (shown.width <= kSlack || shown.height <= kSlack) continue;
            EXPECT_TRUE(inside(shown)) << "item " << item->ItemIndex() << " shows at " << shown.x << "," << shown.y << " "
                                       << shown.width << "x" << shown.height;
            for (const rt::UIRect& a : arrows) {
                const rt::UIRect o = shown.Intersect(a);
                // Both sides must exceed the tolerance: an icon that merely touches an arrow along
                // an edge has an overlap without width or height.
                EXPECT_FALSE(o.width > kSlack && o.height > kSlack) << "item " << item->ItemIndex() << " under an arrow";
            }
            // Compares widths, as the row slides sideways: a 100 wide icon showing 99.6 counts as
            // whole, one showing 90 does not.
            whole += shown.width >= icon.width - kSlack ? 1 : 0;
        }
        EXPECT_GE(whole, 2) << "the middle row's icons, uncut";
        ASSERT_TRUE(Press(menu->nextButton.get()));
        world.Step(60);
    }
}

TEST_F(NigiriScene, PouredDecorationsLandOnThePieceAndGoOntoThePlate) {
    using Deco = SushiConfig::NigiriDecoType;
    using Neta = SushiConfig::GunkanNetaType;
    CutAndGoToStacking();
    ASSERT_NE(LandASlice(), nullptr);
    rt::Transform* rice = Named("Syari")->transform();
    const rt::Vec3 top = rice->position() + rt::Vec3(0, 0.35f, 0);
    // Counts pieces of one type anywhere in the scene. Every pour below uses a different type, so
    // pieces from earlier rounds do not add to the count.
    auto poured = [&](Neta type) {
        int n = 0;
        for (auto* piece : rt::Object::FindAllOfType<GunkanNeta>()) n += piece->netaType == type ? 1 : 0;
        return n;
    };
    const struct {
        Deco deco;
        Neta neta;
    } pours[] = {{Deco::Negi, Neta::Negi}, {Deco::Onion, Neta::Onion}, {Deco::Mayonnaise, Neta::Mayonnaise}};
    for (const auto& p : pours) {
        SCOPED_TRACE(static_cast<int>(p.deco));
        ASSERT_TRUE(ChooseDecoration(p.deco));
        // One slow pass along the piece, then a moment to fall.
        Stroke(OnMainCamera(top - rt::Vec3(0.3f, 0, 0)), OnMainCamera(top + rt::Vec3(0.3f, 0, 0)), 60);
        // Two and a half seconds for the last pieces to fall before counting and before the menu
        // is used again.
        world.Step(150);
        EXPECT_GT(poured(p.neta), 2) << "pieces came out of the nozzle";
    }
    handler->OnCompletionButtonClicked();
    ASSERT_TRUE(handler->IsCompleted());
    world.Step(2);
    rt::GameObject* plate = SushiContainer::Instance()->GetLatestSushi();
    ASSERT_NE(plate, nullptr);
    // The pieces are told apart by how their object names begin: rfind with position 0 matches
    // only at the start, so "Deco_Negi 2" would count and "Old Deco_Negi" would not.
    for (const char* name : {"Deco_Negi", "Deco_Onion", "Deco_Mayonnaise"}) {
        int onPlate = 0;
        for (rt::Transform* t : plate->GetComponentsInChildren<rt::Transform>(true))
            onPlate += t->gameObject()->name().rfind(name, 0) == 0 ? 1 : 0;
        EXPECT_GT(onPlate, 0) << name << " on the plate";
    }
    EXPECT_TRUE(plate->GetComponentsInChildren<GunkanNeta>(true).empty()) << "the kitchen's markers are gone";
}

// The headless player decorates some pieces through the menu, as a person would: what it chose
// shows on the piece (seared texels, poured pieces), and it still finishes. The bot's seed
// decides: these give the burner, spring onion and onion.
struct BotSeed {
    uint64_t seed;
    // The decoration the bot is expected to end up with for this seed; None is a valid outcome
    // too.
    SushiConfig::NigiriDecoType deco;
};
class NigiriSceneBot : public NigiriScene, public ::testing::WithParamInterface<BotSeed> {};

TEST_P(NigiriSceneBot, DecoratesThePieceWithWhatItChose) {
    // Seeded after the scene has loaded but before the cut. Anything that draws from this
    // generator from here on shifts the bot's later picks, so a change in such draws can call for
    // new seeds in the list below.
    rt::Random::InitState(GetParam().seed);
    CutAndGoToStacking();
    auto& bot = world.engine().Service<Autoplay>();
    bot.set_secondsBetweenTaps(0.3);
    // Hooked in after the cutting is done, so the bot plays from stacking onwards, with one step
    // at the end of each frame.
    world.engine().AddHook(rt::Phase::EndOfFrame, [&] { bot.Step(); });
    rt::Transform* rice = Named("Syari")->transform();
    std::vector<rt::Color32> raw;
    ASSERT_TRUE(world.RunUntil([&] {
        auto* canvas = rice->GetComponentInChildren<DynamicCanvas>();
        // Takes the snapshot on the first frame a paintable slice is found under the rice, and
        // raw.empty() keeps later frames from replacing it with a seared one.
        if (canvas && raw.empty() && !canvas->paintSet.empty() && canvas->paintSet[0].paintMainTexture)
            raw = canvas->paintSet[0].paintMainTexture->pixels();
        return handler->IsCompleted();
    }, 60 * 40)) << "the bot finishes the piece";
    const auto deco = NigiriManager::Instance()->SelectedDecoType();
    EXPECT_EQ(deco, GetParam().deco);
    rt::GameObject* plate = SushiContainer::Instance()->GetLatestSushi();
    ASSERT_NE(plate, nullptr);
    int poured = 0;
    for (rt::Transform* t : plate->GetComponentsInChildren<rt::Transform>(true))
        poured += t->gameObject()->name().rfind("Deco_", 0) == 0 ? 1 : 0;
    auto* canvas = plate->GetComponentInChildren<DynamicCanvas>();
    // Without a canvas on the plate or an earlier snapshot there is nothing to compare, and the
    // count is 0; that passes for None and fails for the burner.
    const int seared = canvas && !raw.empty() ? DarkerTexels(raw, canvas->paintSet[0].paintMainTexture->pixels()) : 0;
    switch (deco) {
        // Neither count can be negative, so a sum of 0 means that nothing was poured and nothing
        // seared.
        case SushiConfig::NigiriDecoType::None: EXPECT_EQ(poured + seared, 0); break;
        case SushiConfig::NigiriDecoType::Aburi: EXPECT_GT(seared, 20); break;
        default: EXPECT_GT(poured, 2); break;
    }
}

// The seed names each case, as in "Seed9". GoogleTest needs these names to be unique, so a seed
// can appear only once.
INSTANTIATE_TEST_SUITE_P(NigiriScene, NigiriSceneBot,
                         ::testing::Values(BotSeed{9, SushiConfig::NigiriDecoType::Aburi}, BotSeed{17, SushiConfig::NigiriDecoType::Negi},
                                           BotSeed{14, SushiConfig::NigiriDecoType::Onion}, BotSeed{1, SushiConfig::NigiriDecoType::None}),
                         [](const auto& info) { return "Seed" + std::to_string(info.param.seed); });

}  // namespace
}  // namespace sushi
