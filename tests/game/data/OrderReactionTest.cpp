/*
 * Tests which topping a customer orders and how a customer reacts to a finished plate. Both halves
 * load a small topping table through the shared data fixture and run the real handlers on it. The
 * order tests draw many times and compare the set of ids seen, after setting the stored
 * first-round flag and the camera state that shape the pool. The reaction test sends a list of
 * plates through a new handler each and ends by searching the log those runs filled.
 */
#include <gtest/gtest.h>

#include <set>

#include "game/app/AppConst.h"
#include "game/data/OrderLogicHandler.h"
#include "game/data/ReactionLogicHandler.h"
#include "runtime/core/Random.h"
#include "runtime/platform/FrontCamera.h"
#include "runtime/platform/PlayerPrefs.h"
#include "tests/game/data/DataFixture.h"

using namespace sushi;
using sushi::testing::DataTest;
using R = AppConst::CharacterReaction;

namespace {

class Orders : public DataTest {
protected:
    void SetUp() override {
        // The second field is the pack and the fifth the order price. Packs 1, 16 and 17 are the
        // starting ones, so 2101 in pack 2 and 3101 in pack 7 can only turn up in later rounds.
        Tables(kNetaHeader +
               "1001,1,Wasabi,1,5,0,0,0,0,0\n"   // even with an order price, never ordered
               "1002,1,Tuna,10,20,0,0,0,0,0\n"
               "1999,1,None,0,0,0,0,0,0,0\n"
               "2003,16,Wasabi,1,5,0,0,0,0,0\n"
               "2005,16,Photo,10,20,0,0,0,0,0\n"
               "2001,16,Natto,10,20,0,0,0,0,0\n"
               "2101,2,Negitoro,10,20,0,0,0,0,0\n"
               "3012,17,Photo,10,20,0,0,0,0,0\n"
               "3001,17,Salmon,10,20,0,0,0,0,0\n"
               "3101,7,Tobikko,10,20,0,0,0,0,0\n");
    }
    // Collects the distinct ids from n random draws. The tests compare whole sets, so n must be
    // large enough that no candidate is missed by chance: a row drawn one time in nine stays
    // unseen over 400 draws with a probability of about 10^-21.
    std::set<int> Draw(int n) {
        std::set<int> seen;
        for (int i = 0; i < n; ++i) seen.insert(OrderLogicHandler::DetermineOrder());
        return seen;
    }
};

}  // namespace

TEST_F(Orders, TheFirstRoundDrawsFromTheWholeStartingPack) {
    // No row is left out: keeping unorderable rows out of the starting packs is the content's job.
    rt::FrontCamera::SetHasCamera(false);
    // Photo rows 2005 and 3012 are drawn although there is no camera, and 1999 although its order
    // price is 0. Only the two rows outside the starting packs are absent.
    EXPECT_EQ(Draw(400), (std::set<int>{1001, 1002, 1999, 2003, 2005, 2001, 3012, 3001}));
    EXPECT_TRUE(world.log().Contains("kitchenId decided: Gunkan StandardGunkan"));
    EXPECT_TRUE(world.log().Contains("kitchenId decided: Maki StandardMaki"));
}

TEST_F(Orders, LaterRoundsOrderFromEveryPackOfTheKitchen) {
    rt::PlayerPrefs::SetInt(AppConst::PREFS_CUSTOMER_FIRST_ROUND_END, 1);
    rt::FrontCamera::SetHasCamera(false);
    // Wasabi and None rows are now filtered out, and the Photo rows too while there is no camera.
    // In exchange 2101 and 3101 join from the other packs.
    EXPECT_EQ(Draw(400), (std::set<int>{1002, 2001, 2101, 3001, 3101}));
    EXPECT_TRUE(world.log().Contains("kitchenId decided: Nigiri\n") || world.log().Contains("kitchenId decided: Nigiri"));
    rt::FrontCamera::SetHasCamera(true);
    // The camera is consulted again for these draws, so just 2005 and 3012 come back.
    EXPECT_EQ(Draw(400), (std::set<int>{1002, 2001, 2005, 2101, 3001, 3012, 3101}));
}

