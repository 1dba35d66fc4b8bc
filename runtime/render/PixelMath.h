#pragma once
// Byte-pixel arithmetic shared by the image passes; every path that must match another uses these.
#include <cstdint>

#include "runtime/render/Texture.h"

namespace rt::pixel {

// a * b / 255, rounded, for bytes.
inline int MulByte(int a, int b) {
    int v = a * b + 128;
    return (v + (v >> 8)) >> 8;
}

// `s` with alpha `sa` (0..255) over `d`, straight alpha.
[[gnu::always_inline]] inline Color32 Over(Color32 s, int sa, Color32 d) {
    if (sa >= 255) return {s.r, s.g, s.b, 255};
    if (sa <= 0) return d;
    if (d.a == 255) {  // the usual case, an opaque target: a plain mix in whole numbers
        const int k = 255 - sa;
        auto mix = [&](int sc, int dc) {
            int v = sc * sa + dc * k + 128;
            return static_cast<uint8_t>((v + (v >> 8)) >> 8);
        };
        return {mix(s.r, d.r), mix(s.g, d.g), mix(s.b, d.b), 255};
    }
    const int A = sa * 255, D = d.a * (255 - sa), T = A + D;  // T is the result's alpha times 255
    const float inv = 1.0f / static_cast<float>(T);
    auto mix = [&](int sc, int dc) { return static_cast<uint8_t>(static_cast<float>(sc * A + dc * D) * inv + 0.5f); };
    return {mix(s.r, d.r), mix(s.g, d.g), mix(s.b, d.b), static_cast<uint8_t>((T + 127) / 255)};
}

// A pixel's four bytes spread over 16-bit lanes (r, g, b, a from the low end), so that one
// multiply weighs all four channels.
inline uint64_t Lanes(Color32 c) {
    return uint64_t(c.r) | (uint64_t(c.g) << 16) | (uint64_t(c.b) << 32) | (uint64_t(c.a) << 48);
}
// p + (q - p) * w / 256 per lane, rounded; w is 0..256, so no lane carries into the next.
inline uint64_t Lerp(uint64_t p, uint64_t q, int w) {
    constexpr uint64_t kHalf = 0x0080008000800080ull, kBytes = 0x00FF00FF00FF00FFull;
    return ((p * uint64_t(256 - w) + q * uint64_t(w) + kHalf) >> 8) & kBytes;
}

}  // namespace rt::pixel
