// A nigiri from the tank to the customer, as the game ships it: the counter, the aquarium, the
// nigiri kitchen, the kappa cut-scene and the completion scene come from the baked archives
// through the Loading scene's loader. Every step is a touch fed through the input layer, as the
// headless player makes them; the fish is tapped by the test.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/Autoplay.h"
#include "game/counter/CounterSceneManager.h"
#include "game/counter/CounterUIHandler.h"
#include "game/data/SushiContainer.h"
#include "game/data/SushiPlateInfo.h"
#include "game/kitchen/cutting/CutNetaOperation.h"
#include "game/kitchen/nigiri/NigiriManager.h"
#include "game/kitchen/nigiri/NigiriNetaConfig.h"
#include "game/kitchen/nigiri/NigiriUIHandler.h"
#include "game/menus/AquariumFish.h"
#include "game/menus/AquariumUIHandler.h"
#include "runtime/core/Layers.h"
#include "runtime/physics/Physics.h"
#include "runtime/core/Engine.h"
#include "runtime/input/Input.h"
#include "runtime/ui/Canvas.h"
#include "tests/game/kitchen/base/FromTheCounter.h"

namespace sushi::testing {
namespace {

using State = NigiriUIHandler::State;

// What happened on the way, read every frame.
struct Trail {
    std::set<ST> scenes;
    std::set<State> kitchenStates;
    int cutsMade = 0;
    int slicesOnRice = 0;
    SushiConfig::NigiriNetaType caught = SushiConfig::NigiriNetaType::None;

