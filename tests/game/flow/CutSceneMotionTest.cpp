#include <gtest/gtest.h>

#include "game/flow/CutSceneMotion.h"
#include "runtime/anim/Timeline.h"
#include "runtime/core/GameObject.h"
#include "tests/support/World.h"

namespace sushi {
namespace {

TEST(CutSceneMotion, FollowsItsTimelineThroughTheKeysAndHopsAsItGoes) {
    rt::testing::World world;
    auto* clock = rt::GameObject::Create("Clock");
    auto* timeline = clock->AddComponent<rt::Timeline>();
    timeline->duration = 3;
    auto* runner = rt::GameObject::Create("Runner");
    runner->SetActive(false);
    auto* motion = runner->AddComponent<CutSceneMotion>();
    motion->timeline = timeline;
    motion->keys = {{0.5f, {-4, 0, 0}}, {2.5f, {4, 0, 0}}};
    runner->SetActive(true);

    struct Case {
        float t;
        float x;
    };
    // Before the first key it waits there, eases out of it and into the last, and stays there.
    const Case cases[] = {{0, -4}, {0.5f, -4}, {1.5f, 0}, {2.5f, 4}, {3, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        EXPECT_NEAR(motion->PositionAt(c.t).x, c.x, 1e-4f);
    }
    EXPECT_LT(motion->PositionAt(0.6f).x + 4, 0.1f) << "it starts softly";

    timeline->Play();
    world.Step(90);  // 1.5 s: half way
    EXPECT_NEAR(runner->transform()->localPosition().x, motion->PositionAt(static_cast<float>(timeline->time())).x, 1e-4f);
    EXPECT_NEAR(runner->transform()->localPosition().x, 0, 0.2f);

    // A hopping part leaves the ground and comes back to it twice a stride.
    motion->keys.clear();
    motion->hopHeight = 0.2f;
    float lowest = 1, highest = -1;
    for (int i = 0; i < 30; ++i) {
        world.Step();
        lowest = std::min(lowest, runner->transform()->localPosition().y);
        highest = std::max(highest, runner->transform()->localPosition().y);
    }
    EXPECT_NEAR(lowest, 0, 0.03f);
    EXPECT_NEAR(highest, 0.2f, 0.03f);
}

}  // namespace
}  // namespace sushi
