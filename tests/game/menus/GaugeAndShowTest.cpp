/*
 * Tests two menu components wired by hand in a bare world, without loading any game scene: the
 * gauge that draws a number with digit sprites, and the controller of the start screen's show. The
 * gauge tests read back which sprite each image holds. The show tests draw a long run of
 * reactions, then start the farewell at chosen clip positions and look at what was stopped or
 * hidden. In both, components are added to an inactive object and filled before it is activated,
 * except in the reaction test, which sets no fields.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/menus/GaugeNumber.h"
#include "game/menus/StartAnimationController.h"
#include "runtime/anim/AnimatorController.h"
#include "runtime/core/GameObject.h"
#include "runtime/ui/PixelTexture.h"
#include "runtime/ui/RectTransform.h"
#include "tests/support/World.h"

namespace sushi {
namespace {

// Builds a gauge with its five images and reads it back as text. It creates game objects, so a
// World must exist first, and it does not destroy them: they stay behind in that world.
struct Gauge {
    explicit Gauge(GaugeNumber::FormatType format, int sprites = 10) {
        auto* root = rt::GameObject::Create("Gauge");
        root->AddComponent<rt::RectTransform>();
        for (auto* slot : {&d1, &d2, &d3, &d4, &colon}) {
            auto* go = rt::GameObject::Create("Digit");
            go->transform()->SetParent(root->transform());
            go->AddComponent<rt::RectTransform>();
            *slot = go->AddComponent<rt::Image>();
        }
        auto texture = std::make_shared<rt::PixelTexture>(80, 8);
        // Sprite i is the 8 pixel cell starting at x = 8 * i, so digit 3 covers 24 to 32. The
        // pixels don't matter, since Shown tells sprites apart by pointer.
        for (int i = 0; i < sprites; ++i) digits.push_back(rt::Sprite::Create(texture, rt::UIRect{i * 8.0f, 0, 8, 8}));
        root->SetActive(false);  // fields first, then Awake, as a scene file does
        gauge = root->AddComponent<GaugeNumber>();
        gauge->digit1 = d1, gauge->digit2 = d2, gauge->digit3 = d3, gauge->digit4 = d4, gauge->colon = colon;
        gauge->formatType = format;
        gauge->numberImages = digits;
        root->SetActive(true);
    }
    // The digits drawn, leftmost first, '-' for a hidden one.
    std::string Shown() const {
        std::string out;
        // digit4 is the leftmost place and digit1 the units, hence the reverse order.
        for (rt::Image* img : {d4, d3, d2, d1}) {
            if (!img->enabled()) {
                out += '-';
                continue;
            }
            // An enabled image with an unknown sprite adds nothing, so the text comes out shorter
            // than four characters and the comparison fails.
            for (size_t i = 0; i < digits.size(); ++i)
                if (img->sprite == digits[i]) out += static_cast<char>('0' + i);
        }
        return out;
    }
    rt::Image *d1, *d2, *d3, *d4, *colon;
    std::vector<std::shared_ptr<rt::Sprite>> digits;
    GaugeNumber* gauge;
};

TEST(GaugeNumber, DrawsPercentagesAndClockTimes) {
    rt::testing::World world;
    struct Case {
        GaugeNumber::FormatType format;
        int value;
        const char* shown;
    };
    using F = GaugeNumber::FormatType;
    // Clock values are seconds: 754 is 12 * 60 + 34, drawn as 1234. Leading places are hidden but
    // inner zeros stay, as in 305, and a time keeps its minutes digit even at zero, so 59 gives
    // -059.
    const Case cases[] = {
        {F::TreeDigits, 7, "---7"},     {F::TreeDigits, 42, "--42"},   {F::TreeDigits, 100, "-100"},
        {F::TreeDigits, 0, "---0"},     {F::TreeDigits, 305, "-305"},  {F::MinutesSeconds, 754, "1234"},
        {F::MinutesSeconds, 59, "-059"}, {F::MinutesSeconds, 3600, "6000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        Gauge g(c.format);
        // Checked before any number is set: activating the gauge has to be enough to settle the
        // colon.
        EXPECT_EQ(g.colon->enabled(), c.format == F::MinutesSeconds);
        g.gauge->SetNumber(c.value);
        EXPECT_EQ(g.Shown(), c.shown);
        EXPECT_EQ(g.gauge->Number(), c.value);
    }
}

TEST(GaugeNumber, WithoutUsableSpritesTheDigitStaysOffAndTheNextValueRedraws) {
    rt::testing::World world;
    // Nine sprites cover 0 to 8, so a picture for 5 does exist; the digit stays off all the same,
    // because the set is incomplete.
    Gauge few(GaugeNumber::FormatType::TreeDigits, 9);
    few.gauge->SetNumber(5);
    EXPECT_FALSE(few.d1->enabled());
    EXPECT_EQ(few.gauge->Number(), -1) << "forgotten, so the same value draws again once sprites arrive";

    Gauge g(GaugeNumber::FormatType::TreeDigits);
    g.gauge->SetNumber(-3);
    EXPECT_FALSE(g.d1->enabled()) << "a digit outside 0 to 9";
    // A valid number after a rejected one has to switch the digits on again.
    g.gauge->SetNumber(12);
    EXPECT_EQ(g.Shown(), "--12");
}

// The kappa's reactions come from a bag of five: None twice, each other once; a new bag never
// opens with the reaction the last one closed with.
TEST(StartAnimationController, ReactionBagNeverRepeatsAcrossRefills) {
    for (uint64_t seed : {1u, 7u, 42u, 1234u}) {
        SCOPED_TRACE(seed);
        rt::testing::World world(seed);
        auto* show = rt::GameObject::Create("Show")->AddComponent<StartAnimationController>();
        using K = StartAnimationController::KappaReactionType;
        std::vector<K> drawn;
        // 200 draws make 40 whole bags. The component is new, so the first draw opens a bag and
        // every multiple of five starts the next one.
        for (int i = 0; i < 200; ++i) {
            show->TriggerNextAction();
            drawn.push_back(show->kappaReaction());
        }
        for (size_t bag = 0; bag + 5 <= drawn.size(); bag += 5) {
            int none = 0, acha = 0, good = 0, surprised = 0;
            for (size_t i = bag; i < bag + 5; ++i) {
                none += drawn[i] == K::None, acha += drawn[i] == K::Acha;
                good += drawn[i] == K::Good, surprised += drawn[i] == K::Surprised;
            }
            EXPECT_EQ(none, 2);
            EXPECT_EQ(acha + good + surprised, 3);
            EXPECT_TRUE(acha == 1 && good == 1 && surprised == 1);
            if (bag > 0) {
                // Only the seam between bags is compared. Inside a bag the two None draws may be
                // neighbours.
                EXPECT_NE(drawn[bag], drawn[bag - 1]) << "at draw " << bag;
            }
        }
    }
}

// Farewell: the props freeze by where the kappa is in its clip.
TEST(StartAnimationController, TheFarewellFreezesThePropsWhereTheyAre) {
    // The layer has no transitions, so a state is entered only by default or through Play. The
    // layer's default must match a state name exactly, and the two ST_ names must match those the
    // controller looks for.
    const char* controllerJson = R"({"parameters":[{"name":"Action","type":"trigger"},{"name":"ByeBye","type":"trigger"},
        {"name":"Reaction","type":"int"},{"name":"Nigiru3","type":"trigger"},{"name":"Nigiru1","type":"trigger"},
        {"name":"Nigiru","type":"trigger"},{"name":"Fish","type":"trigger"},{"name":"Cancel","type":"trigger"},
        {"name":"SpeedMultiplier","type":"float","default":1}],
      "layers":[{"name":"Base","default":"Defalut","states":[{"name":"Defalut"},{"name":"ST_kappa_3nigiru","length":2},
        {"name":"ST_kappa_1nigiru","length":2},{"name":"Other","length":2}],"transitions":[]}]})";
    struct Case {
        const char* state;
        float t;
        bool plate1Enabled, plate2Enabled, sushi2, sushi3;
    };
    // The positions lie on either side of each switch. In the 3nigiru clip the first plate is
    // stopped at 0.10 but runs on at 0.60, while Sushi3 is hidden at 0.60 and back at 0.80. In the
    // 1nigiru clip it is the second plate that runs on, at 0.70. Any other state stops both plates
    // and leaves the sushi showing.
    const Case cases[] = {
        {"ST_kappa_3nigiru", 0.10f, false, false, true, true},
        {"ST_kappa_3nigiru", 0.60f, true, false, true, false},
        {"ST_kappa_3nigiru", 0.80f, true, false, true, true},
        {"ST_kappa_1nigiru", 0.30f, false, false, true, true},
        {"ST_kappa_1nigiru", 0.70f, false, true, true, true},
        {"Other", 0.50f, false, false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.state) + " " + std::to_string(c.t));
        // A new world for each case, since the farewell leaves animators disabled and its started
        // flag set.
        rt::testing::World world;
        auto controller = std::shared_ptr<rt::AnimatorController>(rt::AnimatorController::FromJson(controllerJson, "test"));
        ASSERT_TRUE(controller);
        auto animatorOn = [&](const char* name) {
            auto* a = rt::GameObject::Create(name)->AddComponent<rt::Animator>();
            a->SetController(controller);
            return a;
        };
        auto* root = rt::GameObject::Create("Show");
        root->SetActive(false);
        auto* show = root->AddComponent<StartAnimationController>();
        show->kappaAnimator = animatorOn("Kappa");
        show->kappaPlateAnimator = animatorOn("Plate1");
        show->kappaPlateAnimator2 = animatorOn("Plate2");
        show->kappaSushi2 = rt::GameObject::Create("Sushi2");
        show->kappaSushi3 = rt::GameObject::Create("Sushi3");
        root->SetActive(true);
        // No frame is stepped between Play and the farewell, so the clip is still at c.t when its
        // position is read.
        show->kappaAnimator.get()->Play(c.state, 0, c.t);
        show->StartByeByeAnimations();
        EXPECT_TRUE(show->byebyeStarted());
        // A disabled animator holds its current pose, which is what freezing a plate means here;
        // the sushi are hidden through their active flag instead.
        EXPECT_EQ(show->kappaPlateAnimator.get()->enabled(), c.plate1Enabled);
        EXPECT_EQ(show->kappaPlateAnimator2.get()->enabled(), c.plate2Enabled);
        EXPECT_EQ(show->kappaSushi2.get()->activeSelf(), c.sushi2);
        EXPECT_EQ(show->kappaSushi3.get()->activeSelf(), c.sushi3);
    }
}

}  // namespace
}  // namespace sushi
