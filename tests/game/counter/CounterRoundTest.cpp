#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

#include "runtime/platform/PlayerPrefs.h"
#include "game/counter/CounterUIHandler.h"
#include "game/counter/RoundEndCard.h"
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
    const auto cards = rt::Object::FindAllOfType<RoundEndCard>();
    ASSERT_EQ(cards.size(), 1u);
    const rt::Ref<RoundEndCard> card(cards.front());
    w.world.Step(1);
    EXPECT_FALSE(card->IsShown()) << "the round has only begun";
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

    // The card tells the round as it went: counted here, apart from the manager's own record.
    ASSERT_TRUE(card && card->IsShown());
    std::map<AppConst::CharacterReaction, int> seen;
    for (auto r : w.reactions) ++seen[r];
    EXPECT_EQ(card->servedText->text(), "6");
    EXPECT_EQ(card->reactionsText->text(), CounterSceneManager::CountsLine(seen));
    EXPECT_EQ(card->coinsText->text(), "+" + CoinManager::PriceFormat(CoinManager::Instance()->Get() - before));

    // Play again: the counter reloads and a new round begins with an empty store.
    auto buttons = rt::Object::FindAllOfType<CounterUIHandler>();
    ASSERT_EQ(buttons.size(), 1u);
    ASSERT_TRUE(buttons.front()->replayButton->gameObject()->activeInHierarchy()) << "on the card";
    rt::Ref<CounterSceneManager> old(m);
    buttons.front()->OnReplayButtonClick();
    ASSERT_TRUE(w.world.RunUntil([&] { return !old && CounterWorld::Manager(); }, 600));
    w.world.Step(3);
    EXPECT_EQ(SushiContainer::Instance()->EatenSushiCount(), 0u);
    ASSERT_NE(CounterWorld::CurrentCustomer(), nullptr);
    EXPECT_EQ(CounterWorld::CurrentCustomer()->CurrentState(), State::ReadyForEating);
    EXPECT_EQ(w.orders, 7);
}

// One round per seed, chosen once so that together they show every reaction and first look.
// A seed is one game, so each round's outcome is exact: a change to any rule, table or
// timing of the round shows here as a changed line.
struct SeededRound {
    uint64_t seed;
    const char* summary;
    const char* reactions;  // in the order the customers showed them
};
void PrintTo(const SeededRound& r, std::ostream* os) { *os << "seed " << r.seed; }

const SeededRound kSeededRounds[] = {
    {7,
     "Round summary: customers served 6; first looks: Nothing 4, Surprised 2; reactions: "
     "Awesome 4, Yummy 2; coins earned 203 (balance 203); plates: stand-in 6",
     "Awesome Awesome Yummy Awesome Awesome Yummy"},
    {11,
     "Round summary: customers served 6; first looks: Nothing 4, Smelly 1, Surprised 1; reactions: "
     "Awesome 4, Yummy 1, Hot 1; coins earned 118 (balance 118); plates: stand-in 6",
     "Awesome Awesome Yummy Hot Awesome Awesome"},
    {19,
     "Round summary: customers served 6; first looks: Nothing 3, Surprised 2, StrongSmelly 1; reactions: "
     "Awesome 4, Blackout 1, Syncope 2, BlackoutByHot 1; coins earned 148 (balance 148); plates: stand-in 6",
     "Awesome Awesome Awesome Awesome Blackout Syncope BlackoutByHot Syncope"},
};

class SeededRoundTest : public ::testing::TestWithParam<SeededRound> {};

TEST_P(SeededRoundTest, EndsWithItsOwnOutcome) {
    const SeededRound& round = GetParam();
    CounterWorld w(round.seed);
    ASSERT_TRUE(w.OpenCounter());
    for (int i = 0; i < StateManager::kCustomersPerRound; ++i) ASSERT_TRUE(w.ServeOneCustomer()) << w.Log();
    ASSERT_TRUE(w.world.RunUntil([&] { return w.skunkGoOut == 1; }, 60 * 30));
    EXPECT_EQ(CounterWorld::Manager()->RoundSummary(), round.summary);
    std::string reactions;
    for (auto r : w.reactions) reactions += (reactions.empty() ? "" : " ") + EnumName(r);
    EXPECT_EQ(reactions, round.reactions);
    EXPECT_TRUE(w.world.log().Contains(round.summary));
}

INSTANTIATE_TEST_SUITE_P(CounterRound, SeededRoundTest, ::testing::ValuesIn(kSeededRounds),
                         [](const ::testing::TestParamInfo<SeededRound>& info) { return "Seed" + std::to_string(info.param.seed); });

// The table's seeds between them show every path of a round: kept so when seeds are chosen anew.
TEST(CounterRound, TheSeededRoundsShowEveryReactionAndFirstLook) {
    std::set<std::string> reactions, looks;
    for (const auto& r : kSeededRounds) {
        std::istringstream words(r.reactions);
        for (std::string w; words >> w;) reactions.insert(w);
        const std::string summary = r.summary;
        const size_t from = summary.find("first looks: ") + 13, to = summary.find(';', from);
        std::istringstream parts(summary.substr(from, to - from));
        for (std::string name, count; parts >> name >> count;) looks.insert(name);
    }
    for (const char* r : {"Awesome", "Yummy", "Hot", "Blackout", "BlackoutByHot", "Syncope"}) EXPECT_TRUE(reactions.count(r)) << r;
    for (const char* l : {"Nothing", "Surprised", "Smelly", "StrongSmelly"}) EXPECT_TRUE(looks.count(l)) << l;
}

}  // namespace
}  // namespace sushi
