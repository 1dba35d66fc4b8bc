/*
 * Boots the whole world and checks that pressing the light button changes the lamp's colour. The
 * first test feeds the pointer events itself at the button's centre; the second leaves the tapping
 * to the Autoplay service. Both compare the colour with a copy taken before the tap.
 */
#include <gtest/gtest.h>

#include "game/app/Autoplay.h"
#include "runtime/core/Application.h"
#include "runtime/core/Engine.h"
#include "runtime/input/Input.h"
#include "runtime/render/Camera.h"
#include "runtime/render/Light.h"
#include "runtime/render/MeshRenderer.h"
#include "runtime/ui/RectTransform.h"
#include "tests/support/World.h"

namespace sushi {
namespace {

TEST(ShowcaseScene, ShowsLitShapesAndItsButtonChangesTheLamp) {
    rt::testing::World world;
    world.Boot();
    world.Step();
    ASSERT_NE(rt::Camera::main(), nullptr);
    int seen = 0;
    for (auto* r : rt::FindObjectsOfType<rt::MeshRenderer>()) seen += r->isVisible() ? 1 : 0;
    EXPECT_GT(seen, 10) << "the camera sees the counter and the dishes";

    rt::Light* lamp = rt::FindGameObject("Lamp")->GetComponent<rt::Light>();
    rt::Color before = lamp->color;
    auto* button = rt::FindGameObject("LightButton")->GetComponent<rt::RectTransform>();
    rt::Vec2 centre = button->ScreenRect().center();
    rt::Input::FeedPointerDown(0, centre);
    // A step after the press and another after the release, so each is handled in its own frame.
    world.Step();
    rt::Input::FeedPointerUp(0, centre);
    world.Step();
    EXPECT_NE(lamp->color, before);
}

}  // namespace
}  // namespace sushi

namespace sushi {

TEST(Autoplay, TapsWhatTheScreenOffersThroughTheInputLayer) {
    // Set before the world is created and booted, so the option is there from the start.
    rt::CommandLine::Set("autoplay", "");
    rt::testing::World world;
    world.Boot();
    rt::Light* lamp = rt::FindGameObject("Lamp")->GetComponent<rt::Light>();
    rt::Color before = lamp->color;
    auto& bot = world.engine().Service<Autoplay>();
    // The limit of 600 makes the test fail instead of waiting forever.
    ASSERT_TRUE(world.RunUntil([&] { return bot.taps() == 1; }, 600));
    world.Step(3);
    EXPECT_EQ(bot.lastTapped(), "LightButton");
    EXPECT_NE(lamp->color, before) << "the tap reached the button as a click";
}

}  // namespace sushi
