#include <gtest/gtest.h>

#include "runtime/core/Behaviour.h"
#include "tests/support/World.h"

// The frame loop skips the updates a behaviour's class leaves out; the ones it defines, itself
// or through a base, run every frame.
namespace {

struct Counts {
    int fixed = 0, update = 0, late = 0;
};

class LateOnly : public rt::Behaviour {
public:
    Counts n;

protected:
    void LateUpdate() override { ++n.late; }
};

class Walker : public rt::Behaviour {
public:
    Counts n;

protected:
    void Update() override { ++n.update; }
    void FixedUpdate() override { ++n.fixed; }
};

class Runner : public Walker {};  // inherits its updates

}  // namespace

TEST(UpdateMask, DefinedUpdatesRunEveryFrameWhateverTheClassLeavesOut) {
    rt::testing::World world;
    auto* late = rt::GameObject::Create("late")->AddComponent<LateOnly>();
    auto* runner = rt::GameObject::Create("runner")->AddComponent<Runner>();
    world.Step(10);
    EXPECT_EQ(late->n.late, 10);
    EXPECT_EQ(runner->n.update, 10);
    EXPECT_GT(runner->n.fixed, 0);
    runner->set_enabled(false);
    world.Step(5);
    EXPECT_EQ(runner->n.update, 10);
    const int fixed = runner->n.fixed;
    runner->set_enabled(true);
    late->gameObject()->SetActive(false);
    late->gameObject()->SetActive(true);
    world.Step(5);
    EXPECT_EQ(late->n.late, 20);
    EXPECT_EQ(runner->n.update, 15);
    EXPECT_GT(runner->n.fixed, fixed);
}