    void Read() {
        scenes.insert(StateManager::Instance()->GetCurrentScene());
        for (AquariumFish* f : rt::Object::FindAllOfType<AquariumFish>())
            if (f->IsCaught()) caught = f->netaType;
        NigiriUIHandler* kitchen = FindOne<NigiriUIHandler>();
        if (!kitchen) return;
        kitchenStates.insert(kitchen->CurrentState());
        if (const CutNetaOperation* cut = kitchen->cutNetaOperation.get())
            cutsMade = std::max(cutsMade, cut->NumberOfCutting());
        int onRice = 0;
        if (rt::Transform* rice = kitchen->syari.get())
            for (int i = 0; i < rice->childCount(); ++i)
                onRice += rice->GetChild(i)->gameObject()->CompareTag(AppConst::TAG_NETA) ? 1 : 0;
        slicesOnRice = std::max(slicesOnRice, onRice);
    }
};

// The kind of fish a tap there would catch.
std::optional<SushiConfig::NigiriNetaType> FishAt(const AquariumUIHandler& tank, rt::Vec2 p) {
    rt::RaycastHit hit;
    if (!rt::Physics::Raycast(tank.aquariumCamera->ScreenPointToRay({p.x, p.y, 0}), hit, AquariumUIHandler::kCatchRayLength,
                              rt::LayerMask::GetMask({"AquaMain"})) ||
        !hit.collider)
        return std::nullopt;
    auto* fish = hit.collider->GetComponentInParent<AquariumFish>();
    if (!fish) return std::nullopt;
    return fish->netaType;
}

TEST(NigiriFromTheTank, ACaughtFishIsCutStackedAndServedOnANigiriPlate) {
    rt::testing::World world;
    SceneFlow flow(world, true);
    // The player takes over in the kitchen, once the test has caught a fish.
    BotPlayer player(world);

    // Splash → start → counter; the first customer orders; the nigiri button.
    Customer* customer = ReachTheFirstOrder(world, flow);
    ASSERT_NE(customer, nullptr);
    rt::Ref<Customer> served(customer);
    ASSERT_TRUE(PressKitchenButton(world, &CounterUIHandler::nigiriMenuButton, ST::NigiriAquariumScene));

    // A tap on a fish that is cut on the board (some creatures skip the cutting).
    using NT = SushiConfig::NigiriNetaType;
    const NT boardFish[] = {NT::Tuna, NT::Salmon, NT::Hamachi, NT::Aji, NT::Snapper, NT::Hirame, NT::Kasago};
    std::optional<rt::Vec2> fishPoint;
    NT wanted = NT::None;
    ASSERT_TRUE(world.RunUntil([&] {
        AquariumUIHandler* tank = FindOne<AquariumUIHandler>();
        if (!tank || tank->CurrentState() != AquariumUIHandler::State::Steady) return false;
        for (NT type : boardFish)
            if (auto p = tank->CatchableFishPoint(type)) {
                if (FishAt(*tank, *p) != type) continue;
                fishPoint = p;
                wanted = type;
                return true;
            }
        return false;
    }, 60 * 30));
    rt::Input::FeedPointerDown(0, *fishPoint);
    world.Step(2);
    rt::Input::FeedPointerUp(0, *fishPoint);
    ASSERT_TRUE(world.RunUntil([] { return FindOne<NigiriUIHandler>() != nullptr; }, 600));
    player.playing = true;

    // Catch, cut, cut-scene, stack, done: until the plate is back at the counter.
    Trail trail;
    const bool back = world.RunUntil([&] {
        trail.Read();
        return trail.scenes.count(ST::CompleteScene) && StateManager::Instance()->GetCurrentScene() == ST::CounterScene;
    }, 60 * 150);
    std::string story;
    for (ST s : trail.scenes) story += EnumName(s) + " ";
    for (State s : trail.kitchenStates) story += std::to_string(static_cast<int>(s)) + " ";
    story += "\n";
    for (const auto& l : world.log().Lines())
        if (l.level >= rt::LogLevel::Info || l.text.find("Nigiri") != std::string::npos) story += l.text + "\n";
    ASSERT_TRUE(back) << "scenes seen: " << trail.scenes.size() << ", cuts " << trail.cutsMade << ", slices "
                      << trail.slicesOnRice << "\n" << story;

    EXPECT_TRUE(trail.scenes.count(ST::NigiriKitchenScene));
    EXPECT_TRUE(trail.scenes.count(ST::NigiriKappaCutScene)) << "the kappa carried the slices over";
    for (State s : {State::NetaCutting, State::TransitingToNetaStacking, State::NetaStacking})
        EXPECT_TRUE(trail.kitchenStates.count(s)) << static_cast<int>(s);
    EXPECT_FALSE(trail.kitchenStates.count(State::Closing));
    EXPECT_GE(trail.cutsMade, 1);
    EXPECT_GE(trail.slicesOnRice, 1);

    // The plate: a nigiri of the fish that was caught.
    EXPECT_EQ(trail.caught, wanted);
    EXPECT_EQ(NigiriManager::Instance()->SelectedNetaType, wanted);
    rt::GameObject* plate = SushiContainer::Instance()->GetLatestSushi();
    ASSERT_NE(plate, nullptr);
    const SushiPlateInfo* info = plate->GetComponent<SushiPlateInfo>();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->kitchenType, AppConst::KitchenType::Nigiri);
    const int topping = static_cast<int>(wanted);
    ASSERT_TRUE(info->netaAndCount.count(topping)) << topping;
    EXPECT_GE(info->netaAndCount.CountOf(topping), 1);
    EXPECT_GT(info->sushiHeight, 0);

    // At the counter it rides the lane to the customer, who eats it.
    CounterSceneManager* counter = FindOne<CounterSceneManager>();
    ASSERT_NE(counter, nullptr);
    ASSERT_TRUE(world.RunUntil([&] { return counter->counterLane->IsOnLane(plate); }, 120));
    EXPECT_TRUE(world.RunUntil([&] {
        return !served || served->CurrentState() == Customer::State::Eating || served->CurrentState() == Customer::State::GoingOut;
    }, 60 * 40));
    EXPECT_EQ(world.log().Count(rt::LogLevel::Error), 0) << story;
}

}  // namespace
}  // namespace sushi::testing
