/*
 * Checks UTF-8 decoding and encoding against fixed byte strings, above all how many replacement
 * marks broken input yields.
 */
#include <gtest/gtest.h>

#include "runtime/ui/Utf8.h"

namespace {

constexpr char32_t R = rt::kReplacementCharacter;

TEST(Utf8, DecodesValidTextAndReplacesEachBadSequenceOnce) {
    struct Case {
        const char* what;
        std::string bytes;
        std::u32string want;
    };
    // A cut-off but valid beginning gives one mark: E3 81 is a proper start, so it counts once. E0
    // 80 is not, since E0 must be followed by A0 to BF, so each of its bytes gets its own mark.
    // Literals are split where a letter such as b would be read as part of the hex escape.
    const Case cases[] = {
        {"ascii", "Sushi 1", U"Sushi 1"},
        {"two, three and four bytes", "\xC3\xA9\xE3\x81\x93\xF0\x9F\x8D\xA3", U"\u00E9\u3053\U0001F363"},
        {"highest scalar value", "\xF4\x8F\xBF\xBF", U"\U0010FFFF"},
        {"empty", "", U""},
        {"stray continuation byte", "a\x80" "b", {U'a', R, U'b'}},
        {"overlong two-byte form of '/'", "\xC0\xAF", {R, R}},
        {"overlong three-byte form", "\xE0\x80\xAF", {R, R, R}},
        {"UTF-16 surrogate", "\xED\xA0\x80", {R, R, R}},
        {"past U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}},
        {"byte that never starts a sequence", "\xFF" "a\xF5", {R, U'a', R}},
        {"sequence cut short at the end", "ok\xE3\x81", {U'o', U'k', R}},
        {"sequence cut short by a letter", "\xE3\x81" "A", {R, U'A'}},
        {"four-byte lead then a valid sequence", "\xF0\xE3\x81\x93", {R, U'\u3053'}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(rt::DecodeUtf8(c.bytes), c.want);
    }
}

TEST(Utf8, EncodesBackAndReplacesNonScalarValues) {
    const std::u32string text = U"Aé寿司\U0001F363";
    EXPECT_EQ(rt::DecodeUtf8(rt::EncodeUtf8(text)), text);
    // Each of the two values becomes EF BF BD, the encoding of U+FFFD.
    EXPECT_EQ(rt::EncodeUtf8(std::u32string{char32_t(0xD800), char32_t(0x110000)}), "\xEF\xBF\xBD\xEF\xBF\xBD");
}

}  // namespace
