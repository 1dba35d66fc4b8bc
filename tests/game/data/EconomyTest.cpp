/*
 * Checks how a served plate turns into coins and how the balance keeps them. The pricing tests
 * load small tables, let CoinLogicHandler work out an amount from the plate, two reactions and the
 * character, and compare it with a figure worked out by hand. The balance tests drive CoinManager
 * directly: refused amounts, the upper limit, the spending count, and what is left on disk after a
 * process is killed.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <limits>

#include "game/app/AppConst.h"
#include "game/events/EventManager.h"
#include "game/data/CoinLogicHandler.h"
#include "game/data/CoinManager.h"
#include "game/data/ThemeManager.h"
#include "runtime/core/Application.h"
#include "runtime/platform/DataDirectory.h"
#include "runtime/platform/PlayerPrefs.h"
#include "tests/game/data/DataFixture.h"

using namespace sushi;
using sushi::testing::DataTest;
using R = AppConst::CharacterReaction;
using C = AppConst::CharacterType;

namespace {

// The fourth and fifth cells of a row are the base price and the order price: 1002 pays 10, or 40
// when the plate is Awesome. The sixth and seventh mark heat and smell.
class Pricing : public DataTest {
protected:
    void SetUp() override {
        Tables(kNetaHeader +
               "1002,1,Tuna,10,40,0,0,0,0,0\n"        // plain
               "1010,1,Eel,25,50,0,0,0,0,0\n"
               "2009,16,Kimchi,10,20,3,0,0,0,0\n"     // hot
               "2401,16,Herring,10,20,0,1,0,0,3\n"    // smelly
               "2405,16,Durian,10,25,2,1,0,0,3\n"     // hot and smelly
               "2001,16,Natto,12,30,0,0,0,0,0\n"
               "20003,9999,Negi,2,12,0,0,0,0,0\n");   // a garnish: in no pack that is ordered
    }
};

}  // namespace

TEST_F(Pricing, AppliesTheRuleInItsOrder) {
    struct Case {
        const char* what;
        // Topping id to number of pieces. The count does not multiply the price: three pieces of
        // 1002 still pay 40.
        std::map<int, int> plate;
        // The first reaction and the final one. Awesome as the final one selects the order price;
        // the smell factor follows the topping, since 2405 gets it even when the first reaction is
        // Surprised.
        R pre, pro;
        C who;
        int coins;
    };
    const Case cases[] = {
        {"a plate that is not the order pays the base price", {{1002, 1}}, R::Nothing, R::Yummy, C::Cat, 10},
        {"the ordered topping pays its order price", {{1002, 3}}, R::Nothing, R::Awesome, C::Cat, 40},
        {"the topping with the greatest id prices the plate", {{1002, 1}, {1010, 1}}, R::Nothing, R::Yummy, C::Cat, 25},
        {"hot topping for a character that likes heat", {{2009, 1}}, R::Nothing, R::Yummy, C::Cat, 15},
        {"hot topping for a character without a heat factor", {{2009, 1}}, R::Nothing, R::Yummy, C::Penguin, 10},
        {"blackout pays 0.8", {{1002, 1}}, R::Nothing, R::Blackout, C::Cat, 8},
        {"blackout by heat is not reduced", {{1002, 1}}, R::Nothing, R::BlackoutByHot, C::Cat, 10},
        {"a surprised first reaction pays 1.2", {{1002, 1}}, R::Surprised, R::Yummy, C::Cat, 12},
        {"smelly topping for a character that likes smells", {{2401, 1}}, R::Smelly, R::Yummy, C::Cat, 20},
        // 10 × 1.5 (hot) × 0.8 (blackout) × 1.2 (surprise) × 2 (smell) = 28.8
        {"every multiplier in order", {{2405, 1}}, R::Surprised, R::Blackout, C::Cat, 29},
        // 10 × 1.25 = 12.5 → 12; halves go to the even neighbour
        {"12.5 rounds to 12", {{2009, 1}}, R::Nothing, R::Yummy, C::Fox, 12},
        {"a topping without a row pays nothing", {{4242, 1}}, R::Nothing, R::Yummy, C::Cat, 0},
        {"an empty plate pays nothing", {}, R::Nothing, R::Yummy, C::Cat, 0},
        {"an awesome plate is priced by its greatest id, not the order", {{1002, 1}, {1010, 1}}, R::Nothing,
         R::Awesome, C::Cat, 50},
        {"so a garnish beside the order prices it", {{2001, 2}, {20003, 5}}, R::Nothing, R::Awesome, C::Penguin, 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CoinLogicHandler h(c.who);
        h.Calc(c.plate, c.pre, c.pro);
        EXPECT_EQ(h.GetCointAmount(), c.coins);
    }
}

TEST_F(Pricing, HalvesRoundToTheEvenNeighbour) {
    // 13.5 → 14 and 12.5 → 12, from float products the rule really makes.
    Tables(kNetaHeader + "1002,1,Tuna,9,18,1,0,0,0,0\n1003,1,Ham,10,18,1,0,0,0,0\n",
           "id,name,hot,smell\n1,A,1.5,0\n2,B,1.25,0\n");
    // Character rows are matched by id and not by name: Cat takes row 1 with its 1.5, Penguin row
    // 2 with its 1.25.
    CoinLogicHandler a(C::Cat);
    a.Calc({{1002, 1}}, R::Nothing, R::Yummy);  // 9 × 1.5 = 13.5
    EXPECT_EQ(a.GetCointAmount(), 14);
    CoinLogicHandler b(C::Penguin);
    b.Calc({{1003, 1}}, R::Nothing, R::Yummy);  // 10 × 1.25 = 12.5
    EXPECT_EQ(b.GetCointAmount(), 12);
}

TEST_F(Pricing, TheLargestPriceAndMultipliersClampToTheLargestAmount) {
    Tables(kNetaHeader + "2405,16,Durian,2147483647,2147483647,2,1,0,0,3\n", "id,name,hot,smell\n1,Cat,1000,1000\n");
    CoinLogicHandler h(C::Cat);
    // 2147483647 × 1000 × 1.2 × 1000 is about 2.6e15, far beyond an int.
    h.Calc({{2405, 1}}, R::Surprised, R::Yummy);
    EXPECT_EQ(h.GetCointAmount(), INT_MAX);

    struct Case { double amount; int coins; };
    // Converting a double outside the int range is undefined in C++, so the amount has to be
    // clamped before the cast. NaN compares false with both limits and needs its own answer, 0.
    const Case cases[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {1e30, INT_MAX}, {-1e30, INT_MIN},
                          {std::numeric_limits<double>::infinity(), INT_MAX}, {std::nan(""), 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.amount);
        EXPECT_EQ(CoinLogicHandler::CoinsFrom(c.amount), c.coins);
    }
}

TEST_F(Pricing, TheAmountIsTakenOnce) {
    CoinLogicHandler h(C::Cat);
    h.Calc({{1002, 1}}, R::Nothing, R::Awesome);
    h.GetCoin(false);
    // The second call must add nothing and only log; otherwise the balance would read 80.
    h.GetCoin(false);
    EXPECT_EQ(CoinManager::Instance()->Get(), 40);
    EXPECT_TRUE(world.log().Contains("already get coin"));
    // A new Calc makes a new amount of 10 available. The balance stays at 40 because GetCoin(true)
    // leaves the saving to someone else.
    h.Calc({{1002, 1}}, R::Nothing, R::Yummy);
    h.GetCoin(true);  // the coin shower saves it later
    EXPECT_EQ(CoinManager::Instance()->Get(), 40);
}

TEST_F(DataTest, CoinsAreGroupedByThousands) {
    struct Case { long long v; const char* s; };
    // The minus sign is no digit to group: -1500 becomes "-1,500".
    for (const Case& c : {Case{0, "0"}, Case{999, "999"}, Case{1000, "1,000"}, Case{1234567, "1,234,567"},
                          Case{-1500, "-1,500"}, Case{INT_MAX, "2,147,483,647"}})
        EXPECT_EQ(CoinManager::PriceFormat(c.v), c.s);
}

TEST_F(DataTest, BalanceNeverGoesNegativeNorOverflows) {
    Tables(kNetaHeader + "1002,1,Tuna,1,1,0,0,0,0,0\n");
    auto* coins = CoinManager::Instance();
    int changed = 0;
    EventManager::Instance()->StartListening(AppConst::EVENT_COIN_CHANGED, [&] { ++changed; });
    EXPECT_TRUE(coins->Save(100));
    EXPECT_FALSE(coins->Use(101));
    // A refused Use takes nothing, not even the part that could be paid.
    EXPECT_EQ(coins->Get(), 100);
    EXPECT_FALSE(coins->Save(-5));
    EXPECT_FALSE(coins->Use(-5));
    EXPECT_TRUE(coins->Use(100));
    EXPECT_EQ(coins->Get(), 0);
    EXPECT_TRUE(coins->Save(INT_MAX));
    // Saving onto a full balance succeeds and stays at INT_MAX instead of wrapping round to a
    // negative number.
    EXPECT_TRUE(coins->Save(10));
    EXPECT_EQ(coins->Get(), INT_MAX);
    // The four are the successful calls: Save(100), Use(100), Save(INT_MAX) and Save(10). The last
    // one raises the event although the balance stays the same, while the three refused calls
    // raise none.
    EXPECT_EQ(changed, 4);
}

// The round's "coins earned" adds spending back, so only what really left the balance may count.
TEST_F(DataTest, OnlySpendingThatHappenedIsCounted) {
    Tables(kNetaHeader + "1002,1,Tuna,1,1,0,0,0,0,0\n");
    auto* coins = CoinManager::Instance();
    ASSERT_TRUE(coins->Save(500));
    EXPECT_FALSE(coins->Use(600));
    EXPECT_FALSE(coins->Purchase(501, [] {}));
    EXPECT_EQ(coins->spent(), 0);
    EXPECT_TRUE(coins->Purchase(300, [] {}));
    EXPECT_TRUE(coins->Use(50));
    // 300 from Purchase and 50 from Use; the refused 600 and 501 leave no trace. With 150 still in
    // the balance, the sum is the 500 that was saved.
    EXPECT_EQ(coins->spent(), 350);
    EXPECT_EQ(coins->Get() + coins->spent(), 500);
}

TEST_F(DataTest, EarnedCoinsAndBoughtThemesSurviveAKilledProcess) {
    Tables(kNetaHeader + "1002,1,Tuna,1,1,0,0,0,0,0\n");
    CoinManager::Instance()->Save(700);
    // The child starts with a copy of the parent's memory, the 700 coins included, but what it
    // changes reaches the parent through the disk alone.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child earns and buys, then dies without any orderly exit.
        CoinManager::Instance()->Save(300);
        ThemeManager::Instance()->Purchase(ThemeManager::ThemeType::Sushi);
        ::kill(::getpid(), SIGKILL);
        // Reached only if the signal did not end the child; the parent then sees a normal exit and
        // stops at WIFSIGNALED.
        _exit(1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    rt::Application::ResetForTests();  // forget every cached value: read what is on disk
    // The reset also calls for the data directory and the tables to be set again before the
    // managers are used.
    rt::DataDirectory::Set(world.dataDir());
    Tables(kNetaHeader + "1002,1,Tuna,1,1,0,0,0,0,0\n");
    // 700 + 300 less 500 for the theme. The parent's own cached balance was 700, so 500 can only
    // come from what the child wrote.
    EXPECT_EQ(CoinManager::Instance()->Get(), 500);
    EXPECT_TRUE(ThemeManager::Instance()->HasTheme(ThemeManager::ThemeType::Sushi));
}
