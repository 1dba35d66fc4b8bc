/*
 * Covers how textures are read, written, pooled and copied on the CPU side. Most tests start from
 * a 2x2 picture with a different colour in each corner, so a wrong row, column or wrap is visible
 * in a single pixel. The Graphics tests copy from a source to a RenderTexture, with the built-in
 * pass or one registered under a shader name, and compare single texels. Point filtering is set
 * for the plain copies so that results are exact texels and not mixtures.
 */
#include <gtest/gtest.h>

#include "runtime/render/Graphics.h"
#include "runtime/render/Material.h"
#include "runtime/render/RenderSystem.h"
#include "runtime/render/RenderTexture.h"
#include "runtime/render/Texture2D.h"
#include "tests/support/World.h"

namespace rt {
namespace {

Texture2D Checker2x2() {
    Texture2D t(2, 2);
    t.SetPixel(0, 0, {1, 0, 0, 1});  // bottom left red
    t.SetPixel(1, 0, {0, 1, 0, 1});  // bottom right green
    t.SetPixel(0, 1, {0, 0, 1, 1});  // top left blue
    t.SetPixel(1, 1, {1, 1, 1, 1});  // top right white
    t.Apply();
    return t;
}

TEST(Texture2D, PixelsFollowTheWrapMode) {
    Texture2D t = Checker2x2();
    struct Case { const char* what; TextureWrapMode wrap; int x, y; Color expected; };
    // With a size of 2, Repeat takes 2 to 0 and -1 to 1; Clamp takes 5 to 1 and -3 to 0. Mirror
    // runs 0, 1, 1, 0, so 2 lands on 1 and gives green where Repeat gives red.
    const Case cases[] = {
        {"inside", TextureWrapMode::Repeat, 1, 0, {0, 1, 0, 1}},
        {"repeat wraps past the right edge", TextureWrapMode::Repeat, 2, 0, {1, 0, 0, 1}},
        {"repeat wraps below zero", TextureWrapMode::Repeat, -1, -1, {1, 1, 1, 1}},
        {"clamp holds the edge", TextureWrapMode::Clamp, 5, 0, {0, 1, 0, 1}},
        {"clamp holds below zero", TextureWrapMode::Clamp, -3, 1, {0, 0, 1, 1}},
        {"mirror reflects", TextureWrapMode::Mirror, 2, 0, {0, 1, 0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        t.set_wrapMode(c.wrap);
        EXPECT_EQ(t.GetPixel(c.x, c.y), c.expected);
    }
}

TEST(Texture2D, BilinearSamplesBetweenTexelCentres) {
    Texture2D t = Checker2x2();
    t.set_wrapMode(TextureWrapMode::Clamp);
    // Texel centres sit at half steps: 0.5 * 2 - 0.5 = 0.5 is midway between columns 0 and 1, and
    // 0.25 * 2 - 0.5 = 0 is exactly row 0, so no blue mixes in.
    Color mid = t.GetPixelBilinear(0.5f, 0.25f);  // halfway between red and green on the bottom row
    EXPECT_NEAR(mid.r, 0.5f, 0.01f);
    EXPECT_NEAR(mid.g, 0.5f, 0.01f);
    EXPECT_NEAR(mid.b, 0.0f, 0.01f);
    t.set_filterMode(FilterMode::Point);
    // Point picks the texel that contains the position: 0.3 * 2 = 0.6 and 0.2 * 2 = 0.4 both fall
    // in texel 0.
    EXPECT_EQ(t.GetPixelBilinear(0.3f, 0.2f), (Color{1, 0, 0, 1}));
}

TEST(Texture2D, RefusesWritesThatDoNotFit) {
    testing::World world;
    Texture2D t(4, 4);
    std::vector<Color> block(4, Color{1, 0, 0, 1});
    // The block covers columns and rows 2 and 3, the last ones, so it fits exactly; starting at 3
    // would need index 4.
    EXPECT_TRUE(t.SetPixels(2, 2, 2, 2, block));
    EXPECT_FALSE(t.SetPixels(3, 3, 2, 2, block));   // runs off the corner
    EXPECT_FALSE(t.SetPixels(0, 0, 2, 2, {Color{}}));  // wrong count
    EXPECT_FALSE(t.SetPixels(-1, 0, 2, 2, block));
    // Still red from the accepted write: the refused ones changed nothing here, not even the part
    // that would have fitted.
    EXPECT_EQ(t.GetPixel(3, 3), (Color{1, 0, 0, 1}));
    t.SetPixel(9, 9, {0, 1, 0, 1});  // outside: ignored
    Texture2D huge(100000, 4);
    // A size beyond what is supported leaves an empty texture rather than a clamped one.
    EXPECT_EQ(huge.width(), 0);
}

TEST(Texture2D, ApplyMovesTheContentVersionAndCanDropReadability) {
    testing::World world;
    Texture2D t(2, 2);
    auto v = t.contentVersion();
    t.SetPixel(0, 0, Color::White());
    EXPECT_EQ(t.contentVersion(), v);  // the GPU copy follows only on Apply
    t.Apply();
    EXPECT_GT(t.contentVersion(), v);
    // The second argument drops the readable pixels. Reading afterwards gives the clear colour and
    // logs an error instead of failing.
    t.Apply(false, true);
    EXPECT_FALSE(t.isReadable());
    EXPECT_EQ(t.GetPixel(0, 0), Color::Clear());
    EXPECT_TRUE(world.log().Contains(LogLevel::Error, "not readable"));
}

TEST(RenderTexture, CreateReleaseAndSize) {
    testing::World world;
    RenderTexture rt(8, 4);
    EXPECT_FALSE(rt.IsCreated());
    // The pixels exist only between Create and Release, which is also why the size can change only
    // outside that span.
    EXPECT_TRUE(rt.pixels().empty());
    ASSERT_TRUE(rt.Create());
    EXPECT_EQ(rt.pixels().size(), 32u);
    rt.set_width(16);
    EXPECT_EQ(rt.width(), 8) << "a created texture keeps its size";
    rt.Release();
    EXPECT_FALSE(rt.IsCreated());
    rt.set_width(16);
    EXPECT_EQ(rt.width(), 16);
    RenderTexture empty(0, 0);
    EXPECT_FALSE(empty.Create());
}

TEST(RenderTexture, TemporariesAreReusedAndFreedWhenIdle) {
    testing::World world;
    auto& rs = RenderSystem::Get();
    RenderTexture* a = RenderTexture::GetTemporary(64, 64);
    RenderTexture* b = RenderTexture::GetTemporary(64, 64);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b) << "one in use is never handed out twice";
    EXPECT_TRUE(a->IsCreated());
    RenderTexture::ReleaseTemporary(a);
    // This takes a out of the pool again, so the next request must not receive it, whatever its
    // size.
    EXPECT_EQ(RenderTexture::GetTemporary(64, 64), a) << "a returned one of the same size comes back";
    EXPECT_NE(RenderTexture::GetTemporary(32, 64), a);
    RenderTexture::ReleaseTemporary(a);
    // The second release must be noticed: a texture entered twice could later be handed to two
    // users at once.
    RenderTexture::ReleaseTemporary(a);
    EXPECT_TRUE(world.log().Contains(LogLevel::Warning, "already released"));
    RenderTexture own(4, 4);
    RenderTexture::ReleaseTemporary(&own);
    EXPECT_TRUE(world.log().Contains(LogLevel::Warning, "not handed out"));

    // At this point a is the idle one; b and the 32x64 texture are still handed out. The Ref turns
    // false when its object is freed, so the test can ask about a without touching a dead pointer.
    size_t before = rs.pooledCount();
    Ref<RenderTexture> idle(a);
    world.Step(30);
    EXPECT_LT(rs.pooledCount(), before);
    EXPECT_FALSE(idle) << "an idle temporary is freed";
    EXPECT_EQ(RenderTexture::GetTemporary(0, 64), nullptr);
}

TEST(Graphics, BlitCopiesWithScaleAndOffset) {
    testing::World world;
    Texture2D src = Checker2x2();
    src.set_filterMode(FilterMode::Point);
    RenderTexture dst(2, 2);
    Graphics::Blit(&src, &dst);
    EXPECT_EQ(dst.pixels(), src.pixels());

    // Half the source, shifted right: the right column of the checker fills the target.
    Graphics::Blit(&src, &dst, Vec2(0.5f, 1.0f), Vec2(0.5f, 0.0f));
    EXPECT_EQ(dst.Texel(0, 0), src.Texel(1, 0));
    EXPECT_EQ(dst.Texel(1, 0), src.Texel(1, 0));
    EXPECT_EQ(dst.Texel(0, 1), src.Texel(1, 1));

    // A 1000x800 texture with a square middle resized to a square: scale (0.8, 1), offset (0.1, 0).
    Texture2D wide(10, 8);
    wide.set_filterMode(FilterMode::Point);
    for (int x = 0; x < 10; ++x)
        for (int y = 0; y < 8; ++y) wide.SetPixel(x, y, {x / 10.0f, 0, 0, 1});
    // Target column 0 has its centre at 0.0625, which maps to 0.0625 * 0.8 + 0.1 = 0.15, source
    // column 1. Column 7 maps from 0.9375 to 0.85, source column 8. Columns 0 and 9 are never
    // sampled.
    RenderTexture sq(8, 8);
    Graphics::Blit(&wide, &sq, Vec2(0.8f, 1.0f), Vec2(0.1f, 0.0f));
    EXPECT_EQ(sq.Texel(0, 0), wide.Texel(1, 0)) << "the left edge is cut";
    EXPECT_EQ(sq.Texel(7, 0), wide.Texel(8, 0)) << "the right edge is cut";

    Graphics::Blit(&src, nullptr);
    EXPECT_TRUE(world.log().Contains(LogLevel::Warning, "screen"));
}

TEST(Graphics, BlitRunsTheRegisteredPassAndRefusesUnknownShaders) {
    testing::World world;
    int calls = 0;
    // The pass is found by the name the Material was made with. It pairs pixels by index, so
    // source and target must have the same size, as they do here.
    Graphics::RegisterPass("Test/Invert", [&](const BlitContext& c) {
        ++calls;
        auto& px = c.dest->mutablePixels();
        for (size_t i = 0; i < px.size(); ++i) {
            Color32 s = c.source->pixels()[i];
            px[i] = {uint8_t(255 - s.r), uint8_t(255 - s.g), uint8_t(255 - s.b), s.a};
        }
        c.dest->MarkChanged();
    });
    Texture2D src = Checker2x2();
    RenderTexture dst(2, 2);
    Material invert("Test/Invert");
    Graphics::Blit(&src, &dst, &invert);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(dst.Texel(0, 0), (Color32{0, 255, 255, 255}));

    // The target still holds the inverted picture, so it is set to black, a colour that neither
    // the source nor the inverted copy has at this texel.
    dst.Clear(Color::Black());
    Material unknown("Custom/NoSuchShader");
    Graphics::Blit(&src, &dst, &unknown);
    EXPECT_EQ(dst.Texel(0, 0), (Color32{0, 0, 0, 255})) << "an unknown pass draws nothing";
    EXPECT_TRUE(world.log().Contains(LogLevel::Warning, "Custom/NoSuchShader"));
}

TEST(Texture2D, ReadPixelsCopiesFromTheActiveTargetAndClips) {
    testing::World world;
    RenderTexture rt(4, 4);
    rt.Clear({0, 0, 1, 1});
    rt.mutablePixels()[0] = {255, 0, 0, 255};
    RenderTexture::set_active(&rt);
    Texture2D out(4, 4);
    out.ReadPixels({0, 0, 4, 4}, 0, 0);
    EXPECT_EQ(out.GetPixel(0, 0), (Color{1, 0, 0, 1}));
    EXPECT_EQ(out.GetPixel(3, 3), (Color{0, 0, 1, 1}));
    // Must come before the second read: the log accumulates, and that read adds the warning.
    EXPECT_FALSE(world.log().Contains(LogLevel::Warning, "clipped"));

    Texture2D small(2, 2);
    // Only columns and rows 2 and 3 of the 4x4 source exist within the requested area, so a 2x2
    // block is copied and just fills the texture; its (1, 1) comes from source (3, 3).
    small.ReadPixels({2, 2, 4, 4}, 0, 0);  // reaches past the source
    EXPECT_EQ(small.GetPixel(1, 1), (Color{0, 0, 1, 1}));
    EXPECT_TRUE(world.log().Contains(LogLevel::Warning, "clipped"));
    // The active target is a local, so it is deselected before it goes out of scope.
    RenderTexture::set_active(nullptr);
}

}  // namespace
}  // namespace rt
