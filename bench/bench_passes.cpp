// The image passes on the CPU: one brush dab into a paint texture, and a whole-photo mask.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>

#include "runtime/render/BrushRow.h"
#include "runtime/render/Graphics.h"
#include "runtime/render/ImagePasses.h"
#include "runtime/render/Material.h"
#include "runtime/render/RenderTexture.h"
#include "runtime/render/Texture2D.h"

namespace {

// A round soft dab: opaque in the middle, fading to clear at the rim.
rt::Texture2D SoftBrush(int side) {
    rt::Texture2D t(side, side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            float dx = (x + 0.5f) / side - 0.5f, dy = (y + 0.5f) / side - 0.5f;
            float a = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy) * 2.0f, 0.0f, 1.0f);
            t.mutablePixels()[static_cast<size_t>(y) * side + x] = {255, 255, 255, static_cast<uint8_t>(a * 255)};
        }
    return t;
}

// A 64-pixel dab into a 512x512 paint texture, in place, through the pass material.
void BM_BrushStamp64Into512(benchmark::State& state) {
    rt::Texture2D brush = SoftBrush(64);
    rt::RenderTexture canvas(512, 512);
    canvas.Clear({0.8f, 0.7f, 0.6f, 1});
    rt::Material mat(rt::ImagePasses::kBrushStampShader);
    mat.SetTexture("_Brush", &brush);
    mat.SetFloat("_BrushScale", 64.0f / 512.0f);
    mat.SetFloat("_BrushRotation", 30);
    mat.SetColor("_ControlColor", {0.6f, 0.1f, 0.1f, 1});
    int i = 0;
    for (auto _ : state) {
        // Walk the dab over the texture so that no one spot stays in cache.
        mat.SetVector("_PaintUV", {0.1f + 0.8f * ((i * 37) % 100) / 100.0f, 0.1f + 0.8f * ((i * 53) % 100) / 100.0f, 0, 0});
        rt::Graphics::Blit(nullptr, &canvas, &mat);
        benchmark::DoNotOptimize(canvas.pixels().data());
        ++i;
    }
}
BENCHMARK(BM_BrushStamp64Into512)->Unit(benchmark::kMicrosecond);

// The same dab straight through each row path, the plain one being the reference.
void BrushStampPath(benchmark::State& state, bool simd) {
    rt::Texture2D brush = SoftBrush(64);
    rt::Texture2D canvas(512, 512);
    for (auto& p : canvas.mutablePixels()) p = {204, 178, 153, 255};
    rt::BrushStamp st{{0.5f, 0.5f}, 64.0f / 512.0f, 30, {0.6f, 0.1f, 0.1f, 1}, 1};
    int i = 0;
    for (auto _ : state) {
        st.uv = {0.1f + 0.8f * ((i * 37) % 100) / 100.0f, 0.1f + 0.8f * ((i * 53) % 100) / 100.0f};
        rt::StampBrushWith(brush, st, canvas, simd);
        benchmark::DoNotOptimize(canvas.pixels().data());
        ++i;
    }
}
void BM_BrushStamp64Into512Plain(benchmark::State& state) { BrushStampPath(state, false); }
void BM_BrushStamp64Into512Simd(benchmark::State& state) {
    if (!rt::BrushSimdAvailable()) state.SkipWithError("no 8-wide path on this CPU");
    BrushStampPath(state, true);
}
BENCHMARK(BM_BrushStamp64Into512Plain)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BrushStamp64Into512Simd)->Unit(benchmark::kMicrosecond);

// The photo topping's mask over a whole 1024x1024 picture with a soft-edged mask.
void BM_MaskPass1024(benchmark::State& state) {
    constexpr int kSide = 1024;
    rt::Texture2D photo(kSide, kSide), mask = SoftBrush(kSide);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            photo.mutablePixels()[static_cast<size_t>(y) * kSide + x] = {uint8_t(x), uint8_t(y), uint8_t(x ^ y), 255};
    rt::RenderTexture out(kSide, kSide);
    rt::Material mat(rt::ImagePasses::kAlphaMaskShader);
    mat.SetTexture("_Mask", &mask);
    mat.SetColor("_BaseColor", rt::Color::White());
    for (auto _ : state) {
        rt::Graphics::Blit(&photo, &out, &mat);
        benchmark::DoNotOptimize(out.pixels().data());
    }
    state.SetItemsProcessed(state.iterations() * kSide * kSide);
}
BENCHMARK(BM_MaskPass1024)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
