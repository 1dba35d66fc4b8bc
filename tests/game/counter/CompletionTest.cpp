/*
 * Covers the completion scene: the square its photo is cut from, how the scene ends, and the
 * plate's way from there to the counter's lane. The flow tests play the real counter through
 * CounterWorld up to the completion scene and go on from there. The photo square and the plate's
 * scaling are tested alone, without the game's scenes.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "game/counter/CompletionLane.h"
#include "game/counter/CompletionSnapShot.h"
#include "game/counter/CompletionUIHandler.h"
#include "game/counter/KitchenStandIn.h"
#include "game/counter/PrimitiveModel.h"
#include "runtime/input/Input.h"
#include "runtime/platform/PlayerPrefs.h"
#include "tests/game/counter/CounterHarness.h"

namespace sushi {
namespace {

using testing::CounterWorld;
using testing::ST;

TEST(CompletionSnapShot, ThePhotoSquareStaysInsideThePictureOnAnyScreen) {
    struct Case { const char* what; int w, h; rt::RectInt square; };
    // The square is centred across the width, with halves cut off: (1080 - 771) / 2 gives 154. In
    // the wide window it is limited by the height, and 174 + 906 = 1080 ends exactly at the
    // picture's edge.
    const Case cases[] = {
        {"a tall phone", 1080, 1920, {154, 309, 771, 771}},
        {"a wide window: the square shrinks to fit", 1920, 1080, {507, 174, 906, 906}},
        {"a square screen", 1000, 1000, {143, 161, 714, 714}},
        {"a tiny screen", 10, 3, {3, 0, 3, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const rt::RectInt r = CompletionSnapShot::PhotoSquare(c.w, c.h);
        EXPECT_EQ(r.width, c.square.width);
        EXPECT_EQ(r.height, c.square.height);
        EXPECT_EQ(r.x, c.square.x);
        EXPECT_EQ(r.y, c.square.y);
        // These limits hold for any screen, so a new row with wrong expected numbers cannot hide a
        // square that leaves the picture.
        EXPECT_GE(r.x, 0);
        EXPECT_LE(r.x + r.width, c.w);
        EXPECT_LE(r.y + r.height, c.h);
    }
}

class CompletionFlow : public ::testing::Test {
protected:
    CounterWorld w;
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so the tests may take it that
        // the completion scene is open.
        ASSERT_TRUE(w.OpenCounter());
        w.world.Step(2);
        // Returns false unless a customer is waiting in ReadyForEating, so the counter must be
        // open and stepped first.
        ASSERT_TRUE(w.StartOrderedKitchen());
        ASSERT_TRUE(w.world.RunUntil([] { return StateManager::Instance()->GetCurrentScene() == ST::CompleteScene; }, 60 * 10));
        w.world.Step(2);
    }
    static CompletionUIHandler* Handler() {
        auto all = rt::Object::FindAllOfType<CompletionUIHandler>();
        return all.empty() ? nullptr : all.front();
    }
};

TEST_F(CompletionFlow, AnImmediateTapStillSpeaksAndLeavesOnce) {
    CompletionUIHandler* h = Handler();
    ASSERT_NE(h, nullptr);
    int ended = 0;
    EventManager::Instance()->StartListening(AppConst::EVENT_ON_COMPLETION_SCENE_ENDED, [&] { ++ended; });
    // Press and release go into separate frames, so that the scene sees both halves of the tap.
    rt::Input::FeedPointerDown(0, {640, 360});
    w.world.Step(1);
    rt::Input::FeedPointerUp(0, {640, 360});
    w.world.Step(1);
    EXPECT_TRUE(h->hasEnded());
    EXPECT_TRUE(h->voicePlayed());
    h->EndKitchen();  // the timer's turn: nothing more
    ASSERT_TRUE(w.world.RunUntil([] { return StateManager::Instance()->GetCurrentScene() == ST::CounterScene; }, 120));
    // Six more seconds give a late timer or voice room to end the scene again; the count must
    // still be 1.
    w.world.Step(60 * 6);
    EXPECT_EQ(ended, 1);
}

TEST_F(CompletionFlow, ThePresentedPlateOutlivesTheSceneAndReachesTheLane) {
    auto lanes = rt::Object::FindAllOfType<CompletionLane>();
    ASSERT_EQ(lanes.size(), 1u);
    rt::GameObject* plate = lanes.front()->presented();
    ASSERT_NE(plate, nullptr);
    EXPECT_NEAR(glm::distance(plate->transform()->position(), lanes.front()->transform()->position()), 0, 1e-4);
    // A Ref turns empty when its object is destroyed, which a plain pointer could not show after
    // the scene change.
    rt::Ref<rt::GameObject> kept(plate);
    // No tap here: the scene has to leave by itself within seven seconds.
    ASSERT_TRUE(w.world.RunUntil([] { return StateManager::Instance()->GetCurrentScene() == ST::CounterScene; }, 60 * 7));
    w.world.Step(2);
    ASSERT_TRUE(kept);
    EXPECT_TRUE(CounterWorld::Manager()->counterLane->IsOnLane(kept.get()));
}

TEST(CompletionLane, AMakiPlateShrinksButItsPlateModelKeepsItsSize) {
    rt::testing::World world;
    auto* plate = rt::GameObject::Create("Plate");
    auto* info = plate->AddComponent<SushiPlateInfo>();
    info->kitchenType = AppConst::KitchenType::Maki;
    info->netaAndCount = {{3001, 2}};
    // Reads the kitchen type and contents from the info, so those are filled in first.
    BuildPlateModel(*plate, *info);
    auto* roll = rt::GameObject::Create("Roll");
    roll->set_tag(AppConst::TAG_SYARI);
    roll->transform()->SetParent(plate->transform(), false);
    // The lane takes its plate from the container as it is added, so the plate must be registered,
    // and the lane placed, before the component goes on. No step is needed before the checks.
    SushiContainer::Instance()->AddSushi(plate);
    auto* lane = rt::GameObject::Create("Lane");
    lane->transform()->set_position({3, 1, 0});
    lane->AddComponent<CompletionLane>();
    EXPECT_NEAR(plate->transform()->localScale().x, 0.8f, 1e-6);
    // Under a parent scaled to 0.8 the model needs a local scale of 1 / 0.8 = 1.25 to keep its
    // full size.
    EXPECT_NEAR(plate->transform()->Find("props_plate")->lossyScale().x, 1.0f, 1e-5);
    // The roll was parented with its local position kept at zero, so the whole 0.35 comes from the
    // lane.
    EXPECT_NEAR(roll->transform()->localPosition().y, 0.35f, 1e-6);
    EXPECT_NEAR(plate->transform()->position().x, 3, 1e-5);
}

}  // namespace
}  // namespace sushi
