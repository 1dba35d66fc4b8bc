// The 8-wide brush row against the plain one: every pixel of every dab must match.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <vector>

#include "runtime/render/BrushRow.h"
#include "runtime/render/Texture2D.h"

namespace {

// Fills a texture with repeatable noise: the same seed gives the same pixels on each run. One
// 32-bit draw supplies the four channels, and opaque replaces the alpha byte with 255.
rt::Texture2D Noise(int w, int h, uint32_t seed, bool opaque) {
    rt::Texture2D t(w, h);
    std::mt19937 rng(seed);
    for (auto& p : t.mutablePixels()) {
        const uint32_t v = rng();
        p = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), opaque ? uint8_t(255) : uint8_t(v >> 24)};
    }
    return t;
}

}  // namespace

TEST(BrushSimd, MatchesThePlainPathPixelForPixel) {
    if (!rt::BrushSimdAvailable()) GTEST_SKIP() << "this CPU has no 8-wide path";
    struct Case {
        const char* name;
        int bw, bh;           // brush size; a negative width makes it opaque
        bool opaqueTarget;    // the mix, or the see-through division
        rt::BrushStamp stamp;
    };
    const Case cases[] = {
        {"plain", 64, 64, true, {{0.5f, 0.5f}, 0.125f, 0, rt::Color::White(), 1}},
        {"turned and tinted", 64, 64, true, {{0.3f, 0.6f}, 0.125f, 30, {0.6f, 0.1f, 0.1f, 1}, 1}},
        {"see-through target", 64, 64, false, {{0.5f, 0.4f}, 0.2f, 75, {1, 0.5f, 0.25f, 0.8f}, 0.7f}},
        {"odd brush, over the edge", 37, 23, false, {{0.02f, 0.97f}, 0.3f, -140, rt::Color::White(), 1}},
        {"tiny dab", 64, 64, true, {{0.51f, 0.49f}, 0.01f, 10, rt::Color::White(), 0.5f}},
        {"larger than the target", 16, 16, false, {{0.5f, 0.5f}, 1.7f, 45, {2, 2, 2, 2}, 1}},
        {"flat brush", 1, 1, true, {{0.5f, 0.5f}, 0.1f, 0, rt::Color::White(), 1}},
        {"solid brush", -64, 64, false, {{0.4f, 0.5f}, 0.25f, 20, {0.9f, 0.8f, 0.7f, 1}, 1}},
    };
    uint32_t seed = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A width of -64 yields a brush 64 wide with full alpha. The seed moves on for each
        // texture, so brush and target never share a pattern.
        const rt::Texture2D brush = Noise(std::abs(c.bw), c.bh, seed++, c.bw < 0);
        // 203 is 25 times 8 plus 3, so a row across the whole target does not divide evenly into
        // groups of eight.
        rt::Texture2D plain = Noise(203, 131, seed++, c.opaqueTarget);
        rt::Texture2D wide(203, 131);
        // Both paths must start from identical pixels, or the comparison would report differences
        // that the stamping did not make.
        wide.mutablePixels() = plain.pixels();
        const bool a = rt::StampBrushWith(brush, c.stamp, plain, false);
        const bool b = rt::StampBrushWith(brush, c.stamp, wide, true);
        EXPECT_EQ(a, b);
        // The dab must have touched the target. Otherwise two untouched textures would match and
        // prove nothing.
        EXPECT_TRUE(a);
        // The loop counts each mismatch and records the index only when the count leaves zero, so
        // first is meaningful only if differ is not 0.
        size_t differ = 0, first = 0;
        for (size_t i = 0; i < plain.pixels().size(); ++i)
            if (!(plain.pixels()[i] == wide.pixels()[i]) && differ++ == 0) first = i;
        EXPECT_EQ(differ, 0u) << "first at pixel " << first;
    }
}

TEST(BrushSimd, MissingTheTargetTouchesNothingOnEitherPath) {
    const rt::Texture2D brush = Noise(8, 8, 7, false);
    for (bool simd : {false, true}) {
        rt::Texture2D t = Noise(32, 32, 9, true);
        const auto before = t.pixels();
        // A dab of size 0.1 centred at 3, 3 lies wholly outside the target, so the call reports
        // false.
        EXPECT_FALSE(rt::StampBrushWith(brush, {{3.0f, 3.0f}, 0.1f, 0, rt::Color::White(), 1}, t, simd));
        EXPECT_EQ(t.pixels(), before);
    }
}
