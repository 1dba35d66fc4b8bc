#pragma once
#include <charconv>
#include <string_view>

namespace rt {

// The whole text as one number (no sign for unsigned types, no spaces, nothing after it);
// false, leaving `out` unspecified, otherwise. Floating-point text may read as inf or nan.
template <typename T>
bool ParseNumber(std::string_view text, T& out) {
    if (text.empty()) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace rt
