/*
 * Checks the life of a Singleton instance: made on first use or taken from an object already
 * alive, initialised once, and gone when its World ends. The counters are static and outlast a
 * World, so each test resets them before it starts.
 */
#include <gtest/gtest.h>

#include "game/app/Singleton.h"
#include "runtime/scene/SceneManager.h"
#include "tests/support/World.h"

namespace sushi {
namespace {

class CountingService : public Singleton<CountingService> {
public:
    static inline int created = 0;
    static inline int initialized = 0;
    CountingService() { ++created; }
    void Initialize() override { ++initialized; }
};

// Stands for a data asset placed in the content: it exists before anyone asks for it.
class PlacedService : public Singleton<PlacedService> {
public:
    static inline int initialized = 0;
    void Initialize() override { ++initialized; }
};

TEST(Singleton, CreatesOnFirstUseInitializesOnceAndSurvivesSceneChanges) {
    CountingService::created = CountingService::initialized = 0;
    rt::testing::World world;
    world.Boot();
    // Asking whether there is an instance must not create one.
    EXPECT_FALSE(CountingService::HasInstance());
    CountingService* first = CountingService::Instance();
    EXPECT_EQ(CountingService::Instance(), first);
    EXPECT_EQ(CountingService::created, 1);
    EXPECT_EQ(CountingService::initialized, 1);

    for (int i = 0; i < 3; ++i) {
        // Loads scenes 1, 2 and 1 in turn, each replacing the last; the steps after each request
        // give the asynchronous load frames to run in.
        rt::SceneManager::LoadSceneAsync(1 + i % 2, rt::LoadSceneMode::Single);
        world.Step(2);
    }
    EXPECT_EQ(CountingService::Instance(), first);
    EXPECT_EQ(CountingService::initialized, 1);
}

TEST(Singleton, UsesAnObjectThatIsAlreadyAlive) {
    PlacedService::initialized = 0;
    rt::testing::World world;
    // Declared after `world`, so it is destroyed first, while the world still exists.
    PlacedService placed;  // not owned by the singleton
    EXPECT_EQ(PlacedService::Instance(), &placed);
    EXPECT_EQ(PlacedService::Instance(), &placed);
    // An adopted object is still initialised, and only by the first of the two calls.
    EXPECT_EQ(PlacedService::initialized, 1);
}

TEST(Singleton, EachTestStartsWithoutInstances) {
    CountingService::created = CountingService::initialized = 0;
    {
        rt::testing::World world;
        CountingService::Instance();
    }
    EXPECT_FALSE(CountingService::HasInstance());
    rt::testing::World world;
    CountingService::Instance();
    // One creation per World: the counters run on across both, so 2 shows the second did not reuse
    // the first's instance.
    EXPECT_EQ(CountingService::created, 2);
    EXPECT_EQ(CountingService::initialized, 2);
}

}  // namespace
}  // namespace sushi
