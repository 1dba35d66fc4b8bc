/*
 * Turns code points into placed glyphs in three stages. Each character is first resolved to a
 * font, a glyph and an advance; each paragraph is then cut into lines, kept as index ranges over
 * one shared item array; the lines that fit are last aligned and written out. Kerning is added to
 * the advances before any line is cut, so wrapping and placement measure the same widths.
 */
#include "runtime/ui/TextLayout.h"

#include <algorithm>

#include "runtime/ui/Font.h"

namespace rt {
namespace {

struct Item {
    char32_t cp;
    Font* font;
    int glyph;
    float advance;
};

bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == U'\u3000' || c == U'\u00A0'; }

// Scripts written without spaces, where a line may break between any two characters.
bool IsCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

// Punctuation that must not start a line, and openers that must not end one.
bool NoBreakBefore(char32_t c) {
    static constexpr std::u32string_view set = U"、。，．・：；！？）」』】〕〉》ーぁぃぅぇぉっゃゅょァィゥェォッャュョ…!?,.:;)]}%";
    return set.find(c) != std::u32string_view::npos;
}
bool NoBreakAfter(char32_t c) {
    static constexpr std::u32string_view set = U"（「『【〔〈《([{";
    return set.find(c) != std::u32string_view::npos;
}

// Between 日 and 本 a break is allowed, between 日 and 。 it is not, so a closing mark stays with the
// character before it. This is only a preference: a line with no allowed break is still cut where
// it overflows.
bool CanBreakBetween(char32_t a, char32_t b) {
    if (IsSpace(a) || IsSpace(b)) return false;  // spaces are breaks of their own
    return (IsCjk(a) || IsCjk(b)) && !NoBreakBefore(b) && !NoBreakAfter(a);
}

// Glyph index 0 means the font lacks the character, so the fallback is tried next and may be null.
// A tab is never looked up: it takes the space glyph at four times its advance.
Item Resolve(char32_t cp, Font* font, Font* fallback, float size) {
    if (cp == U'\t') {
        int space = font->GlyphIndex(U' ');
        return {cp, font, space, 4 * font->Advance(space, size)};
    }
    if (int g = font->GlyphIndex(cp)) return {cp, font, g, font->Advance(g, size)};
    if (fallback)
        if (int g = fallback->GlyphIndex(cp)) return {cp, fallback, g, fallback->Advance(g, size)};
    return {cp, font, 0, font->Advance(0, size)};  // the font's missing-glyph box
}

}  // namespace

