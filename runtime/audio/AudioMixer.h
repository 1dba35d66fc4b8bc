#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "runtime/audio/AudioClip.h"

namespace rt {

// What a voice plays with; a source's settings and its filters.
struct VoiceParams {
    float volume = 1;
    float pitch = 1;  // negative plays backwards
    bool loop = false;
    bool mute = false;
    bool lowPass = false;
    float cutoffFrequency = 5000;
    float lowpassResonanceQ = 1;
    bool echo = false;
    float echoDelayMs = 500;
    float echoDecayRatio = 0.5f;
    float echoWetMix = 1;
    float echoDryMix = 1;
};

// Our own mixer: linear-interpolating resampler per voice (pitch and clip rate), looping, one-shots,
// a low-pass biquad and an echo per voice, a master gain. Thread-safe: the device thread renders
// while the game thread starts, stops and tunes voices.
class AudioMixer {
public:
    explicit AudioMixer(int outputRate = 48000);

    int outputRate() const { return _rate; }
    void set_outputRate(int rate);
    void set_masterVolume(float v) { _master.store(v); }

    // A voice of `group` (a source) starting at `startFrame` of the data; returns its id.
    uint64_t Play(uint64_t group, std::shared_ptr<const AudioData> data, const VoiceParams& p, double startFrame,
                  bool oneShot, float volumeScale = 1);
    void Update(uint64_t group, const VoiceParams& p);
    void Stop(uint64_t voice);
    void StopGroup(uint64_t group);
    void Pause(uint64_t voice, bool paused);
    bool Seek(uint64_t voice, double frame);
    // False once the voice has ended (or never was).
    bool Active(uint64_t voice) const;
    bool Paused(uint64_t voice) const;
    double Position(uint64_t voice) const;  // frames into its data
    size_t VoiceCount() const;

    // Mixes `frames` stereo frames into `out` (interleaved L R, overwritten). A null `out` only
    // advances the voices, as the null device does.
    void Render(float* out, int frames);

private:
    struct Biquad {
        float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
        float z1[2] = {0, 0}, z2[2] = {0, 0};
        float cutoff = -1, q = -1;
        int rate = 0;
        void Design(float cutoffHz, float resonanceQ, int sampleRate);
        float Run(int ch, float x) {
            float y = b0 * x + z1[ch];
            z1[ch] = b1 * x - a1 * y + z2[ch];
            z2[ch] = b2 * x - a2 * y;
            return y;
        }
    };
    struct Voice {
        uint64_t id = 0, group = 0;
        std::shared_ptr<const AudioData> data;
        VoiceParams params;
        float volumeScale = 1;
        bool oneShot = false;
        bool paused = false;
        bool done = false;
        double pos = 0;
        Biquad lowPass;
        std::vector<float> echo;  // stereo delay line
        size_t echoAt = 0;
    };
    void Configure(Voice& v);
    void RenderVoice(Voice& v, float* out, int frames);
    void AdvanceVoice(Voice& v, int frames);
    Voice* Find(uint64_t id);
    const Voice* Find(uint64_t id) const;

    mutable std::mutex _mutex;
    std::vector<std::unique_ptr<Voice>> _voices;
    uint64_t _next = 1;
    int _rate;
    std::atomic<float> _master{1.0f};
};

}  // namespace rt