TEST_F(Orders, NothingToOrderGivesNone) {
    // Only a row outside the starting packs, and without an order price.
    Tables(kNetaHeader + "2101,2,Negitoro,10,0,0,0,0,0,0\n");
    // The same row fails for a different reason each time: at 0 its pack is not a starting one, at
    // 1 its order price is 0.
    for (int firstRoundEnd : {0, 1}) {
        SCOPED_TRACE(firstRoundEnd);
        rt::PlayerPrefs::SetInt(AppConst::PREFS_CUSTOMER_FIRST_ROUND_END, firstRoundEnd);
        EXPECT_EQ(Draw(30), (std::set<int>{0}));
        OrderLogicHandler h;
        h.InitOrder();
        EXPECT_EQ(h.GetOrder(), 0);
    }
}

TEST_F(DataTest, ReactionsFollowTheToppings) {
    Tables(kNetaHeader +
           "1002,1,Tuna,1,1,0,0,0,0,0\n"
           "1105,1,Puffer,1,1,0,0,1,0,0\n"        // always surprises
           "2002,16,Roe,1,1,0,0,0,10,0\n"         // surprises from 10 pieces
           "2401,16,Herring,1,1,0,1,0,0,3\n"      // smelly, strongly from 3
           "2403,16,Coriander,1,1,0,1,0,0,0\n"    // smelly, never strongly
           "2009,16,Kimchi,1,1,3,0,0,0,0\n"       // hot from 3
           "1104,1,Jelly,1,1,0,0,0,0,2\n"         // faints from 2
           "2701,16,Sun,1,1,1,0,0,0,3\n");        // hot, and faints by heat from 3
    struct Case {
        const char* what;
        std::map<int, int> plate;
        float height;
        int order;
        R pre, pro;
    };
    // An order of 0 stands for no order. In the awesome case five Jelly pieces pass their faint
    // count of 2, yet the ordered 1002 on the plate still gives Awesome, while the single Herring
    // sets the pre reaction.
    const Case cases[] = {
        {"plain plate", {{1002, 1}}, 1, 0, R::Nothing, R::Yummy},
        {"the ordered topping is awesome", {{1002, 1}}, 1, 1002, R::Nothing, R::Awesome},
        {"awesome beats a fainting topping, and the sniff still happens", {{1002, 1}, {1104, 5}, {2401, 1}}, 1, 1002,
         R::Smelly, R::Awesome},
        {"a tall piece surprises before any smell", {{2401, 5}}, 6.5f, 0, R::Surprised, R::Blackout},
        {"exactly 6.0 is not tall", {{1002, 1}}, 6.0f, 0, R::Nothing, R::Yummy},
        {"smelly below its strong count", {{2401, 2}}, 1, 0, R::Smelly, R::Yummy},
        {"strongly smelly at its count", {{2401, 3}}, 1, 0, R::StrongSmelly, R::Blackout},
        {"smelly without a strong count", {{2403, 50}}, 1, 0, R::Smelly, R::Yummy},
        {"the first smelly topping wins over a surprising one", {{1105, 1}, {2401, 1}}, 1, 0, R::Smelly, R::Yummy},
        {"one piece of an always-surprising topping", {{1105, 1}}, 1, 0, R::Surprised, R::Yummy},
        {"surprise by count below and at", {{2002, 9}}, 1, 0, R::Nothing, R::Yummy},
        {"surprise by count at", {{2002, 10}}, 1, 0, R::Surprised, R::Yummy},
        {"hot at its count", {{2009, 3}}, 1, 0, R::Nothing, R::Hot},
        {"hot below its count", {{2009, 2}}, 1, 0, R::Nothing, R::Yummy},
        {"faint outranks hot", {{1104, 2}, {2009, 3}}, 1, 0, R::Nothing, R::Blackout},
        {"faint by heat stops the visit", {{1104, 2}, {2701, 3}}, 1, 0, R::Nothing, R::BlackoutByHot},
        {"unknown toppings are skipped", {{4242, 9}, {2009, 3}}, 1, 0, R::Nothing, R::Hot},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A handler keeps the reactions it settled on, so each case needs its own.
        ReactionLogicHandler h(AppConst::CharacterType::Cat);
        SushiPlateInfo plate;
        plate.netaAndCount = c.plate;
        plate.sushiHeight = c.height;
        h.DetermineReaction(c.order, plate);
        EXPECT_TRUE(h.IsReactionFixed());
        EXPECT_EQ(h.GetPreReaction(), c.pre);
        EXPECT_EQ(h.GetProReaction(), c.pro);
    }
    EXPECT_TRUE(world.log().Contains("Reacion is pre:Smelly pro:Awesome")) << "reactions log by name";
    EXPECT_TRUE(world.log().Contains("ReactionLogicHandler._setProReaction: netaType=4242"));
}
