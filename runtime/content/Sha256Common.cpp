/*
 * Hashes a whole byte range in one call and writes digests as 64 lowercase hex digits.
 */
#include "runtime/content/Sha256.h"

#include <string>

namespace rt {

Sha256::Digest Sha256::Of(std::string_view bytes) {
    Sha256 s;
    s.Update(bytes.data(), bytes.size());
    return s.Finish();
}

std::string Sha256::ToHex(const Digest& d) {
    static const char* kHex = "0123456789abcdef";
    std::string out(64, '0');
    for (size_t i = 0; i < d.size(); ++i) {
        // High half first: 0xA7 becomes "a7", 0x05 becomes "05".
        out[2 * i] = kHex[d[i] >> 4];
        out[2 * i + 1] = kHex[d[i] & 15];
    }
    return out;
}

std::string Sha256::HexOf(std::string_view bytes) { return ToHex(Of(bytes)); }

}  // namespace rt
