/*
 * Runs three debugging components on one object and checks the frame rate they measure, the time
 * scale they set and the line logged on destruction.
 */
#include <gtest/gtest.h>

#include "game/util/FpsTracker.h"
#include "game/util/OnDestroyTracker.h"
#include "game/util/SlowmoToggler.h"
#include "runtime/core/Engine.h"
#include "runtime/core/Time.h"
#include "tests/support/World.h"

namespace sushi {
namespace {

TEST(DeveloperAids, FpsSlowmoAndDestroyLine) {
    rt::testing::World world;
    auto* go = rt::GameObject::Create("Debug");
    auto* fps = go->AddComponent<FpsTracker>();
    auto* slowmo = go->AddComponent<SlowmoToggler>();
    go->AddComponent<OnDestroyTracker>();
    world.Step(10);
    EXPECT_FLOAT_EQ(fps->fps(), 0.0f) << "no window finished yet";
    // The first measuring window closes somewhere between frame 10 and frame 20, so a rate appears
    // only now.
    world.Step(10);
    EXPECT_NEAR(fps->fps(), 60.0f, 0.5f);

    slowmo->Slowmo(true);
    EXPECT_FLOAT_EQ(rt::Time::timeScale(), 0.25f);
    world.Step(15);
    EXPECT_NEAR(fps->fps(), 60.0f, 0.5f) << "measured on the unscaled clock";
    slowmo->Slowmo(false);
    EXPECT_FLOAT_EQ(rt::Time::timeScale(), 1.0f);

    // The id is read while the object still exists, since the expected log line contains it.
    const int id = go->GetInstanceID();
    rt::Destroy(go);
    world.Step();
    EXPECT_TRUE(world.log().Contains("OnDestroy: Debug(" + std::to_string(id) + ")"));
}

}  // namespace
}  // namespace sushi
