/*
 * Tests the trail that follows a finger while cutting, in its two modes: one lasting effect whose
 * emission is switched, or a new effect for each frame the finger is down. Input is fed first and
 * a world step then lets the component read it, so each check follows a step. The last test turns
 * to the cutter and shows that the place of the release decides whether a stroke over the roll
 * counts.
 */
#include <gtest/gtest.h>

#include "game/kitchen/cutting/CutNetaEffect.h"
#include "runtime/core/Engine.h"
#include "runtime/input/Input.h"
#include "runtime/particles/ParticleSystem.h"
#include "tests/game/kitchen/cutting/CuttingFixture.h"
#include "tests/runtime/ui/UiFixture.h"

namespace sushi {
namespace {

using cutting_test::Board;

// The trail on a screen-sized element of a canvas, with a small particle effect as its template.
struct Trail {
    explicit Trail(bool emissionControlling) {
        canvas = uitest::MakeCanvas();
        auto* layer = uitest::MakeRect(canvas, "Trail", {0, 0}, {1280, 720});
        // Kept inactive until the mode and the template are set, because the component makes its
        // lasting effect at the start according to those fields.
        layer->SetActive(false);
        effect = layer->AddComponent<CutNetaEffect>();
        effect->emissionControlling = emissionControlling;
        spark = rt::GameObject::Create("Spark");
        spark->AddComponent<rt::ParticleSystem>()->emission.rateOverTime = 30;
        effect->mouseParticle = spark;
        layer->SetActive(true);
        world.Step(1);
    }
    bool Emitting() const {
        // Reads effectObject without a null check, so call it only in the mode with emission
        // control, where the effect exists from the start.
        auto* ps = effect->effectObject()->GetComponent<rt::ParticleSystem>();
        return ps->emission.enabled && ps->isPlaying();
    }
    int Sparks() const { return effect->transform()->childCount(); }

    rt::testing::World world;
    rt::GameObject* canvas = nullptr;
    rt::GameObject* spark = nullptr;
    CutNetaEffect* effect = nullptr;
};

TEST(CutNetaEffect, OneEffectFollowsTheFingerAndEmitsOnlyWhileItIsDown) {
    Trail trail(true);
    ASSERT_NE(trail.effect->effectObject(), nullptr);
    EXPECT_EQ(trail.Sparks(), 1) << "made once, as a child";
    EXPECT_FALSE(trail.Emitting());

    // The canvas origin is the middle of the 1280 x 720 screen, so (700, 400) becomes (700 - 640,
    // 400 - 360) = (60, 40) in local space. Moving to x = 500 later gives -140.
    rt::Input::FeedPointerDown(0, {700, 400});
    trail.world.Step(1);
    EXPECT_TRUE(trail.Emitting());
    const rt::Vec3 at = trail.effect->effectObject()->transform()->localPosition();
    EXPECT_NEAR(at.x, 60, 1e-3f);
    EXPECT_NEAR(at.y, 40, 1e-3f);
    EXPECT_EQ(at.z, 0);

    rt::Input::FeedPointerMove(0, {500, 300});
    trail.world.Step(1);
    EXPECT_NEAR(trail.effect->effectObject()->transform()->localPosition().x, -140, 1e-3f);
    EXPECT_TRUE(trail.Emitting());

    rt::Input::FeedPointerUp(0, {500, 300});
    trail.world.Step(1);
    // Checks the emission flag alone, since the system itself may go on playing. The effect object
    // stays for the next touch.
    EXPECT_FALSE(trail.effect->effectObject()->GetComponent<rt::ParticleSystem>()->emission.enabled);
    EXPECT_EQ(trail.Sparks(), 1);
}

TEST(CutNetaEffect, WithoutEmissionControlANewEffectComesEveryFrameTheFingerIsDown) {
    Trail trail(false);
    EXPECT_EQ(trail.Sparks(), 0);
    rt::Input::FeedPointerDown(0, {700, 400});
    trail.world.Step(1);
    EXPECT_EQ(trail.Sparks(), 1);
    rt::Input::FeedPointerMove(0, {710, 400});
    // Two frames with the finger down add two effects to the first, which makes 3. The frames
    // after the release add none, so the count stays there.
    trail.world.Step(2);
    EXPECT_EQ(trail.Sparks(), 3);
    rt::Input::FeedPointerUp(0, {710, 400});
    trail.world.Step(2);
    EXPECT_EQ(trail.Sparks(), 3);

    // Not over a button.
    uitest::MakeImage(trail.canvas, "Button", {-500, -300}, {200, 100});
    // The button's centre at (-500, -300) on the canvas is (640 - 500, 360 - 300) = (140, 60) on
    // the screen, so this press lands in its middle and must leave no spark.
    rt::Input::FeedPointerDown(0, {140, 60});
    trail.world.Step(2);
    EXPECT_EQ(trail.Sparks(), 3);
    rt::Input::FeedPointerUp(0, {140, 60});
    trail.world.Step(1);
}

// A stroke over the roll whose finger jumps off it and lets go within one frame: the release
// decides, and a release over a button is the button's.
TEST(CutNetaOperation, AReleaseOverAnInterfaceElementDoesNotCut) {
    for (bool overButton : {false, true}) {
        SCOPED_TRACE(overButton ? "let go over a button" : "let go beside the roll");
        Board board;
        auto* canvas = uitest::MakeCanvas();
        board.Roll();
        board.Start();
        const auto [below, above] = board.Across(0.3f);
        const rt::Vec2 onRoll = board.Screen({0.3f, 0.3f, 0});
        if (overButton) {
            // A button around the release point (the canvas is centred on the screen).
            uitest::MakeImage(canvas, "Button", above - rt::Vec2(640, 360), {120, 60});
        }
        // The last argument leaves the finger down at the end of the stroke, so the swipe is still
        // open when the release is fed by hand below.
        board.Stroke({below, onRoll}, 12, false);
        ASSERT_TRUE(board.cut->IsSwiping());
        // Both events go in before a single step, so the component gets no frame in which the
        // finger is beside the roll and still down. The cut has to be decided from the release
        // position.
        rt::Input::FeedPointerMove(0, above);
        rt::Input::FeedPointerUp(0, above);
        board.world.Step(1);
        EXPECT_EQ(board.cut->NumberOfCutting(), overButton ? 0 : 1);
    }
}

}  // namespace
}  // namespace sushi
