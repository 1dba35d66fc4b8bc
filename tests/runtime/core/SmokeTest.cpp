/*
 * Makes a world and one active object, then steps it three frames.
 */
#include <gtest/gtest.h>

#include "runtime/core/Behaviour.h"
#include "tests/support/World.h"

TEST(Smoke, Builds) {
    rt::testing::World world;
    auto* go = rt::GameObject::Create("a");
    EXPECT_TRUE(go->activeInHierarchy());
    world.Step(3);
}
