/*
 * Turns a JSON list of notes into the bytes of a mono 16-bit WAV file, held in a string. The
 * description is checked as it is read, and the first bad field found ends the work with a message
 * and no result. Accepted notes are appended as samples to one buffer, with the oscillator phase
 * and the noise state carried from note to note. A second pass then runs low-pass, envelope and
 * volume over that buffer, so these follow the time of the whole sound and not of a note. The
 * header is written last, once the sample count is known.
 */
#include "tools/bake/SoundGenerator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace bake {
namespace {

// WAV numbers are little-endian, so the low byte goes first whatever the host: 0x1234 becomes 34
// 12.
void Put16(std::string& out, uint16_t v) {
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>(v >> 8));
}
void Put32(std::string& out, uint32_t v) {
    Put16(out, static_cast<uint16_t>(v & 0xffff));
    Put16(out, static_cast<uint16_t>(v >> 16));
}

// `phase` counts cycles, not radians, and only its fraction matters: 2.25 and 0.25 give the same
// value. `noise` is the caller's generator state and advances only for the "noise" shape.
double Wave(const std::string& shape, double phase, uint32_t& noise) {
    const double p = phase - std::floor(phase);
    if (shape == "square") return p < 0.5 ? 0.6 : -0.6;
    if (shape == "triangle") return p < 0.5 ? 4 * p - 1 : 3 - 4 * p;
    if (shape == "saw") return 2 * p - 1;
    if (shape == "noise") {
        noise = noise * 1664525u + 1013904223u;  // a fixed sequence: the same file every bake
        return static_cast<double>(noise >> 8) / double(1u << 24) * 2 - 1;
    }
    // Any other shape name, "sine" included, ends up here.
    return std::sin(2 * std::numbers::pi * p);
}

}  // namespace

