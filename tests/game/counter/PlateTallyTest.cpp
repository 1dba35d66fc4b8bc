/*
 * Checks the one-line summary PlateTally gives of the plates handed to it. Each case feeds its
 * plates to a fresh tally, adds two things that must not count, and compares the text.
 */
#include <gtest/gtest.h>

#include "game/counter/PlateTally.h"
#include "game/data/SushiPlateInfo.h"
#include "runtime/core/Engine.h"
#include "runtime/core/GameObject.h"
#include "tests/support/World.h"

namespace sushi {
namespace {

using KT = AppConst::KitchenType;

rt::GameObject* Plate(KT kitchen, bool standIn = false) {
    auto* plate = rt::GameObject::Create("Plate");
    plate->AddComponent<SushiPlateInfo>()->kitchenType = kitchen;
    if (standIn) plate->AddComponent<StandInPlate>();
    return plate;
}

TEST(PlateTally, CountsThePlatesByTheKitchenThatCookedThem) {
    rt::testing::World world;
    struct Case {
        const char* what;
        std::vector<std::pair<KT, bool>> plates;
        const char* summary;
    };
    const Case cases[] = {
        {"nothing served", {}, "plates: none"},
        {"kitchens in their order, whatever the order served",
         {{KT::Maki, false}, {KT::Gunkan, false}, {KT::Nigiri, false}, {KT::Gunkan, false}, {KT::Nigiri, false}, {KT::Gunkan, false}},
         "plates: Nigiri 2, Gunkan 3, Maki 1"},
        {"the test kitchen's plates apart, whichever kitchen they pretend",
         {{KT::Gunkan, false}, {KT::Nigiri, true}, {KT::Gunkan, true}},
         "plates: Gunkan 1, stand-in 2"},
        {"only the test kitchen", {{KT::Maki, true}}, "plates: stand-in 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlateTally tally;
        for (auto [kitchen, standIn] : c.plates) tally.Count(Plate(kitchen, standIn));
        // Null and an object without a SushiPlateInfo follow the plates in each case. The expected
        // texts have no room for them, so "plates: none" must still hold after both.
        tally.Count(nullptr);
        tally.Count(rt::GameObject::Create("NoRecord"));
        EXPECT_EQ(tally.Summary(), c.summary);
    }
}

}  // namespace
}  // namespace sushi
