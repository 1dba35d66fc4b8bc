/*
 * Mixes playing voices into one interleaved stereo float buffer, resampling each clip to the
 * output rate and running it through optional low-pass and echo stages. Play adds a voice and
 * returns the id that later calls use; a group number addresses several voices at once. Configure
 * turns a voice's parameters and the output rate into filter coefficients and an echo buffer, so
 * it runs again when either changes. Render sums the voices, advances them and drops the finished
 * ones. One mutex guards the voice list and the output rate between callers.
 */
#include "runtime/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace rt {

AudioMixer::AudioMixer(int outputRate) : _rate(std::clamp(outputRate, 8000, 192000)) {}

void AudioMixer::set_outputRate(int rate) {
    std::lock_guard lock(_mutex);
    _rate = std::clamp(rate, 8000, 192000);
    for (auto& v : _voices) Configure(*v);
}

void AudioMixer::Biquad::Design(float cutoffHz, float resonanceQ, int sampleRate) {
    // Compares the values as asked for, before clamping, so repeated updates with unchanged
    // settings skip the trigonometry.
    if (cutoffHz == cutoff && resonanceQ == q && sampleRate == rate) return;
    cutoff = cutoffHz;
    q = resonanceQ;
    rate = sampleRate;
    // The cookbook low-pass; the cut-off stays below Nyquist so the filter stays stable.
    float fc = std::clamp(cutoffHz, 10.0f, 0.45f * static_cast<float>(sampleRate));
    float qq = std::clamp(resonanceQ, 0.1f, 10.0f);
    float w0 = 2.0f * 3.14159265f * fc / static_cast<float>(sampleRate);
    float cw = std::cos(w0), alpha = std::sin(w0) / (2.0f * qq);
    // Dividing the other coefficients by a0 normalizes the filter, so a0 itself need not be
    // stored.
    float a0 = 1 + alpha;
    b0 = (1 - cw) / 2 / a0;
    b1 = (1 - cw) / a0;
    b2 = (1 - cw) / 2 / a0;
    a1 = -2 * cw / a0;
    a2 = (1 - alpha) / a0;
}

void AudioMixer::Configure(Voice& v) {
    if (v.params.lowPass) v.lowPass.Design(v.params.cutoffFrequency, v.params.lowpassResonanceQ, _rate);
    if (v.params.echo) {
        float ms = std::clamp(v.params.echoDelayMs, 10.0f, 5000.0f);
        // Two floats per frame: 500 ms at 44100 Hz gives 22050 frames, 44100 floats. Doubling
        // after the cast keeps the length even, so a left/right pair never straddles the end.
        size_t len = static_cast<size_t>(ms * 0.001f * static_cast<float>(_rate)) * 2;
        // An unchanged length keeps the buffer, so a parameter update does not cut off repeats
        // still sounding.
        if (v.echo.size() != len) {
            v.echo.assign(len, 0.0f);
            v.echoAt = 0;
        }
    } else if (!v.echo.empty()) {
        v.echo.clear();
        v.echoAt = 0;
    }
}

uint64_t AudioMixer::Play(uint64_t group, std::shared_ptr<const AudioData> data, const VoiceParams& p, double startFrame,
                          bool oneShot, float volumeScale) {
    // 0 tells the caller that no voice was started.
    if (!data || data->frames() == 0) return 0;
    auto v = std::make_unique<Voice>();
    v->group = group;
    v->data = std::move(data);
    v->params = p;
    v->oneShot = oneShot;
    v->volumeScale = volumeScale;
    // Reads v->data because `data` has been moved from. The last frame is the furthest start,
    // which keeps the first sample read in range.
    v->pos = std::clamp(startFrame, 0.0, static_cast<double>(v->data->frames() - 1));
    std::lock_guard lock(_mutex);
    v->id = _next++;
    Configure(*v);
    // Copied out now, since the move on the next line leaves v empty.
    uint64_t id = v->id;
    _voices.push_back(std::move(v));
    return id;
}

void AudioMixer::Update(uint64_t group, const VoiceParams& p) {
    std::lock_guard lock(_mutex);
    for (auto& v : _voices)
        if (v->group == group) {
            v->params = p;
            Configure(*v);
        }
}

// Call with _mutex held, and drop the pointer before unlocking: Stop or Render may destroy the
// voice afterwards.
AudioMixer::Voice* AudioMixer::Find(uint64_t id) {
    for (auto& v : _voices)
        if (v->id == id) return v.get();
    return nullptr;
}
const AudioMixer::Voice* AudioMixer::Find(uint64_t id) const {
    for (auto& v : _voices)
        if (v->id == id) return v.get();
    return nullptr;
}

void AudioMixer::Stop(uint64_t voice) {
    std::lock_guard lock(_mutex);
    std::erase_if(_voices, [&](const std::unique_ptr<Voice>& v) { return v->id == voice; });
}

void AudioMixer::StopGroup(uint64_t group) {
    std::lock_guard lock(_mutex);
    std::erase_if(_voices, [&](const std::unique_ptr<Voice>& v) { return v->group == group; });
}

void AudioMixer::Pause(uint64_t voice, bool paused) {
    std::lock_guard lock(_mutex);
    if (Voice* v = Find(voice)) v->paused = paused;
}

