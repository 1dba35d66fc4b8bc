// One brush stamp through the three paint passes (colour, normal, height) of a 512 x 512 piece,
// as a finger drag paints once a frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "runtime/render/Graphics.h"
#include "runtime/render/Material.h"
#include "runtime/render/RenderTexture.h"
#include "runtime/render/TexturePaintPasses.h"
#include "runtime/render/Texture2D.h"
#include "tests/support/World.h"

namespace {

// Builds a square brush of one colour whose alpha falls in a straight line from the middle to zero
// at half the side.
std::unique_ptr<rt::Texture2D> Dab(int size) {
    auto t = std::make_unique<rt::Texture2D>(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Samples at pixel centres, which keeps the dab symmetric. With size 64, the pixel at
            // 32, 32 is about 0.011 from the middle, giving an alpha of 0.978, stored as 249.
            const float dx = (x + 0.5f) / size - 0.5f, dy = (y + 0.5f) / size - 0.5f;
            // The corners lie beyond the radius and would come out negative, which must not reach
            // the cast to an unsigned byte.
            const float a = std::max(0.0f, 1.0f - 2.0f * std::sqrt(dx * dx + dy * dy));
            t->mutablePixels()[static_cast<size_t>(y * size + x)] = {200, 60, 30, static_cast<uint8_t>(a * 255)};
        }
    return t;
}

// The argument is the dab's width on the target in pixels. The brush image stays 64 wide, so 32
// shrinks it and 128 enlarges it.
void BM_StampMainNormalHeight512(benchmark::State& state) {
    const int dabPixels = static_cast<int>(state.range(0));
    rt::RenderTexture main(512, 512, 0), normal(512, 512, 0), height(512, 512, 0);
    main.Create(), normal.Create(), height.Create();
    // The normal texture starts as the flat normal in the usual packing, where 0.5 stands for zero
    // and 1 for straight up.
    main.Clear({1, 1, 1, 1}), normal.Clear({0.5f, 0.5f, 1, 1}), height.Clear({0, 0, 0, 1});
    auto dab = Dab(64);
    rt::Material colourPass(rt::TexturePaintPasses::kMainShader), normalPass(rt::TexturePaintPasses::kNormalShader),
        heightPass(rt::TexturePaintPasses::kHeightShader);
    for (rt::Material* m : {&colourPass, &normalPass, &heightPass}) {
        m->SetTexture("_Brush", dab.get());
        // The scale is a fraction of the target's width: 32 pixels of 512 give 0.0625.
        m->SetFloat("_BrushScale", dabPixels / 512.0f);
        m->SetFloat("_BrushRotation", 30);
    }
    colourPass.SetColor("_ControlColor", {0.4f, 0.2f, 0.1f, 1});
    colourPass.EnableKeyword("TEXTURE_PAINT_COLOR_BLEND_USE_CONTROL");
    // The dab also serves as the normal and height image. That gives the passes pixels to read,
    // but the result is not a meaningful surface.
    normalPass.SetTexture("_BrushNormal", dab.get());
    normalPass.SetFloat("_NormalBlend", 0.5f);
    normalPass.EnableKeyword("TEXTURE_PAINT_NORMAL_BLEND_ADD");
    heightPass.SetTexture("_BrushHeight", dab.get());
    heightPass.SetFloat("_HeightBlend", 0.5f);
    heightPass.EnableKeyword("TEXTURE_PAINT_HEIGHT_BLEND_ADD");
    float u = 0.2f;
    for (auto _ : state) {
        // Moves the stamp along the middle row in steps of 0.01 and starts again once it has
        // passed 0.8, so successive stamps land on different pixels.
        u = u > 0.8f ? 0.2f : u + 0.01f;
        for (rt::Material* m : {&colourPass, &normalPass, &heightPass}) m->SetVector("_PaintUV", {u, 0.5f, 0, 0});
        // There is no source image: the pass takes its input from the material and paints onto
        // what the target already holds, so stamps pile up over the iterations.
        rt::Graphics::Blit(nullptr, &main, &colourPass);
        rt::Graphics::Blit(nullptr, &normal, &normalPass);
        rt::Graphics::Blit(nullptr, &height, &heightPass);
        benchmark::DoNotOptimize(main.pixels().data());
    }
}
BENCHMARK(BM_StampMainNormalHeight512)->Arg(32)->Arg(64)->Arg(128)->Unit(benchmark::kMicrosecond);

// The same stamp done as a full-texture pass through a temporary copy and back, for comparison.
void BM_StampThroughTemporaryCopy512(benchmark::State& state) {
    // Declared first, so it is destroyed after the texture and the material below.
    rt::testing::World world;  // the temporary pool is the engine's
    rt::RenderTexture main(512, 512, 0);
    main.Create();
    main.Clear({1, 1, 1, 1});
    auto dab = Dab(64);
    rt::Material pass(rt::TexturePaintPasses::kMainShader);
    pass.SetTexture("_Brush", dab.get());
    pass.SetFloat("_BrushScale", 64 / 512.0f);
    pass.SetVector("_PaintUV", {0.5f, 0.5f, 0, 0});
    for (auto _ : state) {
        // Taking and returning the temporary is inside the loop, so the pool's own cost is part of
        // the measured time.
        rt::RenderTexture* temp = rt::RenderTexture::GetTemporary(512, 512, 0);
        rt::Graphics::Blit(&main, temp, &pass);
        // The second blit has no material and only copies back. Both cover all 262,144 pixels,
        // although a 64-pixel dab touches about 4,096.
        rt::Graphics::Blit(temp, &main);
        rt::RenderTexture::ReleaseTemporary(temp);
        benchmark::DoNotOptimize(main.pixels().data());
    }
}
BENCHMARK(BM_StampThroughTemporaryCopy512)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
