/*
 * Converts a 128-bit hash to and from text, words and bytes, with the most significant half in hi
 * throughout.
 */
#include "runtime/content/Hash128.h"

#include <fmt/format.h>

namespace rt {
namespace {
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

std::optional<Hash128> Hash128::Parse(std::string_view text) {
    if (text.size() != 32) return std::nullopt;
    Hash128 h;
    for (size_t i = 0; i < 32; ++i) {
        int v = HexValue(text[i]);
        if (v < 0) return std::nullopt;
        uint64_t& word = i < 16 ? h.hi : h.lo;
        // Each digit moves the earlier ones up four bits, so "1f" gives 1, then 0x1f; sixteen
        // digits fill a word exactly.
        word = (word << 4) | static_cast<uint64_t>(v);
    }
    return h;
}

Hash128 Hash128::FromWords(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    // Widened before the shift, since shifting a 32-bit value by 32 is undefined.
    return Hash128{(uint64_t{a} << 32) | b, (uint64_t{c} << 32) | d};
}

Hash128 Hash128::FromBytes(const uint8_t* bytes16) {
    Hash128 h;
    for (int i = 0; i < 8; ++i) h.hi = (h.hi << 8) | bytes16[i];
    for (int i = 8; i < 16; ++i) h.lo = (h.lo << 8) | bytes16[i];
    return h;
}

// Zero padding keeps the text at 32 digits, the one length Parse accepts.
std::string Hash128::ToString() const { return fmt::format("{:016x}{:016x}", hi, lo); }

}  // namespace rt
