/*
 * Checks the store that keeps plates beyond the scene they were made in: finished ones handed to
 * AddSushi and eaten ones handed to AddEatenSushi. A test builds plates in its own World, hands
 * them over and reads them back through the getters. Handing a plate over changes it, so the tests
 * look at its parent and physics parts as well as at the store. They step the world after
 * rt::Destroy and before they read the store again.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/data/SushiContainer.h"
#include "runtime/core/Engine.h"
#include "runtime/core/GameObject.h"
#include "runtime/particles/ParticleColliderLink.h"
#include "runtime/particles/ParticleRigidbodyLink.h"
#include "runtime/physics/BoxCollider.h"
#include "runtime/physics/Rigidbody.h"
#include "runtime/physics/SphereCollider.h"
#include "tests/support/World.h"

namespace sushi {
namespace {

class SushiContainerTest : public ::testing::Test {
protected:
    rt::testing::World world;
    SushiContainer& store = *SushiContainer::Instance();

    // A plate as a kitchen leaves it: a body and colliders on it and on a piece under it.
    rt::GameObject* KitchenPlate(const char* name) {
        // Physics parts sit on both the plate and its child, so removal that handles one level and
        // forgets the other makes the test fail.
        auto* plate = rt::GameObject::Create(name);
        plate->AddComponent<rt::Rigidbody>();
        plate->AddComponent<rt::SphereCollider>();
        auto* piece = rt::GameObject::Create("Syari");
        piece->transform()->SetParent(plate->transform());
        piece->AddComponent<rt::Rigidbody>();
        piece->AddComponent<rt::BoxCollider>();
        piece->AddComponent<rt::ParticleColliderLink>();
        piece->AddComponent<rt::ParticleRigidbodyLink>();
        plate->AddComponent<rt::ParticleRigidbodyLink>();
        return plate;
    }
};

TEST_F(SushiContainerTest, KeepsFinishedPlatesInOrderWithoutTheirPhysics) {
    EXPECT_EQ(store.GetLatestSushi(), nullptr);
    auto* first = KitchenPlate("First");
    auto* second = KitchenPlate("Second");
    store.AddSushi(first);
    store.AddSushi(second);
    store.AddSushi(first);  // twice is once
    store.AddSushi(nullptr);
    EXPECT_EQ(store.SushiCount(), 2u);
    // The repeated add of first does not move it to the end, so second stays the latest.
    EXPECT_EQ(store.GetLatestSushi(), second);
    // No world step lies between AddSushi and these lookups, so the parts must be gone from them
    // at once, not a frame later.
    for (auto* plate : {first, second}) {
        EXPECT_TRUE(plate->GetComponentsInChildren<rt::Collider>(true).empty());
        EXPECT_TRUE(plate->GetComponentsInChildren<rt::Rigidbody>(true).empty());
        EXPECT_TRUE(plate->GetComponentsInChildren<rt::ParticleColliderLink>(true).empty());
        EXPECT_TRUE(plate->GetComponentsInChildren<rt::ParticleRigidbodyLink>(true).empty());
    }
}

TEST_F(SushiContainerTest, APlateOutlivesTheSceneThatMadeItButNotItsDestruction) {
    auto* holder = rt::GameObject::Create("Kitchen");
    auto* plate = KitchenPlate("Plate");
    plate->transform()->SetParent(holder->transform());
    store.AddSushi(plate);
    // AddSushi has made the plate a root. Were it still under holder, destroying holder would take
    // it along.
    EXPECT_EQ(plate->transform()->parent(), nullptr);
    rt::Destroy(holder);
    world.Step(1);
    ASSERT_EQ(store.GetLatestSushi(), plate);

    rt::Destroy(plate);
    world.Step(1);
    EXPECT_EQ(store.GetLatestSushi(), nullptr);  // gone, not dangling
}

TEST_F(SushiContainerTest, EatenPlatesAreRootsInEatingOrderAndSkipWhatIsGone) {
    auto* lane = rt::GameObject::Create("Lane");
    std::vector<rt::GameObject*> plates;
    for (const char* name : {"A", "B", "C"}) {
        auto* p = rt::GameObject::Create(name);
        p->transform()->SetParent(lane->transform());
        plates.push_back(p);
    }
    // Eaten as C, A, C, B: the second C is ignored and A is destroyed below, which leaves C, B.
    store.AddEatenSushi(plates[2]);
    store.AddEatenSushi(plates[0]);
    store.AddEatenSushi(plates[2]);
    store.AddEatenSushi(plates[1]);
    EXPECT_EQ(plates[0]->transform()->parent(), nullptr);
    rt::Destroy(plates[0]);
    world.Step(1);

    std::vector<rt::GameObject*> eaten;
    store.GetEatenSushiArray(eaten);
    EXPECT_EQ(eaten, (std::vector<rt::GameObject*>{plates[2], plates[1]}));
    store.Clear();
    // The vector still holds two plates from the call above, so an empty result also shows that
    // the getter resets its output instead of appending.
    store.GetEatenSushiArray(eaten);
    EXPECT_TRUE(eaten.empty());
    EXPECT_EQ(store.GetLatestSushi(), nullptr);
}

}  // namespace
}  // namespace sushi
