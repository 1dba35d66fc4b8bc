// Drawing a counter-sized scene offscreen, and PNG encoding of a photo-sized square.
#include <benchmark/benchmark.h>

#include <cmath>
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>

#include "runtime/core/GameObject.h"
#include "runtime/core/Transform.h"
#include "runtime/render/Camera.h"
#include "runtime/render/GLBackend.h"
#include "runtime/render/ImageConversion.h"
#include "runtime/render/Light.h"
#include "runtime/render/MeshFilter.h"
#include "runtime/render/MeshRenderer.h"
#include "runtime/render/Primitives.h"
#include "runtime/render/RenderSystem.h"
#include "runtime/render/Texture2D.h"
#include "tests/support/World.h"

namespace {

// 200 meshes of 300 triangles (60k in all), lit, in view of one camera, at 1280x720; the
// first argument is the sun's shadows (0 none, 1 hard, 2 soft), which add a depth pass of every
// caster whenever one moved; the second, 1, moves one dish every frame so the pass always runs.
void BM_DrawCounterScene(benchmark::State& state) {
    rt::testing::World world;
    // Without an OpenGL context this comes back empty, and the benchmark is reported as skipped
    // before any scene is built.
    auto gl = rt::GLBackend::CreateOffscreen(1280, 720);
    if (!gl) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    auto& rs = rt::RenderSystem::Get();
    // The renderer's name has to be read here, because the std::move two lines down leaves gl
    // empty.
    state.SetLabel(gl->rendererName());
    rs.SetScreenSize(1280, 720);
    rs.SetBackend(std::move(gl));

    auto ball = rt::Primitives::Sphere(0.3f, 15, 11);
    // ball and mats own what the 200 renderers are handed as raw pointers, so both must stay in
    // scope for as long as frames are drawn.
    std::vector<std::unique_ptr<rt::Material>> mats;
    for (int i = 0; i < 8; ++i) {
        mats.push_back(std::make_unique<rt::Material>("Standard"));
        mats.back()->set_color({0.3f + 0.08f * i, 0.5f, 0.9f - 0.08f * i, 1});
    }
    int triangles = 0;
    rt::GameObject* moving = nullptr;
    for (int i = 0; i < 200; ++i) {
        auto* go = rt::GameObject::Create("Dish");
        moving = go;
        // A grid of 20 columns by 10 rows, where i / 20 is integer division. Dish 0 sits at
        // (-6.65, -3.15) and dish 199, the one left in moving, at (6.65, 3.15).
        go->transform()->set_position({(i % 20 - 9.5f) * 0.7f, (i / 20 - 4.5f) * 0.7f, 8});
        go->AddComponent<rt::MeshFilter>()->set_sharedMesh(ball.get());
        go->AddComponent<rt::MeshRenderer>()->set_sharedMaterial(mats[static_cast<size_t>(i % 8)].get());
        triangles += ball->triangleCount();
    }
    auto* cam = rt::GameObject::Create("Camera")->AddComponent<rt::Camera>();
    cam->clearFlags = rt::CameraClearFlags::SolidColor;
    auto* sun = rt::GameObject::Create("Sun");
    sun->transform()->set_eulerAngles({40, 20, 0});
    sun->AddComponent<rt::Light>()->shadows = static_cast<rt::LightShadows>(state.range(0));
    world.Step(3);  // uploads done
    float t = 0;
    for (auto _ : state) {
        // t advances by 0.1 only when the second argument is 1, so the last dish swings between x
        // = -1 and 1. With 0 nothing in the scene changes place during the timed frames.
        if (state.range(1)) moving->transform()->set_position({std::sin(t += 0.1f), 2.5f, 8});
        world.Step();
        // Finish stays inside the timed loop so that the time spent in it counts towards the
        // frame.
        rs.backend().Finish();
    }
    state.counters["triangles"] = triangles;
}
BENCHMARK(BM_DrawCounterScene)
    ->Args({0, 0})->Args({1, 0})->Args({2, 0})->Args({2, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A photo-like 771x771 picture: smooth light, some texture and sensor noise.
rt::Texture2D Photo() {
    const int n = 771;
    rt::Texture2D t(n, n);
    // A fixed seed gives the same picture on every call, so both PNG benchmarks encode identical
    // pixels and their png_bytes can be compared.
    uint32_t seed = 12345;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            seed = seed * 1664525u + 1013904223u;
            // The top three bits give 0 to 7, so the noise is -4 to 3. The three colour channels
            // of a pixel share it.
            int noise = static_cast<int>(seed >> 29) - 4;
            float fx = x / float(n), fy = y / float(n);
            // The waves below stay between 0.1 and 0.9, so v * 255 gives about 25 to 229 and noise
            // cannot push it past either end; the clamp matters once those constants grow.
            auto ch = [&](float v) { return static_cast<uint8_t>(std::clamp(static_cast<int>(v * 255) + noise, 0, 255)); };
            t.mutablePixels()[static_cast<size_t>(y) * n + x] = {
                ch(0.5f + 0.4f * std::sin(fx * 6 + fy * 2)), ch(0.45f + 0.3f * std::cos(fy * 5)),
                ch(0.4f + 0.3f * std::sin((fx - fy) * 9)), 255};
        }
    return t;
}

void BM_EncodePNG(benchmark::State& state) {
    rt::testing::World world;
    rt::Texture2D photo = Photo();
    size_t bytes = 0;
    for (auto _ : state) {
        // The result is a new buffer each time round, so its allocation and release are part of
        // the measured time.
        auto png = rt::ImageConversion::EncodeToPNG(photo);
        bytes = png.size();
        benchmark::DoNotOptimize(png.data());
    }
    state.counters["png_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_EncodePNG)->Unit(benchmark::kMillisecond);

// The yardstick for BM_EncodePNG: the same picture through stb's writer with its settings
// untouched.
void BM_EncodePNG_stbiWritePngDefaults(benchmark::State& state) {
    rt::testing::World world;
    rt::Texture2D photo = Photo();
    const int n = photo.width();
    std::vector<uint8_t> out;
    // stb takes a plain function pointer, so the lambda captures nothing and the vector travels
    // through ctx. Appending keeps the output right however many pieces it arrives in.
    auto sink = [](void* ctx, void* data, int size) {
        auto* o = static_cast<std::vector<uint8_t>*>(ctx);
        o->insert(o->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
    };
    for (auto _ : state) {
        // Without this the sink would add each picture to the one before and png_bytes would grow
        // with the iterations. The capacity is kept for the next round.
        out.clear();
        // Bottom row first in memory: a negative stride writes it top first, as PNG wants.
        const auto* last = reinterpret_cast<const uint8_t*>(&photo.pixels()[static_cast<size_t>(n - 1) * n]);
        // Each pixel is read as 4 packed bytes, so a row is 771 * 4 = 3084 bytes and the stride is
        // -3084.
        stbi_write_png_to_func(sink, &out, n, n, 4, last, -n * 4);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["png_bytes"] = static_cast<double>(out.size());
}
BENCHMARK(BM_EncodePNG_stbiWritePngDefaults)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
