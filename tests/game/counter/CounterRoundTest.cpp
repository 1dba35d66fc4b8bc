#include <gtest/gtest.h>

#include <set>

#include "runtime/platform/PlayerPrefs.h"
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
}

TEST(CounterRound, SeededRoundsShowEveryReaction) {
    std::set<AppConst::CharacterReaction> looks, reactions;
    for (uint64_t seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE(seed);
        CounterWorld w(seed);
        ASSERT_TRUE(w.OpenCounter());
        for (int i = 0; i < StateManager::kCustomersPerRound; ++i) ASSERT_TRUE(w.ServeOneCustomer()) << w.Log();
        ASSERT_TRUE(w.world.RunUntil([&] { return w.skunkGoOut == 1; }, 60 * 30));
        for (const auto& [r, n] : CounterWorld::Manager()->reactionCounts()) reactions.insert(r);
        for (const auto& [r, n] : CounterWorld::Manager()->firstLookCounts()) looks.insert(r);
        EXPECT_TRUE(w.world.log().Contains("Round summary: customers served 6"));
    }
    using R = AppConst::CharacterReaction;
    for (R r : {R::Awesome, R::Yummy, R::Hot, R::Blackout, R::BlackoutByHot, R::Syncope}) EXPECT_TRUE(reactions.count(r)) << EnumName(r);
    for (R r : {R::Nothing, R::Surprised, R::Smelly}) EXPECT_TRUE(looks.count(r)) << EnumName(r);
}

}  // namespace
}  // namespace sushi
