#pragma once
#include <cstdint>
#include <span>
#include <string>

namespace rt {

// Where the tables of one face of a TrueType/OpenType file lie, each checked to lie inside
// the file. The rasterizer trusts every offset it reads, so a font is only handed to it once
// these checks pass; outlines are checked glyph by glyph before they are drawn.
struct FontFace {
    struct Range {
        uint32_t offset = 0, length = 0;
        bool found = false;
        bool present() const { return found; }
    };

    uint32_t faceOffset = 0;
    uint32_t numGlyphs = 0;
    uint16_t unitsPerEm = 0;
    uint16_t numLongHorMetrics = 0;
    int indexToLocFormat = 0;
    bool cff = false;
    Range cmap, head, hhea, hmtx, maxp, loca, glyf, cffTable;
};

// Checks the font collection header (when there is one), the face's table directory, the
// tables every glyph lookup reads, and for outlines in CFF form the structures that loading
// walks. False with a reason when anything would lead a reader outside the file.
bool CheckFontFace(std::span<const uint8_t> file, int faceIndex, FontFace& face, std::string& why);

// Checks the character map subtable at absolute offset `subtable` (the one the loader
// picked): every lookup it allows stays inside the cmap table.
bool CheckCmapSubtable(std::span<const uint8_t> file, const FontFace& face, uint32_t subtable, std::string& why);

// Checks one glyph's TrueType outline, and the glyphs a composite is built from: every point,
// flag and component lies inside the glyph's own bytes and components do not nest deeper
// than real fonts do (which also stops a glyph that contains itself).
bool CheckGlyphOutline(std::span<const uint8_t> file, const FontFace& face, uint32_t glyph, int depth = 0);

}  // namespace rt
