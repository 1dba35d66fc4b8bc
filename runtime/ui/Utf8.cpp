/*
 * Converts between UTF-8 bytes and code points without ever failing: bad input turns into
 * replacement characters. Decoding classifies the lead byte, which fixes the number of
 * continuation bytes and the range of the first one, then gathers six bits from each. Encoding
 * picks one to four bytes by the size of the code point.
 */
#include "runtime/ui/Utf8.h"

#include <cstdint>

namespace rt {

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    // Each code point uses up at least one byte, so this is never too small.
    out.reserve(text.size());
    const auto* s = reinterpret_cast<const uint8_t*>(text.data());
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        uint8_t b = s[i];
        if (b < 0x80) {
            out.push_back(b);
            ++i;
            continue;
        }
        int need;
        char32_t cp;
        // The range the second byte may take rules out overlongs, surrogates and > U+10FFFF.
        uint8_t lo = 0x80, hi = 0xBF;
        if (b >= 0xC2 && b <= 0xDF) {
            need = 1;
            cp = b & 0x1F;
        } else if (b >= 0xE0 && b <= 0xEF) {
            need = 2;
            cp = b & 0x0F;
            if (b == 0xE0) lo = 0xA0;
            if (b == 0xED) hi = 0x9F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            need = 3;
            cp = b & 0x07;
            if (b == 0xF0) lo = 0x90;
            if (b == 0xF4) hi = 0x8F;
        } else {
            // A continuation byte with no lead, or C0, C1 and F5 to FF, which start no valid
            // sequence; one byte is skipped.
            out.push_back(kReplacementCharacter);
            ++i;
            continue;
        }
        // Moves past accepted bytes only: E2 41 gives one replacement and then a normal A.
        // Starting at i + 1 also guarantees progress.
        size_t j = i + 1;
        bool ok = true;
        for (int k = 0; k < need; ++k, ++j) {
            if (j >= n) {
                ok = false;
                break;
            }
            uint8_t c = s[j];
            uint8_t cLo = k == 0 ? lo : 0x80, cHi = k == 0 ? hi : 0xBF;
            if (c < cLo || c > cHi) {
                ok = false;
                break;
            }
            // For E2 82 AC, cp goes from 2 to 0x82 and then to 0x20AC.
            cp = (cp << 6) | (c & 0x3F);
        }
        if (ok) {
            out.push_back(cp);
        } else {
            out.push_back(kReplacementCharacter);
        }
        i = j;  // resume at the byte that broke the sequence (or after the whole sequence)
    }
    return out;
}

std::string EncodeUtf8(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t cp : text) {
        if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacementCharacter;
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            // U+1F600 becomes F0 9F 98 80.
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

}  // namespace rt
