#pragma once
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rt {

// A 128-bit version hash of a content archive; written as 32 hexadecimal digits.
struct Hash128 {
    uint64_t hi = 0;
    uint64_t lo = 0;

    // Parses exactly 32 hex digits (either case); anything else is none.
    static std::optional<Hash128> Parse(std::string_view text);
    // From four 32-bit words, most significant first.
    static Hash128 FromWords(uint32_t a, uint32_t b, uint32_t c, uint32_t d);
    // The first 16 bytes of a digest, big-endian.
    static Hash128 FromBytes(const uint8_t* bytes16);

    std::string ToString() const;  // lower-case, 32 digits
    bool IsValid() const { return hi != 0 || lo != 0; }

    auto operator<=>(const Hash128&) const = default;
};

}  // namespace rt
