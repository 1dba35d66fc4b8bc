/*
 * Checks texture painting by stamping a small solid dab on a plain square texture and reading back
 * two texels. The middle texel shows what the blend made of the dab, and the first texel shows
 * that the paint stayed inside it. One test drives the main shader through a material and a blit,
 * the other calls PaintLayer on the pixels directly. Both run a table of cases, with a fresh
 * target for each row.
 */
#include <gtest/gtest.h>

#include "runtime/render/Graphics.h"
#include "runtime/render/Material.h"
#include "runtime/render/RenderTexture.h"
#include "runtime/render/TexturePaintPasses.h"
#include "runtime/render/Texture2D.h"
#include "tests/support/World.h"

namespace rt {
namespace {

std::unique_ptr<Texture2D> Filled(int size, Color32 c) {
    auto t = std::make_unique<Texture2D>(size, size);
    for (auto& p : t->mutablePixels()) p = c;
    return t;
}

// With an even size this is the texel just past the centre: 16 by 16 gives index 8 * 16 + 8 = 136.
Color32 Middle(const Texture& t) { return t.pixels()[static_cast<size_t>((t.height() / 2) * t.width() + t.width() / 2)]; }
Color32 Corner(const Texture& t) { return t.pixels()[0]; }

TEST(TexturePaintPasses, EachColourBlendMixesTheDabItsOwnWay) {
    testing::World world;
    const Color32 grey{100, 100, 100, 255}, red{255, 0, 0, 255};
    auto brush = Filled(4, red);
    struct Case {
        const char* keyword;
        Color control;
        Color32 middle;
    };
    // The source is grey and the brush red, so the result tells which input was used. NEUTRAL
    // multiplies brush and control: 0.5 * 255 rounds to 128.
    const Case cases[] = {
        {"TEXTURE_PAINT_COLOR_BLEND_USE_CONTROL", {0, 0, 1, 1}, {0, 0, 255, 255}},
        {"TEXTURE_PAINT_COLOR_BLEND_USE_BRUSH", {0, 0, 1, 1}, {255, 0, 0, 255}},
        {"TEXTURE_PAINT_COLOR_BLEND_NEUTRAL", {0.5f, 1, 1, 1}, {128, 0, 0, 255}},
        {"TEXTURE_PAINT_COLOR_BLEND_ALPHA_ONLY", {0, 0, 0, 0}, {100, 100, 100, 0}},
        {"", {0, 1, 0, 1}, {0, 255, 0, 255}},  // no keyword: the control colour
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keyword);
        RenderTexture target(16, 16, 0);
        target.Create();
        auto source = Filled(16, grey);
        Material pass(TexturePaintPasses::kMainShader);
        pass.SetVector("_PaintUV", {0.5f, 0.5f, 0, 0});
        pass.SetTexture("_Brush", brush.get());
        pass.SetFloat("_BrushScale", 0.25f);
        pass.SetColor("_ControlColor", c.control);
        if (*c.keyword) pass.EnableKeyword(c.keyword);
        Graphics::Blit(source.get(), &target, &pass);
        EXPECT_EQ(Middle(target), c.middle);
        EXPECT_EQ(Corner(target), grey) << "outside the dab the source is copied as it was";
    }
}

TEST(TexturePaintPasses, LayersAddSubtractAndKeepTheExtremes) {
    testing::World world;
    auto dab = Filled(4, {255, 255, 255, 255});
    auto layer = Filled(4, {60, 60, 60, 255});
    struct Case {
        TexturePaintPasses::LayerBlend blend;
        bool height;
        uint8_t before, after;
    };
    // The layer holds 60, so Add gives 160 and Sub gives 40. For the normal, 128 + (60 - 128) =
    // 60.
    const Case cases[] = {
        {TexturePaintPasses::LayerBlend::Add, true, 100, 160},
        {TexturePaintPasses::LayerBlend::Sub, true, 100, 40},
        {TexturePaintPasses::LayerBlend::Max, true, 100, 100},
        {TexturePaintPasses::LayerBlend::Min, true, 100, 60},
        {TexturePaintPasses::LayerBlend::UseBrush, false, 200, 60},
        {TexturePaintPasses::LayerBlend::Add, false, 128, 60},  // a normal adds its offset from 128
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.blend));
        auto target = Filled(8, {c.before, c.before, c.before, 255});
        BrushStamp s;
        s.scale = 0.5f;
        // The result reports whether anything changed, so the Max row, which stays at 100, expects
        // false.
        EXPECT_EQ(TexturePaintPasses::PaintLayer(dab.get(), *layer, s, 1.0f, c.blend, c.height, Color::White(), *target),
                  c.before != c.after);
        EXPECT_EQ(Middle(*target).r, c.after);
        EXPECT_EQ(Corner(*target).r, c.before);
    }
}

}  // namespace
}  // namespace rt
