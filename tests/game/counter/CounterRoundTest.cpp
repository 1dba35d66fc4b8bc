#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>

#include "runtime/platform/PlayerPrefs.h"
#include "runtime/scene/StateHash.h"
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
    // The thousands of an order name its kitchen, as 1004 / 1000 = 1, so a value above 1000 also
    // rules out an order that was never set.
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
    // On that lap the plates keep apart: no two of them ever draw into each other.
    auto allRiding = [&] {
        return std::all_of(eaten.begin(), eaten.end(), [&](rt::GameObject* p) { return m->counterLane->IsOnLane(p); });
    };
    float closest = 1e9f;
    for (int frame = 0; frame < 60 * 7 || (!allRiding() && frame < 60 * 40); ++frame) {
        w.world.Step(1);
        for (size_t a = 0; a < eaten.size(); ++a)
            for (size_t b = a + 1; b < eaten.size(); ++b) {
                if (!m->counterLane->IsOnLane(eaten[a]) || !m->counterLane->IsOnLane(eaten[b])) continue;
                const rt::Vec3 d = eaten[a]->transform()->position() - eaten[b]->transform()->position();
                const float apart = std::sqrt(d.x * d.x + d.z * d.z) - CounterLane::FootprintRadius(*eaten[a]) -
                                    CounterLane::FootprintRadius(*eaten[b]);
                closest = std::min(closest, apart);
            }
    }
    EXPECT_GE(closest, 0.0f) << "two plates of the last lap overlap";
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

// A world starts as in a fresh process whatever ran before it: one seed's first visit plays
// the same frame for frame after another seed's visit (objects, draws, coins, reactions).
TEST(CounterRound, ASeedPlaysTheSameAfterAnotherSeedInTheSameProcess) {
    auto play = [](uint64_t seed) {
        std::vector<std::string> record;  // outlives the world and its hook
        CounterWorld w(seed);
        w.world.engine().AddHook(rt::Phase::EndOfFrame, [&record] {
            const auto s = rt::WorldState::Now();
            record.push_back(std::to_string(s.scenes) + " " + std::to_string(s.objects) + " " + s.random);
        });
        EXPECT_TRUE(w.OpenCounter());
        EXPECT_TRUE(w.ServeOneCustomer()) << w.Log();
        for (auto r : w.reactions) record.push_back(EnumName(r));
        record.push_back("coins " + std::to_string(CoinManager::Instance()->Get()));
        return record;
    };
    const auto first = play(7);
    play(11);
    const auto again = play(7);
    ASSERT_EQ(again.size(), first.size());
    for (size_t i = 0; i < first.size(); ++i) ASSERT_EQ(again[i], first[i]) << "line " << i;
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
    {9,
     "Round summary: customers served 6; first looks: Nothing 3, Surprised 2, StrongSmelly 1; reactions: "
     "Awesome 2, Yummy 2, Hot 1, Blackout 1, Syncope 1; coins earned 145 (balance 145); plates: stand-in 6",
     "Awesome Yummy Awesome Hot Yummy Blackout Syncope"},
    {40,
     "Round summary: customers served 6; first looks: Nothing 4, Smelly 2; reactions: "
     "Awesome 5, Syncope 1, BlackoutByHot 1; coins earned 181 (balance 181); plates: stand-in 6",
     "Awesome Awesome Awesome Awesome Awesome BlackoutByHot Syncope"},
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

// Not a check but the tool that chose the table: plays the seeds SUSHI_SCAN_SEEDS names ("1 40":
// 1 to 40) and prints each round as a table line; scripts/scan-round-seeds runs it in both
// builds and picks seeds that agree and together show every reaction and first look.
TEST(CounterRound, DISABLED_ScanSeeds) {
    const char* range = std::getenv("SUSHI_SCAN_SEEDS");
    uint64_t from = 1, to = 0;
    if (!range || std::sscanf(range, "%lu %lu", &from, &to) != 2) GTEST_SKIP() << "SUSHI_SCAN_SEEDS=\"FROM TO\"";
    for (uint64_t seed = from; seed <= to; ++seed) {
        CounterWorld w(seed);
        bool played = w.OpenCounter();
        for (int i = 0; played && i < StateManager::kCustomersPerRound; ++i) played = w.ServeOneCustomer();
        played = played && w.world.RunUntil([&] { return w.skunkGoOut == 1; }, 60 * 30);
        std::string reactions;
        for (auto r : w.reactions) reactions += (reactions.empty() ? "" : " ") + EnumName(r);
        std::printf("SEED %lu|%s|%s\n", static_cast<unsigned long>(seed),
                    played ? CounterWorld::Manager()->RoundSummary().c_str() : "did not finish", reactions.c_str());
        std::fflush(stdout);
    }
}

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
