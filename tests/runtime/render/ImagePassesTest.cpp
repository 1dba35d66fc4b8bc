/*
 * Checks the alpha mask, alpha blend and brush stamp passes by reading back the pixels of small
 * targets. The tests reach a pass either through Graphics::Blit with a material made for its
 * shader or by calling ImagePasses directly. Pixels are stored row by row from the bottom, so x, y
 * is found at y * width + x. Expected values are worked out from straight alpha, meaning that
 * colour is not multiplied by its alpha.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "runtime/render/Graphics.h"
#include "runtime/render/ImagePasses.h"
#include "runtime/render/Material.h"
#include "runtime/render/RenderTexture.h"
#include "runtime/render/Texture2D.h"
#include "tests/support/World.h"

namespace rt {

// Readable failures (found by argument lookup, so it lives in the type's namespace).
[[maybe_unused]] static std::ostream& operator<<(std::ostream& os, const Color32& c) {
    // The casts make the channels print as numbers; a byte sent to a stream would print as a
    // character.
    return os << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
}

namespace {

// Compares each channel on its own, by default with a slack of 1, because a half such as 127.5 may
// round either way. The subtraction is done in int, so it can go below zero without wrapping.
void ExpectPixel(Color32 got, Color32 want, int tolerance = 1) {
    EXPECT_LE(std::abs(got.r - want.r), tolerance) << got << " vs " << want;
    EXPECT_LE(std::abs(got.g - want.g), tolerance) << got << " vs " << want;
    EXPECT_LE(std::abs(got.b - want.b), tolerance) << got << " vs " << want;
    EXPECT_LE(std::abs(got.a - want.a), tolerance) << got << " vs " << want;
}

void Fill(Texture& t, Color32 c) { std::fill(t.mutablePixels().begin(), t.mutablePixels().end(), c); }

// kClear and kBlack differ only in alpha, so comparing against them tells an empty pixel from an
// opaque black one.
constexpr Color32 kRed{255, 0, 0, 255}, kWhite{255, 255, 255, 255}, kBlue{0, 0, 255, 255}, kClear{0, 0, 0, 0};
constexpr Color32 kBlack{0, 0, 0, 255};

TEST(ImagePasses, MaskShowsThePictureWhereTheMaskIsOpaqueAndTheBaseElsewhere) {
    testing::World world;
    struct Case { const char* what; Color32 main; uint8_t maskAlpha; Color base; Color32 expected; };
    // The picture's weight is its alpha times the mask's, and the base fills the rest. With 128
    // for both, the weight is 0.502 * 0.502 = 0.252, so green 255 over black comes to 64. Over a
    // clear base the red stays 255 and only alpha drops to 128.
    const Case cases[] = {
        {"opaque mask shows the picture", kRed, 255, Color::White(), kRed},
        {"clear mask shows the base", kRed, 0, Color::White(), kWhite},
        {"clear mask over a clear base is clear", kRed, 0, Color::Clear(), kClear},
        {"half mask mixes with an opaque base", kRed, 128, Color::White(), {255, 127, 127, 255}},
        {"half mask over a clear base keeps the picture's colour", kRed, 128, Color::Clear(), {255, 0, 0, 128}},
        {"a transparent picture shows the base", {0, 255, 0, 0}, 255, {0, 0, 1, 1}, kBlue},
        {"half-transparent picture and half mask", {0, 255, 0, 128}, 128, Color::Black(), {0, 64, 0, 255}},
    };
    Texture2D main(1, 1), mask(1, 1);
    RenderTexture out(1, 1);
    Material mat(ImagePasses::kAlphaMaskShader);
    // Bound once, while the loop rewrites the texel; each blit has to see the mask's current
    // contents.
    mat.SetTexture("_Mask", &mask);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        main.mutablePixels()[0] = c.main;
        mask.mutablePixels()[0] = {0, 0, 0, c.maskAlpha};
        mat.SetColor("_BaseColor", c.base);
        Graphics::Blit(&main, &out, &mat);
        ExpectPixel(out.pixels()[0], c.expected);
    }
}

TEST(ImagePasses, MaskOfAnotherSizeIsStretchedAcrossTheTarget) {
    testing::World world;
    Texture2D main(4, 4), mask(2, 1);
    Fill(main, kRed);
    // Point sampling gives a hard edge: target columns 0 and 1 read mask texel 0, columns 2 and 3
    // read texel 1. Smoothing would mix the two and break the exact comparison.
    mask.set_filterMode(FilterMode::Point);
    mask.mutablePixels()[0] = {0, 0, 0, 255};  // left half opaque
    mask.mutablePixels()[1] = {0, 0, 0, 0};    // right half clear
    RenderTexture out(4, 4);
    ASSERT_TRUE(out.Create());
    ImagePasses::AlphaMask(&main, &mask, Color::White(), out);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(out.pixels()[static_cast<size_t>(y) * 4 + x], x < 2 ? kRed : kWhite);

    // No mask at all lets the whole picture through.
    ImagePasses::AlphaMask(&main, nullptr, Color::White(), out);
    // Pixel 3 lies in the right half, which the mask has just turned white, so red here shows that
    // no mask was applied.
    EXPECT_EQ(out.pixels()[3], kRed);
}

TEST(ImagePasses, AlphaBlendDrawsTheSourceOverTheTarget) {
    testing::World world;
    struct Case { const char* what; Color32 src, dst, expected; };
    // Half over half: alpha is 0.502 + 0.502 * 0.498 = 0.752, or 192. Colours are divided by that
    // alpha again, so red is 255 * 0.502 / 0.752 = 170 and blue 255 * 0.25 / 0.752 = 85.
    const Case cases[] = {
        {"opaque source replaces", kRed, kBlue, kRed},
        {"clear source keeps the target", kClear, kBlue, kBlue},
        {"half source over opaque", {255, 0, 0, 128}, kBlue, {128, 0, 127, 255}},
        {"half source over clear keeps its colour", {255, 0, 0, 128}, kClear, {255, 0, 0, 128}},
        {"half over half", {255, 0, 0, 128}, {0, 0, 255, 128}, {170, 0, 85, 192}},
    };
    Texture2D src(1, 1);
    RenderTexture out(1, 1);
    // Created up front because the loop writes the target's pixel before the first blit.
    ASSERT_TRUE(out.Create());
    Material mat(ImagePasses::kAlphaBlendedShader);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        src.mutablePixels()[0] = c.src;
        out.mutablePixels()[0] = c.dst;
        Graphics::Blit(&src, &out, &mat);
        ExpectPixel(out.pixels()[0], c.expected);
    }
    // Without a source nothing is drawn.
    out.mutablePixels()[0] = kBlue;
    Graphics::Blit(nullptr, &out, &mat);
    EXPECT_EQ(out.pixels()[0], kBlue);
}

// Pixels of `t` that differ from `background`, with their bounding box.
struct Changed {
    // The minimums start above and the maximums below any real coordinate, so the first differing
    // pixel sets all four. With a count of 0 the box keeps these start values and means nothing.
    int count = 0, minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
};
Changed ChangedPixels(const Texture& t, Color32 background) {
    Changed c;
    for (int y = 0; y < t.height(); ++y)
        for (int x = 0; x < t.width(); ++x)
            if (!(t.pixels()[static_cast<size_t>(y) * t.width() + x] == background)) {
                ++c.count;
                c.minX = std::min(c.minX, x), c.minY = std::min(c.minY, y);
                c.maxX = std::max(c.maxX, x), c.maxY = std::max(c.maxY, y);
            }
    return c;
}

TEST(ImagePasses, BrushStampCoversItsSquareAndNothingElse) {
    testing::World world;
    Texture2D brush(8, 8);
    Fill(brush, kWhite);
    struct Case {
        const char* what;
        BrushStamp stamp;
        bool touches;
        int count, minX, minY, maxX, maxY;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The centre is given in 0 to 1 across the canvas and the scale as a fraction of its size. On
    // 32 pixels, 0.25 is 8 pixels wide, so a dab centred at 16 covers 12 to 19. Centred on the
    // corner it runs from -4 to 3, and the 4 by 4 pixels inside remain.
    const Case cases[] = {
        {"centred 8 pixel dab", {{0.5f, 0.5f}, 0.25f, 0, Color::White(), 1}, true, 64, 12, 12, 19, 19},
        {"clipped at the corner", {{0, 0}, 0.25f, 0, Color::White(), 1}, true, 16, 0, 0, 3, 3},
        {"clipped at the far corner", {{1, 1}, 0.25f, 0, Color::White(), 1}, true, 16, 28, 28, 31, 31},
        {"wholly outside", {{2, 0.5f}, 0.25f, 0, Color::White(), 1}, false, 0, 0, 0, 0, 0},
        {"zero scale", {{0.5f, 0.5f}, 0, 0, Color::White(), 1}, false, 0, 0, 0, 0, 0},
        {"not a number", {{nan, 0.5f}, 0.25f, 0, Color::White(), 1}, false, 0, 0, 0, 0, 0},
        {"no opacity", {{0.5f, 0.5f}, 0.25f, 0, Color::White(), 0}, false, 0, 0, 0, 0, 0},
    };
    RenderTexture canvas(32, 32);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs a fresh canvas, or the dab before it would be counted too.
        canvas.Clear(Color::Black());
        EXPECT_EQ(ImagePasses::StampBrush(brush, c.stamp, canvas), c.touches);
        Changed ch = ChangedPixels(canvas, kBlack);
        EXPECT_EQ(ch.count, c.count);
        // With nothing painted there is no box to compare, and the zeros in the table are only
        // fillers.
        if (c.count) {
            EXPECT_EQ(ch.minX, c.minX);
            EXPECT_EQ(ch.minY, c.minY);
            EXPECT_EQ(ch.maxX, c.maxX);
            EXPECT_EQ(ch.maxY, c.maxY);
        }
    }
}

TEST(ImagePasses, BrushStampTurnsTintsAndBlends) {
    testing::World world;
    Texture2D brush(8, 8);
    Fill(brush, kWhite);
    RenderTexture canvas(32, 32);
    canvas.Clear(Color::Black());

    // Turned by 45 degrees, the dab reaches past the unturned square's sides along the axes and
    // leaves its corners.
    BrushStamp s{{0.5f, 0.5f}, 0.25f, 45, {1, 0, 0, 1}, 0.5f};
    ASSERT_TRUE(ImagePasses::StampBrush(brush, s, canvas));
    // Reads the canvas anew on each call, so it also serves after the later clear. A point is
    // inside the turned square while |dx| + |dy| from 16, 16 is at most 5.66. The centre of pixel
    // 16, 20 gives 0.5 + 4.5 = 5 and is painted; that of pixel 12, 12 gives 3.5 + 3.5 = 7 and is
    // not.
    auto at = [&](int x, int y) { return canvas.pixels()[static_cast<size_t>(y) * 32 + x]; };
    ExpectPixel(at(16, 16), {128, 0, 0, 255});  // red at half opacity over black
    ExpectPixel(at(16, 20), {128, 0, 0, 255});  // 4.5 pixels up: inside the turned square only
    EXPECT_EQ(at(12, 12), kBlack);              // the unturned square's corner
    Changed ch = ChangedPixels(canvas, kBlack);
    // Half the diagonal of an 8 pixel square is 4 * 1.414 = 5.66, so the dab may span 10.34 to
    // 21.66 at most.
    EXPECT_GE(ch.minX, 10);
    EXPECT_LE(ch.maxX, 21);

    // The brush's own alpha shapes the dab: a clear texel leaves the canvas alone.
    Texture2D holed(2, 2);
    Fill(holed, kWhite);
    holed.mutablePixels()[0] = kClear;  // bottom-left quarter
    canvas.Clear(Color::Black());
    // Each brush texel covers 4 by 4 canvas pixels. The two pixels checked are opposite corners of
    // the dab, far from the border between texels.
    ImagePasses::StampBrush(holed, {{0.5f, 0.5f}, 0.25f, 0, Color::White(), 1}, canvas);
    EXPECT_EQ(at(12, 12), kBlack);
    EXPECT_EQ(at(19, 19), kWhite);
}

TEST(ImagePasses, BrushStampMaterialFormWorksInPlaceOrOverASource) {
    testing::World world;
    Texture2D brush(4, 4);
    Fill(brush, kWhite);
    Material mat(ImagePasses::kBrushStampShader);
    mat.SetTexture("_Brush", &brush);
    // The first two components hold the centre. With a scale of 0.5 on 8 pixels, the dab is 4 wide
    // around 2 and covers 0 to 3 both ways, which is 16 pixels.
    mat.SetVector("_PaintUV", {0.25f, 0.25f, 0, 0});
    mat.SetFloat("_BrushScale", 0.5f);
    mat.SetColor("_ControlColor", {0, 0, 1, 1});

    RenderTexture canvas(8, 8);
    canvas.Clear({1, 0, 0, 1});
    Graphics::Blit(nullptr, &canvas, &mat);  // in place: the rest of the canvas stays
    EXPECT_EQ(ChangedPixels(canvas, kRed).count, 16);
    EXPECT_EQ(canvas.pixels()[0], kBlue);

    Texture2D paper(8, 8);
    Fill(paper, kWhite);
    Graphics::Blit(&paper, &canvas, &mat);  // the source first, then the dab
    // Counting against white also shows that the paper replaced the old red, as any red left over
    // would raise the count.
    EXPECT_EQ(ChangedPixels(canvas, kWhite).count, 16);
    EXPECT_EQ(canvas.pixels()[63], kWhite);

    // Without a brush texture the pass paints nothing.
    mat.SetTexture("_Brush", nullptr);
    canvas.Clear({1, 0, 0, 1});
    Graphics::Blit(nullptr, &canvas, &mat);
    EXPECT_EQ(ChangedPixels(canvas, kRed).count, 0);
}

}  // namespace
}  // namespace rt