std::optional<std::string> GenerateWav(const nlohmann::json& d, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<std::string> {
        if (error) *error = why;
        return std::nullopt;
    };
    if (!d.is_object() || !d.contains("notes") || !d["notes"].is_array() || d["notes"].empty())
        return fail("a sound needs a list of notes");
    const int rate = d.value("sampleRate", 22050);
    if (rate < 8000 || rate > 48000) return fail("sampleRate must lie in 8000..48000");
    const std::string shape = d.value("wave", std::string("sine"));
    const double volume = std::clamp(d.value("volume", 0.5), 0.0, 1.0);
    double vibHz = 0, vibDepth = 0;
    if (d.contains("vibrato")) {
        if (!d["vibrato"].is_array() || d["vibrato"].size() != 2) return fail("vibrato is [hz, depth]");
        vibHz = d["vibrato"][0].get<double>();
        vibDepth = d["vibrato"][1].get<double>();
    }
    std::vector<std::pair<double, double>> envelope;
    if (d.contains("envelope")) {
        if (!d["envelope"].is_array()) return fail("envelope is [[seconds, gain], ...]");
        for (const auto& p : d["envelope"]) {
            if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number())
                return fail("an envelope point is [seconds, gain]");
            const double at = p[0].get<double>(), gain = p[1].get<double>();
            if (at < 0 || gain < 0 || (!envelope.empty() && at < envelope.back().first))
                return fail("envelope points go forward in time with gains of 0 or more");
            envelope.emplace_back(at, gain);
        }
    }
    double cutFrom = 0, cutTo = 0;
    if (d.contains("lowpass")) {
        const auto& l = d["lowpass"];
        if (l.is_number()) {
            cutFrom = cutTo = l.get<double>();
        } else if (l.is_array() && l.size() == 2 && l[0].is_number() && l[1].is_number()) {
            cutFrom = l[0].get<double>();
            cutTo = l[1].get<double>();
        } else {
            return fail("lowpass is a cut-off in Hz or [from, to]");
        }
        if (cutFrom <= 0 || cutTo <= 0) return fail("a lowpass cut-off must be above 0 Hz");
    }
    std::vector<double> wave;
    double phase = 0;
    uint32_t noise = 12345;
    for (const auto& n : d["notes"]) {
        if (!n.is_array() || n.size() < 2 || !n[0].is_number() || !n[1].is_number())
            return fail("a note is [frequency, seconds] or [frequency, seconds, slide-to]");
        const double f0 = n[0].get<double>(), len = n[1].get<double>();
        const double f1 = n.size() > 2 && n[2].is_number() ? n[2].get<double>() : f0;
        if (len <= 0 || len > 30 || f0 < 0 || f1 < 0) return fail("a note's length or frequency is out of range");
        const int count = static_cast<int>(len * rate);
        // The fade lasts 10 ms, or a quarter of a note shorter than 40 ms: at 22050 Hz a 0.2 s
        // note has 4410 samples and fades over 220. A fade of 0 never divides, since neither test
        // below can then hold.
        const int fade = std::min(count / 4, rate / 100);
        for (int i = 0; i < count; ++i) {
            const double t = static_cast<double>(i) / count;
            double f = f0 + (f1 - f0) * t;
            f *= 1 + vibDepth * std::sin(2 * std::numbers::pi * vibHz * i / rate);
            // Summing steps keeps the wave continuous while the frequency slides or wobbles; time
            // multiplied by the current frequency would not.
            phase += f / rate;
            double env = 1;
            if (i < fade) env = static_cast<double>(i) / fade;
            if (count - i < fade) env = static_cast<double>(count - i) / fade;
            // Only a note that is 0 at both ends is a rest; [0, 1, 440] rises from 0 Hz and is
            // heard.
            wave.push_back(f0 <= 0 && f1 <= 0 ? 0 : Wave(shape, phase, noise) * env);
        }
    }
    // Two points at one time make a step: with [0.5, 1] and [0.5, 0] the gain at 0.5 s is still 1,
    // and just after it is 0.
    auto gainAt = [&](double t) {
        if (envelope.empty()) return 1.0;
        if (t <= envelope.front().first) return envelope.front().second;
        for (size_t i = 1; i < envelope.size(); ++i) {
            const auto [t0, g0] = envelope[i - 1];
            const auto [t1, g1] = envelope[i];
            if (t <= t1) return t1 > t0 ? g0 + (g1 - g0) * (t - t0) / (t1 - t0) : g1;
        }
        return envelope.back().second;
    };
    std::vector<int16_t> samples;
    samples.reserve(wave.size());
    double filtered = 0;
    for (size_t i = 0; i < wave.size(); ++i) {
        double v = wave[i];
        // Given cut-offs were checked to be above 0, so 0 here means that no lowpass was asked
        // for.
        if (cutFrom > 0) {
            const double k = wave.size() > 1 ? static_cast<double>(i) / static_cast<double>(wave.size() - 1) : 0;
            const double cut = std::min(cutFrom + (cutTo - cutFrom) * k, rate * 0.45);
            // The share of the gap to the input closed per sample: 1000 Hz at a rate of 22050
            // gives about 0.248.
            filtered += (1 - std::exp(-2 * std::numbers::pi * cut / rate)) * (v - filtered);
            v = filtered;
        }
        v *= gainAt(static_cast<double>(i) / rate) * volume;
        // Envelope gains may exceed 1, so the clamp has to come before the conversion to 16 bits.
        samples.push_back(static_cast<int16_t>(std::clamp(v, -1.0, 1.0) * 32767));
    }
    std::string out = "RIFF";
    // The size leaves out the first 8 bytes of the 44-byte header, hence 36 plus two bytes a
    // sample.
    Put32(out, static_cast<uint32_t>(36 + samples.size() * 2));
    out += "WAVEfmt ";
    Put32(out, 16);
    Put16(out, 1);
    Put16(out, 1);
    Put32(out, static_cast<uint32_t>(rate));
    Put32(out, static_cast<uint32_t>(rate * 2));
    Put16(out, 2);
    Put16(out, 16);
    out += "data";
    Put32(out, static_cast<uint32_t>(samples.size() * 2));
    for (int16_t s : samples) Put16(out, static_cast<uint16_t>(s));
    return out;
}

}  // namespace bake
