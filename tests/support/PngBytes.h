#pragma once
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace rt::testing {

// Edits of PNG files for tests that feed broken ones to a loader.
inline void PutBe32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    b[at] = uint8_t(v >> 24), b[at + 1] = uint8_t(v >> 16), b[at + 2] = uint8_t(v >> 8), b[at + 3] = uint8_t(v);
}

// Rewrites the header's CRC after a change, so that only the change itself is judged.
inline void FixHeaderCrc(std::vector<uint8_t>& b) {
    PutBe32(b, 29, static_cast<uint32_t>(crc32(0L, b.data() + 12, 17)));
}

// The header claims another size (with a correct checksum).
inline void SetPngSize(std::vector<uint8_t>& b, uint32_t w, uint32_t h) {
    PutBe32(b, 16, w), PutBe32(b, 20, h);
    FixHeaderCrc(b);
}

// A copy of `bytes` with `change` applied.
template <typename F>
std::vector<uint8_t> Changed(const std::vector<uint8_t>& bytes, F change) {
    auto b = bytes;
    change(b);
    return b;
}

}  // namespace rt::testing
