/*
 * Builds a whole WAV file in memory: a 44-byte header, then the samples, with every number written
 * low byte first whatever the machine's own order.
 */
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace rt::testing {

// The bytes of a 16-bit PCM WAV file with these samples (interleaved when stereo).
inline std::string Wav(const std::vector<int16_t>& samples, int channels, int rate) {
    auto u32 = [](std::string& s, uint32_t v) {
        for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    auto u16 = [](std::string& s, uint16_t v) {
        s.push_back(static_cast<char>(v & 0xff));
        s.push_back(static_cast<char>(v >> 8));
    };
    std::string b = "RIFF";
    // The size counts what follows these first 8 bytes: 36 more of header plus two per sample.
    // Four samples give 36 + 8 = 44, in a file of 52 bytes.
    u32(b, static_cast<uint32_t>(36 + samples.size() * 2));
    b += "WAVEfmt ";
    u32(b, 16);
    u16(b, 1);
    u16(b, static_cast<uint16_t>(channels));
    u32(b, static_cast<uint32_t>(rate));
    u32(b, static_cast<uint32_t>(rate * channels * 2));
    u16(b, static_cast<uint16_t>(channels * 2));
    u16(b, 16);
    b += "data";
    u32(b, static_cast<uint32_t>(samples.size() * 2));
    for (int16_t s : samples) u16(b, static_cast<uint16_t>(s));
    return b;
}

}  // namespace rt::testing
