/*
 * Tests a simulated sushi economy from its input table to its books. Recorded plates are parsed
 * from CSV text into a library that draws a plate for a requested order; the simulation is built
 * on such a library, plays a given number of rounds and returns round and visit records. Those
 * records are added up again here and compared with the game's singletons, so the assets are
 * loaded and a World is kept alive around each run. A chart is checked separately by counting its
 * pixels.
 */
#include <gtest/gtest.h>

#include <set>

#include "game/data/CoinManager.h"
#include "game/data/CollectionLogicHandler.h"
#include "game/data/ScriptableAssetManager.h"
#include "game/data/SushiPackManager.h"
#include "game/flow/StateManager.h"
#include "game/sim/BotPlateLibrary.h"
#include "game/sim/Chart.h"
#include "game/sim/EconomyReport.h"
#include "game/sim/EconomySimulation.h"
#include "tests/support/World.h"

namespace sushi {
namespace {

using Plate = BotPlateLibrary::Plate;
const std::string kHeader = "round,order,kitchen,pieces,height\n";

// Uses EXPECT, since an ASSERT returns without a value and would not compile here. Text that fails
// to parse fails the test and yields an empty library instead of dereferencing a missing result.
BotPlateLibrary Library(const std::string& rows) {
    std::string error;
    auto lib = BotPlateLibrary::Parse(kHeader + rows, &error);
    EXPECT_TRUE(lib) << error;
    return lib ? *lib : BotPlateLibrary();
}

TEST(BotPlateLibrary, RefusesRowsItCannotDraw) {
    struct Case {
        const char* what;
        std::string text;
        const char* says;
    };
    // The row cases spoil one cell of a good row or drop it, and the message fragment pins which
    // check refused the text.
    const Case cases[] = {
        {"no header", "first,1004,Nigiri,1004x2,1\n", "line 1: the header"},
        {"no plates", kHeader, "no plates"},
        {"a round kind", kHeader + "third,1004,Nigiri,1004x2,1\n", "line 2: the round"},
        {"an order of no kitchen", kHeader + "first,4001,Nigiri,1004x2,1\n", "an order"},
        {"an unknown kitchen", kHeader + "first,1004,Sashimi,1004x2,1\n", "no kitchen 'Sashimi'"},
        {"a piece without a count", kHeader + "first,1004,Nigiri,1004,1\n", "'1004' is not"},
        {"a piece counted twice", kHeader + "first,1004,Nigiri,1004x2;1004x1,1\n", "'1004x1' is not"},
        {"a zero count", kHeader + "first,1004,Nigiri,1004x0,1\n", "is not"},
        {"a height that is no number", kHeader + "first,1004,Nigiri,1004x2,nan\n", "height"},
        {"a missing cell", kHeader + "first,1004,Nigiri,1004x2\n", "five cells"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(BotPlateLibrary::Parse(c.text, &error)) << c.what;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.what << ": " << error;
    }
    rt::testing::World world;
    std::string error;
    auto builtIn = BotPlateLibrary::LoadBuiltIn(&error);
    ASSERT_TRUE(builtIn) << error;
    EXPECT_GT(builtIn->plates().size(), 100u);
}

TEST(BotPlateLibrary, ARightPlateCarriesTheNewOrderAndAWrongOneIsServedAsMade) {
    // For order 1007 the first row becomes two of 1007 and one of 1101, and the second row 3 + 1 =
    // 4 of 1007.
    const auto lib = Library(
        "# a note\n"
        "first,1004,Nigiri,1004x2;1101x1,2.5\n"
        "first,1005,Nigiri,1005x3;1007x1,3\n"  // the extra is the next order's topping
        "later,2006,Gunkan,2403x34,100.5\n");
    rt::RandomStream random("test", 1);
    std::map<std::map<int, int>, int> seen;
    for (int i = 0; i < 200; ++i) {
        auto p = lib.Draw(1007, true, random);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->kitchen, AppConst::KitchenType::Nigiri);
        EXPECT_EQ(p->order, 1007);
        EXPECT_TRUE(p->HoldsOrder());
        ++seen[p->pieces];
    }
    // Both plates of the bucket are drawn, the ordered topping swapped for the new order with
    // its count, the other pieces kept; a topping already there adds up rather than being lost.
    EXPECT_EQ(seen.size(), 2u);
    // The size is checked before this because operator[] would insert a zero entry for a missing
    // plate. Even odds give about 100 of the 200 draws to each, so 50 leaves room. The inner
    // parentheses keep the commas from splitting the macro's arguments.
    EXPECT_GT((seen[{{1007, 2}, {1101, 1}}]), 50);
    EXPECT_GT((seen[{{1007, 4}}]), 50);

    // The plate recorded for 2006 holds no piece 2006, so there is nothing to swap for 2001 and
    // its 34 pieces of 2403 come back untouched.
    auto wrong = lib.Draw(2001, false, random);
    ASSERT_TRUE(wrong);
    EXPECT_EQ(wrong->pieces, (std::map<int, int>{{2403, 34}}));
    EXPECT_FLOAT_EQ(wrong->height, 100.5f);
    EXPECT_FALSE(wrong->HoldsOrder());
    // A first round borrows the later rounds' plates when it has none of its own.
    ASSERT_TRUE(lib.Draw(2001, true, random));
    // Neither round kind has a row of this kitchen, so borrowing cannot help and the draw is
    // empty.
    EXPECT_FALSE(lib.Draw(3001, true, random)) << "no maki plate was ever recorded";
}

// The world is declared before the plates, so it is built first and destroyed last. A fatal
// failure in SetUp makes GoogleTest skip the test body.
class Simulation : public ::testing::Test {
protected:
    void SetUp() override {
        ScriptableAssetManager::Instance()->InitLoad();
        std::string error;
        auto lib = BotPlateLibrary::LoadBuiltIn(&error);
        ASSERT_TRUE(lib) << error;
        plates = std::move(*lib);
    }
    rt::testing::World world{5};
    BotPlateLibrary plates;
};

TEST_F(Simulation, KeepsTheBooksOfCoinsThemesAndTheAlbum) {
    const auto result = EconomySimulation(plates).Run(120);
    ASSERT_EQ(result.rounds.size(), 120u);
    ASSERT_EQ(result.visits.size(), 120u * StateManager::kCustomersPerRound);

    // Every coin earned is in the balance but what the themes cost; a theme is bought once, in
    // the shop's order, never on credit.
    long long balance = 0;
    std::vector<ThemeManager::ThemeType> bought;
    for (const auto& round : result.rounds) {
        balance += round.coins;
        for (auto t : round.bought) {
            balance -= result.prices.at(t);
            bought.push_back(t);
        }
        EXPECT_EQ(round.balance, balance) << "round " << round.round;
        EXPECT_GE(round.balance, 0);
    }
    EXPECT_EQ(CoinManager::Instance()->Get(), balance) << "the balance is the stored one";
    ASSERT_FALSE(bought.empty());
    for (size_t i = 0; i < bought.size(); ++i) {
        EXPECT_EQ(static_cast<int>(bought[i]), static_cast<int>(i) + 1) << "bought in the shop's order";
        EXPECT_TRUE(ThemeManager::Instance()->HasTheme(bought[i]));
        EXPECT_GE(result.boughtInRound.at(bought[i]), result.affordableBySavingInRound.at(bought[i]))
            << "spending never reaches a theme sooner than saving alone";
    }

    // The album only grows, and holds exactly the entries the plates matched.
    std::set<int> matched;
    // Runs on across the rounds, because the visits lie in one flat list with a fixed number per
    // round.
    size_t visit = 0;
    for (const auto& round : result.rounds) {
        for (int c = 0; c < StateManager::kCustomersPerRound; ++c, ++visit)
            if (result.visits[visit].collected > 0) matched.insert(result.visits[visit].collected);
        EXPECT_EQ(round.albumCollected, static_cast<int>(matched.size())) << "round " << round.round;
    }
    EXPECT_LE(static_cast<int>(matched.size()), result.albumTotal);
    for (int id : matched) EXPECT_TRUE(CollectionLogicHandler::Instance()->IsCollected(id));

    // The first round orders from each kitchen's starting pack only; later rounds from more.
    bool beyondStart = false;
    const auto& neta = ScriptableAssetManager::Instance()->Neta();
    for (const auto& v : result.visits) {
        // The thousands of an order id give its kitchen: 2006 / 1000 = 2.
        const auto start = static_cast<int>(SushiPackManager::StartingPack(v.order / 1000));
        const bool fromStart = neta.FindById(v.order).packid == start;
        if (v.round == 1) EXPECT_TRUE(fromStart) << v.order;
        else beyondStart |= !fromStart;
        EXPECT_EQ(static_cast<int>(v.kitchen), v.order / 1000) << "the bot cooks in the order's kitchen";
    }
    EXPECT_TRUE(beyondStart);
    EXPECT_TRUE(StateManager::Instance()->IsCustomerFirstRoundEnded());
}

// The first run plays in the fixture's world. Each later run gets its own world and loads the
// assets again, as SetUp did so for the fixture's world; the braces end one such world before the
// next begins.
TEST_F(Simulation, OneSeedPlaysOneEconomy) {
    const auto first = EconomyReport::VisitsCsv(EconomySimulation(plates).Run(25));
    std::string again, other;
    {
        rt::testing::World replay(5);
        ScriptableAssetManager::Instance()->InitLoad();
        again = EconomyReport::VisitsCsv(EconomySimulation(plates).Run(25));
    }
    {
        rt::testing::World another(6);
        ScriptableAssetManager::Instance()->InitLoad();
        other = EconomyReport::VisitsCsv(EconomySimulation(plates).Run(25));
    }
    EXPECT_EQ(first, again);
    EXPECT_NE(first, other);
}

// The bars of a chart stand as tall as their values say, on one scale.
TEST(Chart, BarsStandInProportionToTheirValues) {
    rt::testing::World world;
    Chart chart(400, 300, "t");
    chart.Bars({"a", "b"}, {{"s", Chart::kPalette[3], {10, 30}}}, "y");
    const auto px = chart.Draw();
    // Counts the pixels of exactly the bars' colour in one column. The columns read are 70 + 77 =
    // 147 and 225 + 77 = 302.
    auto columnHeight = [&](int x) {
        int n = 0;
        for (int y = 0; y < chart.height(); ++y) n += px[static_cast<size_t>(y) * chart.width() + x] == Chart::kPalette[3];
        return n;
    };
    // The two bars' middles: the plot runs from x 70 to 380, two slots.
    const int a = columnHeight(70 + 155 / 2), b = columnHeight(70 + 155 + 155 / 2);
    // More than 10 pixels rules out a division by zero and keeps rounding small: one pixel more or
    // less in b moves the ratio by under 0.1.
    ASSERT_GT(a, 10);
    EXPECT_NEAR(static_cast<double>(b) / a, 3.0, 0.1);
}

}  // namespace
}  // namespace sushi