bool AudioMixer::Seek(uint64_t voice, double frame) {
    std::lock_guard lock(_mutex);
    Voice* v = Find(voice);
    // NaN would pass through the clamp below and reach the sample index.
    if (!v || v->done || !std::isfinite(frame)) return false;
    v->pos = std::clamp(frame, 0.0, static_cast<double>(v->data->frames() - 1));
    return true;
}

bool AudioMixer::Active(uint64_t voice) const {
    std::lock_guard lock(_mutex);
    const Voice* v = Find(voice);
    return v && !v->done;
}

bool AudioMixer::Paused(uint64_t voice) const {
    std::lock_guard lock(_mutex);
    const Voice* v = Find(voice);
    return v && !v->done && v->paused;
}

double AudioMixer::Position(uint64_t voice) const {
    std::lock_guard lock(_mutex);
    const Voice* v = Find(voice);
    return v && !v->done ? v->pos : 0.0;
}

size_t AudioMixer::VoiceCount() const {
    std::lock_guard lock(_mutex);
    return _voices.size();
}

// Moves the position by a whole block in one product. A 44100 Hz clip at pitch 1 on a 48000 Hz
// output steps 0.91875 per frame, so 480 frames advance it by 441.
void AudioMixer::AdvanceVoice(Voice& v, int frames) {
    const double n = v.data->frames();
    const double step = static_cast<double>(v.params.pitch) * v.data->frequency / _rate;
    double pos = v.pos + step * frames;
    if (v.params.loop) {
        pos = std::fmod(pos, n);
        // fmod keeps the sign of a backwards run: -30 in a 1000-frame clip becomes 970.
        if (pos < 0) pos += n;
    } else if (pos >= n || pos < 0) {
        v.done = true;
        pos = 0;
    }
    v.pos = pos;
}

void AudioMixer::RenderVoice(Voice& v, float* out, int frames) {
    const AudioData& d = *v.data;
    const int n = d.frames();
    const int ch = d.channels;
    const float* s = d.samples.data();
    const double step = static_cast<double>(v.params.pitch) * d.frequency / _rate;
    // Muting only zeroes the gain; the filter and echo below keep running.
    const float gain = v.params.mute ? 0.0f : v.params.volume * v.volumeScale * _master.load();
    const bool loop = v.params.loop;
    const bool lp = v.params.lowPass, echo = !v.echo.empty();
    const float decay = v.params.echoDecayRatio, wet = v.params.echoWetMix, dry = v.params.echoDryMix;
    double pos = v.pos;
    for (int i = 0; i < frames; ++i) {
        int i0 = static_cast<int>(pos);
        float frac = static_cast<float>(pos - i0);
        int i1 = i0 + 1;
        // The last frame blends into the first when looping, otherwise into itself, so no read
        // passes the end.
        if (i1 >= n) i1 = loop ? 0 : n - 1;
        float l, r;
        if (ch == 1) {
            l = r = s[i0] + (s[i1] - s[i0]) * frac;
        } else {
            const float* a = s + static_cast<size_t>(i0) * ch;
            const float* b = s + static_cast<size_t>(i1) * ch;
            l = a[0] + (b[0] - a[0]) * frac;
            r = a[1] + (b[1] - a[1]) * frac;
        }
        if (lp) {
            l = v.lowPass.Run(0, l);
            r = v.lowPass.Run(1, r);
        }
        if (echo) {
            // The old sample is read before its slot is overwritten. With decay 0.5 and wet 1, a
            // click of 1 comes back as 1, then 0.5, then 0.25.
            float dl = v.echo[v.echoAt], dr = v.echo[v.echoAt + 1];
            v.echo[v.echoAt] = l + dl * decay;
            v.echo[v.echoAt + 1] = r + dr * decay;
            v.echoAt = (v.echoAt + 2) % v.echo.size();
            l = l * dry + dl * wet;
            r = r * dry + dr * wet;
        }
        // Adds to what earlier voices wrote, so the buffer must be zeroed beforehand.
        out[2 * i] += l * gain;
        out[2 * i + 1] += r * gain;
        pos += step;
        if (pos >= n || pos < 0) {
            if (!loop) {
                v.done = true;
                break;
            }
            // One step can exceed the clip's length at high pitch, so a single subtraction might
            // not bring the position back in range.
            pos = std::fmod(pos, static_cast<double>(n));
            if (pos < 0) pos += n;
        }
    }
    v.pos = v.done ? 0 : pos;
}

void AudioMixer::Render(float* out, int frames) {
    if (frames <= 0) return;
    if (out) std::memset(out, 0, sizeof(float) * 2 * static_cast<size_t>(frames));
    std::lock_guard lock(_mutex);
    for (auto& vp : _voices) {
        Voice& v = *vp;
        if (v.done || v.paused) continue;
        // Where a voice stands comes from the advance alone, heard or not: a run that plays its
        // sound and one that does not end every sound at the same sample.
        if (out) {
            // RenderVoice sums its steps one by one, which can round differently from
            // AdvanceVoice's product; its position and done flag are therefore put back.
            const double pos = v.pos;
            RenderVoice(v, out, frames);
            v.pos = pos;
            v.done = false;
        }
        AdvanceVoice(v, frames);
    }
    // Erased after the loop, because removal would invalidate the iteration.
    std::erase_if(_voices, [](const std::unique_ptr<Voice>& v) { return v->done; });
}

}  // namespace rt
