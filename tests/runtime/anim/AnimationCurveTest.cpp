/*
 * Checks how a curve is sampled between, on and beyond its keys, and how its key list behaves when
 * edited. Sampling is driven by a table of curves, times and expected values. Editing checks the
 * index that each insertion returns, which depends on the keys already present.
 */
#include <gtest/gtest.h>

#include <limits>

#include "runtime/anim/AnimationCurve.h"

using rt::AnimationCurve;
using rt::Keyframe;

TEST(AnimationCurve, Evaluates) {
    const AnimationCurve linear = AnimationCurve::Linear(0, 0, 2, 4);
    const AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
    const AnimationCurve hill({Keyframe{0, 0, 0, 0}, Keyframe{1, 1, 0, 0}, Keyframe{2, 0, 0, 0}});
    // The infinite outgoing tangent on the first key holds its value 1 until the next key's time,
    // where the curve jumps to 5.
    const AnimationCurve step({Keyframe{0, 1, 0, std::numeric_limits<float>::infinity()}, Keyframe{1, 5, 0, 0}});
    const AnimationCurve empty;
    struct Case {
        const char* what;
        const AnimationCurve* curve;
        float t, expected;
    };
    // The smoothstep row follows 3t² - 2t³: at 0.25 that is 0.1875 - 0.03125 = 0.15625.
    const Case cases[] = {
        {"linear middle", &linear, 1, 2},
        {"linear quarter", &linear, 0.5f, 1},
        {"held before the first key", &linear, -3, 0},
        {"held after the last key", &linear, 9, 4},
        {"ease in-out is smoothstep", &ease, 0.25f, 0.15625f},
        {"ease in-out middle", &ease, 0.5f, 0.5f},
        {"passes through a middle key", &hill, 1, 1},
        {"symmetric hill", &hill, 1.5f, 0.5f},
        {"infinite tangent steps", &step, 0.9f, 1},
        {"step reaches its key", &step, 1, 5},
        {"no keys gives zero", &empty, 0.3f, 0},
        {"not a number gives the first key", &linear, std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(c.curve->Evaluate(c.t), c.expected, 1e-5f);
    }
}

TEST(AnimationCurve, KeysStaySorted) {
    AnimationCurve c;
    EXPECT_EQ(c.AddKey(2, 20), 0);
    // The returned index is the place in time order, not in order of insertion: time 0 goes in
    // front of time 2, and time 1 then lands between them at index 1.
    EXPECT_EQ(c.AddKey(0, 0), 0);
    EXPECT_EQ(c.AddKey(1, 10), 1);
    EXPECT_EQ(c.AddKey(1, 99), -1);  // one key per time
    ASSERT_EQ(c.length(), 3);
    EXPECT_FLOAT_EQ(c.keys()[2].value, 20);
    c.RemoveKey(1);
    // An index past the end is ignored, so the length drops by one in total.
    c.RemoveKey(7);
    EXPECT_EQ(c.length(), 2);
    EXPECT_FLOAT_EQ(AnimationCurve({Keyframe{3, 1, 0, 0}}).Evaluate(0), 1);
}
