#include <gtest/gtest.h>

#include <set>

#include "runtime/platform/PlayerPrefs.h"
#include "game/counter/CounterUIHandler.h"
#include "tests/game/counter/CounterHarness.h"

namespace sushi {
namespace {

using testing::CounterWorld;
using State = Customer::State;

TEST(CounterRound, TheFirstCustomerSitsAndOrdersAtOnce) {
    CounterWorld w;
    ASSERT_TRUE(w.OpenCounter());
    w.world.Step(2);
    Customer* c = CounterWorld::CurrentCustomer();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->CurrentState(), State::ReadyForEating);
    EXPECT_EQ(w.orders, 1);
    EXPECT_GT(c->Order(), 1000);
    ASSERT_NE(c->chatBalloon(), nullptr);
    EXPECT_TRUE(c->chatBalloon()->gameObject()->activeSelf());

    // Back from the completion scene the order is settled: the balloon goes.
    ASSERT_TRUE(w.StartOrderedKitchen());
    ASSERT_TRUE(w.world.RunUntil([&] { return c->CurrentState() == State::Eating; }, 60 * 30));
    EXPECT_FALSE(c->chatBalloon()->gameObject()->activeSelf());
}

TEST(CounterRound, SixCustomersAreServedAndTheirCoinsLandInStorage) {
    CounterWorld w;
    ASSERT_TRUE(w.OpenCounter());
    const int before = CoinManager::Instance()->Get();
    for (int i = 0; i < StateManager::kCustomersPerRound; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(w.ServeOneCustomer()) << w.Log();
    }
    ASSERT_TRUE(w.world.RunUntil([&] { return w.skunkGoOut == 1; }, 60 * 30));
    EXPECT_EQ(w.showers, 6);
    EXPECT_EQ(w.orders, 6);
    EXPECT_EQ(SushiContainer::Instance()->EatenSushiCount(), 6u);
    EXPECT_GT(CoinManager::Instance()->Get(), before);
    EXPECT_EQ(rt::PlayerPrefs::GetInt(AppConst::PREFS_CUSTOMER_FIRST_ROUND_END, 0), 1);

    // The ending: lights out, doors shut, every eaten plate takes another lap, none is served.
    CounterSceneManager* m = CounterWorld::Manager();
    int served = 0;
    EventManager::Instance()->StartListening<rt::GameObject*>(AppConst::EVENT_ON_SUSHI_PLATE_SERVED,
                                                              [&](rt::GameObject*) { ++served; });
    std::vector<rt::GameObject*> eaten;
    SushiContainer::Instance()->GetEatenSushiArray(eaten);
    w.world.Step(60 * 7);
    EXPECT_TRUE(m->counterLane->IsEndingMode());
    for (auto* plate : eaten) {
        EXPECT_TRUE(plate->activeSelf());
        EXPECT_TRUE(m->counterLane->IsOnLane(plate));
    }
    EXPECT_EQ(served, 0);
    for (const auto& l : m->roomLights) EXPECT_EQ(l->intensity, 0.0f);
    EXPECT_TRUE(m->endingLight->activeSelf());
    for (const auto& d : m->slidingDoors) EXPECT_EQ(d->CurrentState(), SlidingDoor::State::Closed);
    EXPECT_TRUE(w.world.log().Contains("Round summary: customers served 6"));
    EXPECT_TRUE(w.world.log().Contains("; plates: stand-in 6")) << "the test kitchen cooked them all";

    // Play again: the counter reloads and a new round begins with an empty store.
    auto buttons = rt::Object::FindAllOfType<CounterUIHandler>();
    ASSERT_EQ(buttons.size(), 1u);
    ASSERT_TRUE(buttons.front()->replayButton->gameObject()->activeSelf());
    rt::Ref<CounterSceneManager> old(m);
    buttons.front()->OnReplayButtonClick();
    ASSERT_TRUE(w.world.RunUntil([&] { return !old && CounterWorld::Manager(); }, 600));
    w.world.Step(3);
    EXPECT_EQ(SushiContainer::Instance()->EatenSushiCount(), 0u);
    ASSERT_NE(CounterWorld::CurrentCustomer(), nullptr);
    EXPECT_EQ(CounterWorld::CurrentCustomer()->CurrentState(), State::ReadyForEating);
    EXPECT_EQ(w.orders, 7);
}

TEST(CounterRound, SeededRoundsShowEveryReaction) {
    using R = AppConst::CharacterReaction;
    const R wantedReactions[] = {R::Awesome, R::Yummy, R::Hot, R::Blackout, R::BlackoutByHot, R::Syncope};
    const R wantedLooks[] = {R::Nothing, R::Surprised, R::Smelly};
    std::set<AppConst::CharacterReaction> looks, reactions;
    auto seenAll = [&] {
        for (R r : wantedReactions)
            if (!reactions.count(r)) return false;
        for (R r : wantedLooks)
            if (!looks.count(r)) return false;
        return true;
    };
    // Rounds with fixed seeds until every path has shown; which seed shows what moves with the
    // content, so the test asks for coverage, not for particular seeds.
    for (uint64_t seed = 1; seed <= 16 && !seenAll(); ++seed) {
        SCOPED_TRACE(seed);
        CounterWorld w(seed);
        ASSERT_TRUE(w.OpenCounter());
        for (int i = 0; i < StateManager::kCustomersPerRound; ++i) ASSERT_TRUE(w.ServeOneCustomer()) << w.Log();
        ASSERT_TRUE(w.world.RunUntil([&] { return w.skunkGoOut == 1; }, 60 * 30));
        for (const auto& [r, n] : CounterWorld::Manager()->reactionCounts()) reactions.insert(r);
        for (const auto& [r, n] : CounterWorld::Manager()->firstLookCounts()) looks.insert(r);
        EXPECT_TRUE(w.world.log().Contains("Round summary: customers served 6"));
    }
    for (R r : wantedReactions) EXPECT_TRUE(reactions.count(r)) << EnumName(r);
    for (R r : wantedLooks) EXPECT_TRUE(looks.count(r)) << EnumName(r);
}

}  // namespace
}  // namespace sushi
