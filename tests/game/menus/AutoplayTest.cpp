#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "app/Autoplay.h"
#include "runtime/scene/SceneManager.h"
#include "tests/game/menus/MenuFixture.h"

namespace sushi::testing {
namespace {

// Headless with --autoplay, a fresh launch goes from the splash through the download and the
// title to the counter with nobody at the keyboard.
TEST(Autoplay, PressesStartAndReachesTheCounter) {
    rt::CommandLine::Set("autoplay", "");
    rt::testing::World world;
    world.Boot();
    auto& bot = world.engine().Service<Autoplay>();
    // A short real pause a frame: the content arrives on download threads in real time.
    bool reached = false;
    for (int i = 0; i < 60 * 60 && !reached; ++i) {
        world.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        reached = Current() == ST::CounterScene;
    }
    ASSERT_TRUE(reached);
    EXPECT_GE(bot.taps(), 1);
    EXPECT_EQ(bot.lastTapped(), "Button");
}

// A scene that asks for one gesture, then waits, and writes down what the pointer did each frame.
class GestureScene : public rt::Behaviour, public AutoplayTarget {
public:
    std::optional<Tap> gesture;
    std::vector<std::string> seen;
    int asked = 0;

    std::optional<Tap> NextAutoplayTap(const Context& context) override {
        ++asked;
        lastOrder = context.order;
        if (!gesture) return Wait();
        Tap t = *gesture;
        gesture.reset();
        return t;
    }
    void FillAutoplayContext(Context& context) const override { context.order = 1004; }
    int lastOrder = 0;

protected:
    void Update() override {
        const rt::Vec2 p = rt::Input::mousePosition();
        const std::string at = std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y));
        if (rt::Input::PointerWentDown(0)) seen.push_back("down " + at);
        else if (rt::Input::PointerWentUp(0)) seen.push_back("up " + at);
        else if (rt::Input::IsPointerHeld(0)) seen.push_back("held " + at);
    }
};

TEST(Autoplay, PlaysAScenesGestureThroughTheInputLayer) {
    struct Case {
        const char* what;
        AutoplayTarget::Tap gesture;
        std::vector<std::string> frames;
    };
    const Case cases[] = {
        {"a tap is held two frames", AutoplayTarget::At({40, 50}), {"down 40,50", "held 40,50", "up 40,50"}},
        {"a swipe passes each point and lifts at the end",
         AutoplayTarget::Stroke({100, 100}, {160, 130}, 3),
         {"down 100,100", "held 120,110", "held 140,120", "held 160,130", "up 160,130"}},
        {"a drag rests before it moves",
         AutoplayTarget::Stroke({10, 10}, {10, 30}, 2, 2),
         {"down 10,10", "held 10,10", "held 10,10", "held 10,20", "held 10,30", "up 10,30"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        rt::CommandLine::Set("autoplay", "");
        rt::testing::World world;
        GestureScene* scene = nullptr;
        world.engine().Scenes().RegisterBuiltIn(0, "Gestures", [&scene](rt::Scene& s) {
            scene = rt::GameObject::Create("Gestures", &s)->AddComponent<GestureScene>();
            return true;
        });
        world.Boot();
        ASSERT_NE(scene, nullptr);
        scene->gesture = c.gesture;
        ASSERT_TRUE(world.RunUntil([&] { return scene->asked > 0; }, 200));
        world.Step(static_cast<int>(c.frames.size()) + 5);
        EXPECT_EQ(scene->seen, c.frames);
        EXPECT_EQ(scene->lastOrder, 1004);  // what the scenes told the player reaches them all
        EXPECT_FALSE(world.engine().Service<Autoplay>().IsFingerDown());
    }
}

}  // namespace
}  // namespace sushi::testing
