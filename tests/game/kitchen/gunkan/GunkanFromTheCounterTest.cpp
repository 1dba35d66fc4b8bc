// A gunkan from the counter to the customer, as the game ships it, played by the headless
// player through the input layer: in the finger's form and in the tank carousel's.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/Autoplay.h"
#include "game/counter/CounterSceneManager.h"
#include "game/counter/CounterUIHandler.h"
#include "game/data/SushiContainer.h"
#include "game/data/SushiPlateInfo.h"
#include "game/kitchen/gunkan/GunkanManager.h"
#include "game/kitchen/gunkan/GunkanNozzleInstantiator.h"
#include "game/kitchen/gunkan/GunkanUIHandler.h"
#include "runtime/core/Application.h"
#include "runtime/core/Engine.h"
#include "runtime/input/Input.h"
#include "runtime/ui/Canvas.h"
#include "tests/game/kitchen/base/FromTheCounter.h"

namespace sushi::testing {
namespace {

struct Form {
    const char* name;
    bool carousel;
};

class GunkanFromTheCounter : public ::testing::TestWithParam<Form> {};

TEST_P(GunkanFromTheCounter, TheBotPoursAGunkanThatReachesThePlate) {
    if (GetParam().carousel) rt::CommandLine::Set("gunkan-carousel", "");
    rt::testing::World world;
    SceneFlow flow(world, true);
    BotPlayer player(world);

    // Splash → start → counter; the first customer orders; the gunkan button.
    ASSERT_NE(ReachTheFirstOrder(world, flow), nullptr);
    ASSERT_TRUE(PressKitchenButton(world, &CounterUIHandler::gunkanMenuButton, ST::GunkanKitchenScene));
    player.playing = true;

    // The topping chosen, poured, done: until the plate is back at the counter.
    std::set<ST> scenes;
    bool carouselSeen = false;
    int selectedTank = -1;
    SushiConfig::GunkanNetaType poured = SushiConfig::GunkanNetaType::None;
    const bool back = world.RunUntil([&] {
        scenes.insert(StateManager::Instance()->GetCurrentScene());
        if (auto* carousel = FindOne<GunkanNozzleInstantiator>(); carousel && carousel->isActiveAndEnabled()) {
            carouselSeen = true;
            selectedTank = carousel->SelectedNetaTankIndex();
            if (selectedTank >= 0) poured = carousel->configs[static_cast<size_t>(selectedTank)]->itemType;
        } else if (FindOne<GunkanUIHandler>()) {
            poured = GunkanManager::Instance()->SelectedNetaType;
        }
        return scenes.count(ST::CompleteScene) && StateManager::Instance()->GetCurrentScene() == ST::CounterScene;
    }, 60 * 150);
    std::string story;
    for (const auto& l : world.log().Lines())
        if (l.level >= rt::LogLevel::Info || l.text.find("Gunkan") != std::string::npos) story += l.text + "\n";
    ASSERT_TRUE(back) << story;
    EXPECT_EQ(carouselSeen, GetParam().carousel);
    if (GetParam().carousel) {
        EXPECT_GE(selectedTank, 0) << "a tank was tapped";
    }

    // The plate: a gunkan of what was poured.
    rt::GameObject* plate = SushiContainer::Instance()->GetLatestSushi();
    ASSERT_NE(plate, nullptr);
    const SushiPlateInfo* info = plate->GetComponent<SushiPlateInfo>();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->kitchenType, AppConst::KitchenType::Gunkan);
    EXPECT_GE(info->netaAndCount.CountOf(static_cast<int>(poured)), 1) << static_cast<int>(poured);
    EXPECT_GT(info->sushiHeight, 0);
    EXPECT_EQ(world.log().Count(rt::LogLevel::Error), 0) << story;
}

INSTANTIATE_TEST_SUITE_P(Forms, GunkanFromTheCounter, ::testing::Values(Form{"Finger", false}, Form{"Carousel", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sushi::testing
