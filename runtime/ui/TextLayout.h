#pragma once
#include <string_view>
#include <vector>

#include "runtime/ui/LayoutGroup.h"
#include "runtime/ui/UIRect.h"

namespace rt {

class Font;

struct TextSettings {
    float fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;      // break lines to the rectangle's width
    bool truncate = true;  // drop the lines that do not fit the rectangle's height
    float lineSpacing = 1;
    UIRect rect;
};

// One glyph placed in the element's local space: the pen position on its baseline.
struct PlacedGlyph {
    Font* font;
    int glyph;
    char32_t codePoint;
    float x, baseline, advance;
    int line;
};

struct TextLine {
    int firstGlyph = 0, glyphCount = 0;
    float x = 0, width = 0, baseline = 0;  // width without trailing spaces
};

// Where each glyph of a text goes: line breaks at spaces, between CJK characters and at
// hard breaks (a word wider than the line breaks between characters); lines aligned in the
// rectangle. Code points the first font lacks come from the fallback font.
struct TextLayout {
    std::vector<PlacedGlyph> glyphs;  // every character but line breaks, spaces included
    std::vector<TextLine> lines;      // lines kept (after truncation)
    int totalLines = 0;               // lines before truncation
    float width = 0;                  // the widest kept line
    float height = 0;                 // from the first line's ascent to the last line's descent

    static TextLayout Build(std::u32string_view text, Font* font, Font* fallback, const TextSettings& s);
};

}  // namespace rt