TextLayout TextLayout::Build(std::u32string_view text, Font* font, Font* fallback, const TextSettings& s) {
    TextLayout out;
    if (!font) return out;
    const float size = std::max(0.0f, s.fontSize);
    std::vector<Item> items;
    items.reserve(text.size());
    std::vector<std::pair<size_t, size_t>> lines;  // [begin, end) of items

    // Greedy wrapping of items [a, b); `width` is the sum of the advances in [lineStart, i). With
    // a width of 50 and advances of 10, "aaa bbb" overflows at the second b (60), goes back to the
    // space and gives [0, 3) and [4, 7).
    auto breakParagraph = [&](size_t a, size_t b) {
        const float maxWidth = s.rect.width;
        size_t lineStart = a, breakEnd = a, breakNext = a;
        bool haveBreak = false;
        float width = 0;
        auto emit = [&](size_t end, size_t next) {
            lines.emplace_back(lineStart, end);
            lineStart = next;
            while (lineStart < b && IsSpace(items[lineStart].cp)) ++lineStart;
            haveBreak = false;
        };
        size_t i = a;
        while (i < b) {
            const Item& it = items[i];
            // Requiring i > lineStart puts at least one item on each wrapped line; without it a
            // glyph wider than the rectangle would be cut off forever.
            bool overflow = s.wrap && i > lineStart && width + it.advance > maxWidth;
            if (IsSpace(it.cp)) {
                if (overflow) {
                    // The overflowing space is itself the break and is consumed. Scanning resumes
                    // at lineStart because emit may have skipped further spaces.
                    emit(i, i + 1);
                    i = lineStart;
                    width = 0;
                    continue;
                }
                haveBreak = true;
                breakEnd = i;
                breakNext = i + 1;
                width += it.advance;
                ++i;
                continue;
            }
            if (i > lineStart && CanBreakBetween(items[i - 1].cp, it.cp)) {
                haveBreak = true;
                breakEnd = breakNext = i;
            }
            if (overflow) {
                // A break recorded at the line's very start, from a leading space, would emit an
                // empty line, so the word is cut instead.
                if (haveBreak && breakEnd > lineStart) {
                    emit(breakEnd, breakNext);
                } else {
                    emit(i, i);  // a word wider than the line: break inside it
                }
                width = 0;
                // Items between the break and i have moved to the new line, so their advances are
                // summed again before item i is retried.
                for (size_t k = lineStart; k < i; ++k) width += items[k].advance;
                if (lineStart > i) i = lineStart;
                continue;
            }
            width += it.advance;
            ++i;
        }
        // Runs for an empty paragraph too, so "a\n\nb" gives three lines and the blank one takes
        // up height.
        lines.emplace_back(lineStart, b);
    };

    size_t paragraph = 0;
    for (size_t k = 0; k < text.size(); ++k) {
        char32_t cp = text[k];
        // Dropped so that a CR LF pair counts as one line break.
        if (cp == U'\r') continue;
        if (cp == U'\n') {
            breakParagraph(paragraph, items.size());
            paragraph = items.size();
            continue;
        }
        Item it = Resolve(cp, font, fallback, size);
        // Kerning moves the pen between two glyphs of one face, so it belongs to the first's advance.
        if (items.size() > paragraph) {
            Item& prev = items.back();
            if (prev.font == it.font && !IsSpace(prev.cp) && !IsSpace(cp)) prev.advance += it.font->Kerning(prev.glyph, it.glyph, size);
        }
        items.push_back(it);
    }
    breakParagraph(paragraph, items.size());

    const float ascent = font->Ascent(size), descent = font->Descent(size);
    const float step = font->LineHeight(size) * s.lineSpacing;
    out.totalLines = static_cast<int>(lines.size());
    size_t kept = lines.size();
    if (s.truncate) {
        kept = 0;
        // The first line needs ascent - descent, each further one a step. With ascent 10, descent
        // -3, step 15 and height 30, two lines need 28 and a third 43, so two are kept. The small
        // tolerance absorbs rounding when the rectangle was sized to the text.
        while (kept < lines.size() && ascent - descent + static_cast<float>(kept) * step <= s.rect.height + 1e-3f)
            ++kept;
    }
    out.height = kept ? ascent - descent + static_cast<float>(kept - 1) * step : 0;

    // The anchor's number is row * 3 + column: 5 gives v = 1 and h = 2, middle right.
    int v = static_cast<int>(s.alignment) / 3, h = static_cast<int>(s.alignment) % 3;
    float top = v == 0 ? s.rect.yMax() : v == 1 ? s.rect.center().y + out.height * 0.5f : s.rect.yMin() + out.height;
    for (size_t l = 0; l < kept; ++l) {
        auto [a, b] = lines[l];
        size_t visibleEnd = b;
        while (visibleEnd > a && IsSpace(items[visibleEnd - 1].cp)) --visibleEnd;
        float width = 0;
        for (size_t k = a; k < visibleEnd; ++k) width += items[k].advance;
        TextLine line;
        line.width = width;
        line.x = h == 0 ? s.rect.xMin() : h == 1 ? s.rect.center().x - width * 0.5f : s.rect.xMax() - width;
        line.baseline = top - ascent - static_cast<float>(l) * step;
        line.firstGlyph = static_cast<int>(out.glyphs.size());
        float pen = line.x;
        // Runs to b, not visibleEnd: trailing spaces get glyphs but don't shift the alignment. The
        // space a wrap consumed lies in no range and gets none.
        for (size_t k = a; k < b; ++k) {
            const Item& it = items[k];
            out.glyphs.push_back({it.font, it.glyph, it.cp, pen, line.baseline, it.advance, static_cast<int>(l)});
            pen += it.advance;
        }
        line.glyphCount = static_cast<int>(out.glyphs.size()) - line.firstGlyph;
        out.width = std::max(out.width, width);
        out.lines.push_back(line);
    }
    return out;
}

}  // namespace rt
