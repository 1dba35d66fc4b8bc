#include <gtest/gtest.h>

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

}  // namespace
}  // namespace sushi
