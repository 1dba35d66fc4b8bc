/*
 * Checks that a paint brush reads back in-range values and valid keywords whatever was put into
 * it, and that a triangle projection matches results worked out by hand. Values enter by setter,
 * by constructor or straight into the public fields, and are then read through the getters. Each
 * test builds its own objects, so the order of the tests does not matter.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/paint/PaintBrush.h"
#include "game/paint/MeshOperator.h"

using sushi::MeshOperator;
using sushi::PaintBrush;

TEST(PaintBrush, ClampsOnEveryWriteAndRead) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        float written;
        float scale, rotation, blend;  // what reads back
    };
    const Case cases[] = {
        {"inside the ranges", 0.5f, 0.5f, 0.5f, 0.5f},
        {"above", 1.5f, 1.0f, 1.5f, 1.0f},
        {"below", -10.0f, 0.0f, 0.0f, 0.0f},
        {"far above the turn", 400.0f, 1.0f, 360.0f, 1.0f},
        {"not a number reads as the lower bound", nan, 0.0f, 0.0f, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PaintBrush b;
        // One input goes through all four setters because the ranges differ: 1.5 reads back as 1
        // from the scale and both blends, but stays 1.5 as a rotation, which runs to 360.
        b.SetScale(c.written), b.SetRotation(c.written), b.SetNormalBlend(c.written), b.SetHeightBlend(c.written);
        EXPECT_EQ(b.Scale(), c.scale);
        EXPECT_EQ(b.Rotation(), c.rotation);
        EXPECT_EQ(b.NormalBlend(), c.blend);
        EXPECT_EQ(b.HeightBlend(), c.blend);
        // A value that arrived unclamped (a scene file) still reads clamped.
        PaintBrush raw;
        // Assigning the fields bypasses the setters, so only the getters can do the clamping here.
        raw.brushScale = c.written, raw.brushRotation = c.written;
        EXPECT_EQ(raw.Scale(), c.scale);
        EXPECT_EQ(raw.Rotation(), c.rotation);
    }
}

TEST(PaintBrush, ConstructorsClampAndKeepTheDefaultsTheyAreNotGiven) {
    PaintBrush plain(nullptr, 3.0f, rt::Color{1, 0, 0, 1});
    EXPECT_EQ(plain.Scale(), 1.0f);
    EXPECT_FLOAT_EQ(plain.NormalBlend(), 0.1f);
    EXPECT_FLOAT_EQ(plain.HeightBlend(), 0.1f);
    EXPECT_EQ(plain.ColorBlending(), PaintBrush::ColorBlendType::UseColor);
    // The 2.0 is the normal blend and the -1.0 the height blend, so they read back as 1 and 0, one
    // at each end of the range.
    PaintBrush full(nullptr, 0.2f, rt::Color{0, 1, 0, 1}, nullptr, 2.0f, nullptr, -1.0f, PaintBrush::ColorBlendType::Neutral,
                    PaintBrush::NormalBlendType::Max, PaintBrush::HeightBlendType::ColorRGB_HeightA);
    EXPECT_EQ(full.NormalBlend(), 1.0f);
    EXPECT_EQ(full.HeightBlend(), 0.0f);
    EXPECT_STREQ(full.ColorBlendKeyword(), "TEXTURE_PAINT_COLOR_BLEND_NEUTRAL");
    EXPECT_STREQ(full.NormalBlendKeyword(), "TEXTURE_PAINT_NORMAL_BLEND_MAX");
    EXPECT_STREQ(full.HeightBlendKeyword(), "TEXTURE_PAINT_HEIGHT_BLEND_COLOR_RGB_HEIGHT_A");
    PaintBrush copy = full.Clone();
    copy.SetScale(0.9f);
    EXPECT_FLOAT_EQ(full.Scale(), 0.2f) << "a clone is its own value";
}

TEST(PaintBrush, ValuesOutsideTheTablesTakeTheFallbackKeywords) {
    PaintBrush b;
    b.colorBlendType = static_cast<PaintBrush::ColorBlendType>(42);
    // A negative value needs its own case: a check against the table's upper end alone would let
    // -3 through as an index.
    b.normalBlendType = static_cast<PaintBrush::NormalBlendType>(-3);
    b.heightBlendType = static_cast<PaintBrush::HeightBlendType>(9);
    EXPECT_STREQ(b.ColorBlendKeyword(), "TEXTURE_PAINT_COLOR_BLEND_USE_CONTROL");
    EXPECT_STREQ(b.NormalBlendKeyword(), "TEXTURE_PAINT_NORMAL_BLEND_USE_BRUSH");
    EXPECT_STREQ(b.HeightBlendKeyword(), "TEXTURE_PAINT_HEIGHT_BLEND_ADD");
}

TEST(MeshOperator, TriangleSpaceProjectionWorkedExamples) {
    // An equilateral triangle of side 1: p at a corner lands halfway between the centroid and it.
    const rt::Vec3 t1{0, 0, 0}, t2{1, 0, 0}, t3{0.5f, std::sqrt(3.0f) / 2, 0};
    const rt::Vec3 c = (t1 + t2 + t3) / 3.0f;
    // With the centroid at about (0.5, 0.289, 0) and p at the origin, the expected point is about
    // (0.25, 0.144, 0).
    const rt::Vec3 q = MeshOperator::TriangleSpaceProjection(t1, t1, t2, t3);
    EXPECT_NEAR(glm::length(q - (c + t1) * 0.5f), 0.0f, 1e-5f);
    // At the centroid of a triangle whose corners are equally far from it: the centroid.
    const rt::Vec3 atCentre = MeshOperator::TriangleSpaceProjection(c, t1, t2, t3);
    EXPECT_NEAR(glm::length(atCentre - c), 0.0f, 1e-5f);
}
