// Sixteen voices with pitch and a low-pass on some, mixed at 48 kHz in device-sized blocks.
// The counter "core" is the fraction of one core that real-time playback takes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "runtime/audio/AudioMixer.h"

static void BM_Mix16VoicesWithPitch(benchmark::State& state) {
    constexpr int kRate = 48000, kBlock = 1024;
    auto data = std::make_shared<rt::AudioData>();
    data->channels = 2;
    data->frequency = 44100;
    data->samples.resize(44100 * 2 * 4);
    for (size_t i = 0; i < data->samples.size(); ++i) data->samples[i] = std::sin(static_cast<float>(i) * 0.01f) * 0.1f;
    rt::AudioMixer mixer(kRate);
    for (int v = 0; v < 16; ++v) {
        rt::VoiceParams p;
        p.pitch = 0.6f + 0.1f * v;
        p.loop = true;
        p.lowPass = v % 4 == 0;
        p.cutoffFrequency = 2000;
        mixer.Play(v + 1, data, p, 0, false);
    }
    std::vector<float> out(kBlock * 2);
    for (auto _ : state) {
        mixer.Render(out.data(), kBlock);
        benchmark::DoNotOptimize(out.data());
    }
    const double blockSeconds = static_cast<double>(kBlock) / kRate;
    state.counters["core"] = benchmark::Counter(blockSeconds, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Mix16VoicesWithPitch)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
