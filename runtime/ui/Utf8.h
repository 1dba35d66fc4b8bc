#pragma once
#include <string>
#include <string_view>

namespace rt {

inline constexpr char32_t kReplacementCharacter = U'\uFFFD';

// Code points of UTF-8 text. Every ill-formed sequence (stray continuation bytes, overlong
// forms, surrogates, values past U+10FFFF, a sequence cut short) becomes one U+FFFD per
// maximal invalid prefix, so bad text from outside still shows where it went wrong.
std::u32string DecodeUtf8(std::string_view text);

// UTF-8 of code points; anything that is not a Unicode scalar value is written as U+FFFD.
std::string EncodeUtf8(std::u32string_view text);

}  // namespace rt
