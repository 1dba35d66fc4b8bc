/*
 * Checks the animated hand that shows a player what to do: how long it waits before appearing, how
 * triggers start and stop it, and how it moves for dragging and for tapping. A controller made
 * from JSON runs the hand's clips, and events in those clips reach the guide through a handler
 * placed beside the animator. The tests either call the guide's event methods directly or step the
 * world until the clips raise them. The delay is remembered in PlayerPrefs, separately for each
 * guide type.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "game/kitchen/base/OperationGuide.h"
#include "runtime/anim/AnimatorController.h"
#include "runtime/core/GameObject.h"
#include "runtime/platform/PlayerPrefs.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/RectTransform.h"
#include "tests/support/World.h"

namespace sushi {
namespace {

using GT = OperationGuideType;

// A canvas holding the guide, whose animated hand runs the clips below.
std::string Controller(float nigiriClip) {
    // The text is cut in two so that the clip length can be put in; std::to_string writes 2 as
    // 2.000000, which is valid JSON. Each transition starts from any state, so a trigger works
    // whatever is playing. The hold clip raises its hold event at 0 and its tap event at 0.5.
    return R"({"parameters": [{"name": "Stop", "type": "trigger"}, {"name": "Tap", "type": "trigger"},
      {"name": "NigiriNeta", "type": "trigger"}, {"name": "Hold", "type": "trigger"},
      {"name": "Cut", "type": "trigger"}, {"name": "SpeedMultiplier", "type": "float", "default": 1}],
     "layers": [{"name": "Base", "default": "Idle", "states": [
       {"name": "Idle", "length": 1, "loop": true},
       {"name": "NigiriNeta", "length": )" +
           std::to_string(nigiriClip) + R"(, "loop": false, "events": [{"time": 0, "function": "OnGuideAnimationStart"}]},
       {"name": "Hold", "length": 1, "loop": true, "events": [{"time": 0, "function": "OnHoldAnimationStart"},
                                                             {"time": 0.5, "function": "OnTapAnimationStart"}]},
       {"name": "Cut", "length": 1, "loop": true}],
      "transitions": [
       {"from": "*", "to": "Idle", "conditions": [{"parameter": "Stop", "mode": "if"}]},
       {"from": "*", "to": "NigiriNeta", "conditions": [{"parameter": "NigiriNeta", "mode": "if"}]},
       {"from": "*", "to": "Hold", "conditions": [{"parameter": "Hold", "mode": "if"}]},
       {"from": "*", "to": "Cut", "conditions": [{"parameter": "Cut", "mode": "if"}]}]}]})";
}

// The scene owns the controller while the animator gets a plain pointer to it, so the scene has to
// outlive the steps that play its clips.
struct GuideScene {
    explicit GuideScene(float nigiriClip = 2.0f) {
        controller = rt::AnimatorController::FromJson(Controller(nigiriClip), "guide");
        auto* canvasGo = rt::GameObject::Create("Canvas");
        canvas = canvasGo->AddComponent<rt::RectTransform>();
        canvasGo->AddComponent<rt::Canvas>();
        auto* go = rt::GameObject::Create("OperationGuide");
        rect = go->AddComponent<rt::RectTransform>();
        go->transform()->SetParent(canvasGo->transform());
        auto* hand = rt::GameObject::Create("Hand");
        hand->AddComponent<rt::RectTransform>();
        hand->transform()->SetParent(go->transform());
        animator = hand->AddComponent<rt::Animator>();
        animator->SetController(controller.get());
        hand->AddComponent<OperationGuideAnimationEventHandler>();
        auto* pointer = rt::GameObject::Create("Pointer");
        pointer->transform()->SetParent(hand->transform());
        // Starts away from zero so that the reset made by StopGuidance can be seen.
        pointer->transform()->set_localPosition({5, 5, 0});
        // Added last, when the hand with its animator and event handler is already in place under
        // it.
        guide = go->AddComponent<OperationGuide>();
        guide->guidePointerTransform = pointer->transform();
    }
    bool HandShown() const { return animator->gameObject()->activeSelf(); }

    std::unique_ptr<rt::AnimatorController> controller;
    rt::RectTransform* canvas = nullptr;
    rt::RectTransform* rect = nullptr;
    rt::Animator* animator = nullptr;
    OperationGuide* guide = nullptr;
};

TEST(OperationGuide, ShowsAtOnceTheFirstTimeAndAfterThreeSecondsLater) {
    rt::testing::World world;
    GuideScene s;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        bool stored;
        float value;
        float first, second;
    };
    // The first call answers from what is stored and also stores the usual 3 seconds for the
    // second. Nothing stored, a negative value and a NaN all give 0, and 1e9 is cut to 3. NaN
    // needs its own row because ordinary range comparisons with it are false.
    const Case cases[] = {
        {"never shown", false, 0, 0, 3},
        {"shown before", true, 3, 3, 3},
        {"a negative stored delay", true, -5, 0, 3},
        {"a stored value that is no number", true, nan, 0, 3},
        {"an absurd stored delay", true, 1e9f, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this the 3 stored by the row before would be found by the next one, and by the
        // MakiCut check, which expects a first call.
        rt::PlayerPrefs::DeleteAll();
        if (c.stored) rt::PlayerPrefs::SetFloat("PREFS_PREFIX_KEY_INITIAL_GUIDE_DONE_GunkanNeta", c.value);
        EXPECT_EQ(s.guide->DelayToShowGuide(GT::GunkanNeta), c.first);
        EXPECT_EQ(s.guide->DelayToShowGuide(GT::GunkanNeta), c.second);
        EXPECT_EQ(s.guide->DelayToShowGuide(GT::MakiCut), 0) << "each type remembers its own";
    }
}

TEST(OperationGuide, StartsAndStopsTheHandByTrigger) {
    rt::testing::World world;
    GuideScene s;
    world.Step();
    EXPECT_FALSE(s.HandShown()) << "hidden until a guide starts";

    // Reversing is asked for before the start and has to survive it: the cut clip then plays with
    // a speed factor of -1.
    s.guide->SetReversed(true);
    s.guide->StartGuidance(GT::NigiriCut);
    world.Step();
    EXPECT_TRUE(s.HandShown());
    EXPECT_TRUE(s.animator->GetCurrentAnimatorStateInfo().IsName("Cut"));
    EXPECT_EQ(s.animator->GetFloat("SpeedMultiplier"), -1);
    EXPECT_EQ(s.guide->CurrentGuideType(), GT::NigiriCut);
    // Both cut guides use one trigger and so one clip, which means the current type cannot be told
    // from the animator.
    EXPECT_EQ(s.guide->TriggerOf(GT::MakiCut), s.guide->TriggerOf(GT::NigiriCut)) << "only the type tells them apart";

    s.guide->SetReversed(false);
    s.guide->StopGuidance();
    world.Step();
    EXPECT_FALSE(s.HandShown());
    EXPECT_EQ(s.animator->GetFloat("SpeedMultiplier"), 1);
    EXPECT_EQ(s.guide->guidePointerTransform->localPosition(), rt::Vec3(0, 0, 0));
    EXPECT_EQ(s.guide->CurrentGuideType(), GT::Stop);
}

TEST(OperationGuide, DragsTheSliceHandFromTheHolderToTheRice) {
    struct Case {
        const char* what;
        float clip;
        int framesToArrive;  // after the lead-in
    };
    // A 0.3 second clip has no time left after a lead-in of 0.65, so the hand has to arrive almost
    // at once: one step on the way and three more to be there.
    for (const Case c : {Case{"a two-second clip", 2.0f, 70}, Case{"a clip shorter than its lead-in", 0.3f, 4}}) {
        SCOPED_TRACE(c.what);
        rt::testing::World world;
        GuideScene s(c.clip);
        world.Step();
        s.guide->StartGuidance(GT::NigiriNeta);
        // Positions count from the middle of the canvas, so minus half the width is the left edge
        // and the holder lies 580 to the right of it. A width of 1000 would give -500 + 580 = 80.
        const float holderX = -0.5f * s.canvas->rect().width + 580;
        EXPECT_EQ(s.rect->anchoredPosition(), rt::Vec2(holderX, 0));
        world.Step(37);  // within the 0.65 s lead-in
        EXPECT_NEAR(s.rect->anchoredPosition().x, holderX, 1e-3f) << "still at the holder";
        world.Step(c.framesToArrive - 3);
        // Three steps before the end the hand must still be short of 150, so a jump straight to
        // the target would fail here.
        EXPECT_LT(s.rect->anchoredPosition().x, 150) << "on its way";
        world.Step(3);
        EXPECT_NEAR(s.rect->anchoredPosition().x, 150, 1e-3f);
        EXPECT_EQ(s.rect->anchoredPosition().y, 0);
    }
}

TEST(OperationGuide, TapsWalkFivePlacesAndAHoldStartsOver) {
    rt::testing::World world;
    GuideScene s;
    world.Step();
    s.guide->OnTapAnimationStart();  // no tapping guide: ignored
    EXPECT_EQ(s.rect->anchoredPosition(), rt::Vec2(0, 0));

    s.guide->StartGuidance(GT::GunkanNeta);
    // Each tap moves 200 to the right while the height alternates between -1550 and -1200. The
    // sixth entry equals the first, so the walk wraps after five places.
    const rt::Vec2 expected[] = {{-270, -1550}, {-70, -1200}, {130, -1550}, {330, -1200}, {530, -1550}, {-270, -1550}};
    for (const rt::Vec2& p : expected) {
        s.guide->OnTapAnimationStart();
        EXPECT_EQ(s.rect->anchoredPosition(), p);
    }
    // Leaves the walk at its second place, so that a hold which did not reset it would make the
    // next tap land on the third.
    s.guide->OnTapAnimationStart();
    s.guide->OnHoldAnimationStart();
    EXPECT_EQ(s.rect->anchoredPosition(), rt::Vec2(0, 0));
    s.guide->OnTapAnimationStart();
    EXPECT_EQ(s.rect->anchoredPosition(), expected[0]) << "the hold started the walk over";

    // The clip's own events drive it the same way.
    s.guide->StartGuidance(GT::GunkanNeta);
    // The hand was left at the first tap place, so being back at zero shows that the restarted
    // guide has moved it.
    world.Step(2);
    EXPECT_EQ(s.rect->anchoredPosition(), rt::Vec2(0, 0));
    // Carries the clip past its tap event at 0.5, so the move comes from the animation and not
    // from a direct call.
    world.Step(30);
    EXPECT_EQ(s.rect->anchoredPosition(), expected[0]);
}

}  // namespace
}  // namespace sushi
