/*
 * Draws the counter, a finished plate's presentation and a fainting customer's cut-scene, and
 * checks that the brightness of each picture lies within bounds. The test plays through the scenes
 * in that order on the null back end, and Measure switches to OpenGL for one frame, reads it back
 * and restores the null back end. The figures gather in a list and are judged together at the end.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "game/counter/SyncopeSceneParam.h"
#include "runtime/platform/DataDirectory.h"
#include "runtime/render/ImageConversion.h"
#include "runtime/render/NullBackend.h"
#include "runtime/render/RenderSystem.h"
#include "runtime/render/Texture2D.h"
#include "tests/game/counter/CounterHarness.h"
#include "tests/runtime/render/RenderTestSupport.h"

using namespace sushi;
using namespace sushi::testing;

namespace {

// The zeros also stand for a picture that could not be taken: a mean of 0 fails the lower bound of
// 0.2, so a failed read cannot pass unnoticed.
struct Exposure {
    float mean = 0;     // mean luminance, 0..1
    float clipped = 0;  // share of pixels at full white
};

// One frame drawn for real: the rest of the test runs on the null back end, which is quick.
Exposure Measure(rt::testing::World& world, const std::string& name) {
    Exposure e;
    auto& rs = rt::RenderSystem::Get();
    if (!rt::rendertest::UseOffscreenGL(320, 180)) return e;
    world.Step(1);
    const auto pixels = rs.ReadScreen();
    // Restored before the empty check, so a failed read leaves the null back end in place too.
    rs.SetBackend(std::make_unique<rt::NullBackend>());
    if (pixels.empty()) return e;
    int white = 0;
    double sum = 0;
    for (const rt::Color32& p : pixels) {
        // The weights add up to 1, so white gives 1 and pure green 0.7152.
        const float y = (0.2126f * p.r + 0.7152f * p.g + 0.0722f * p.b) / 255.0f;
        sum += y;
        // The comparison adds 0 or 1. Near-white counts as well: a grey of 250 gives 0.980 and is
        // counted, one of 249 gives 0.976 and is not.
        white += y >= 0.98f;
    }
    e.mean = static_cast<float>(sum / static_cast<double>(pixels.size()));
    e.clipped = static_cast<float>(white) / static_cast<float>(pixels.size());
    // The picture, for whoever looks into a failure.
    rt::Texture2D shot(320, 180);
    shot.SetPixels32(pixels);
    const auto png = rt::ImageConversion::EncodeToPNG(shot);
    rt::WriteFileAtomic(world.dataDir() / ("exposure_" + name + ".png"), std::string(png.begin(), png.end()));
    return e;
}

bool At(ST scene) { return StateManager::Instance()->GetCurrentScene() == scene; }

}  // namespace

// Every scene a player sees is exposed like a picture: neither murky nor washed out.
TEST(Exposure, EveryScenesPictureStaysBetweenMurkyAndWashedOut) {
    CounterWorld w;
    // Tried once up front, so a machine without OpenGL skips the test instead of failing on the
    // zeros Measure would return.
    if (!rt::rendertest::UseOffscreenGL(320, 180)) GTEST_SKIP() << "no OpenGL context on this machine";
    rt::RenderSystem::Get().SetBackend(std::make_unique<rt::NullBackend>());
    ASSERT_TRUE(w.OpenCounter());
    w.world.Step(60);
    std::vector<std::pair<std::string, Exposure>> seen;
    seen.push_back({"counter", Measure(w.world, "counter")});

    // The finished plate's presentation.
    ASSERT_TRUE(w.world.RunUntil([] {
        // There may be no current customer yet, hence the null check before the state is read.
        auto* c = CounterWorld::CurrentCustomer();
        return c && c->CurrentState() == Customer::State::ReadyForEating;
    }, 60 * 60));
    ASSERT_TRUE(w.StartOrderedKitchen());
    ASSERT_TRUE(w.world.RunUntil([] { return At(ST::CompleteScene); }, 60 * 60));
    w.world.Step(60);
    seen.push_back({"completion", Measure(w.world, "completion")});
    // The cut-scene is pushed on top of the counter, so the test first waits to be back there.
    ASSERT_TRUE(w.world.RunUntil([] { return At(ST::CounterScene); }, 60 * 30));

    // A fainting customer's cut-scene, in the middle of its show.
    SyncopeSceneParam param;
    param.customerPrefab = CounterWorld::Manager()->customerPrefabs[0];
    StateManager::Instance()->Request(API::PushScene, CounterWorld::Manager(),
                                      TransitionParam{{"SceneType", ST::CustomerSyncopeCutScene}, {"SyncopeSceneParam", param}});
    ASSERT_TRUE(w.world.RunUntil([] { return At(ST::CustomerSyncopeCutScene); }, 300));
    w.world.Step(90);
    seen.push_back({"fainting", Measure(w.world, "fainting")});

    for (const auto& [scene, e] : seen) {
        SCOPED_TRACE(scene);
        std::printf("%-10s mean luminance %.3f, clipped %.3f (%s)\n", scene.c_str(), e.mean, e.clipped,
                    (w.world.dataDir() / ("exposure_" + scene + ".png")).c_str());
        EXPECT_GT(e.mean, 0.2f) << "murky";
        EXPECT_LT(e.mean, 0.8f) << "washed out";
        // Of 320 × 180 pixels, 5% is 2880.
        EXPECT_LT(e.clipped, 0.05f) << "blown out to white";
    }
}
