/*
 * Tests whether the offsets, lengths and counts in a TrueType or OpenType font stay inside its
 * bytes, for a loader that will follow them. CheckFontFace comes first: it walks the table
 * directory and fills a FontFace. CheckCmapSubtable and CheckGlyphOutline need that FontFace
 * together with the same file bytes, because they add to its table offsets without testing those
 * ranges again. Reads go through Reader, which turns an out-of-range read into a zero and a
 * lasting failure flag. Refusals come with a reason in `why`, except for outlines, which give a
 * plain false.
 */
#include "runtime/ui/FontCheck.h"

#include <fmt/format.h>

namespace rt {
namespace {

// Packs the letters in the order U32 reads them, so Tag("true") is 0x74727565 and tags compare as
// integers. The array size demands exactly four characters, hence the trailing space in "CFF ".
constexpr uint32_t Tag(const char (&t)[5]) {
    return (uint32_t(uint8_t(t[0])) << 24) | (uint32_t(uint8_t(t[1])) << 16) | (uint32_t(uint8_t(t[2])) << 8) |
           uint32_t(uint8_t(t[3]));
}

// Big-endian reads that fail (and remember failing) instead of reading past the span.
struct Reader {
    std::span<const uint8_t> d;
    bool ok = true;

    // Compares with the bytes left after `at`; adding `at` and `n` could wrap for huge values.
    bool Has(uint64_t at, uint64_t n) const { return at <= d.size() && n <= d.size() - at; }
    // `ok` is never set back to true, so a caller may make several reads and test it once, but
    // must do so before trusting a zero. The result holds 32 bits, so `n` is at most 4.
    uint32_t U(uint64_t at, int n) {
        if (!Has(at, static_cast<uint64_t>(n))) {
            ok = false;
            return 0;
        }
        uint32_t v = 0;
        for (int i = 0; i < n; ++i) v = (v << 8) | d[at + static_cast<uint64_t>(i)];
        return v;
    }
    uint8_t U8(uint64_t at) { return static_cast<uint8_t>(U(at, 1)); }
    uint16_t U16(uint64_t at) { return static_cast<uint16_t>(U(at, 2)); }
    int16_t S16(uint64_t at) { return static_cast<int16_t>(U16(at)); }
    uint32_t U32(uint64_t at) { return U(at, 4); }
};

bool Fail(std::string& why, std::string text) {
    why = std::move(text);
    return false;
}

// --- CFF: the structures loading walks, within the CFF table's own bytes ---

// The end of the INDEX starting at `at`, or -1 when it is malformed or leaves the table.
int64_t IndexEnd(Reader& r, int64_t at, uint32_t* countOut = nullptr) {
    // A negative start fails at once, so the -1 of one call can be passed straight on as the start
    // of the next.
    if (at < 0) return -1;
    uint32_t count = r.U16(static_cast<uint64_t>(at));
    if (!r.ok) return -1;
    if (countOut) *countOut = count;
    // An empty INDEX is only its two-byte count, with no offset size or offsets after it.
    if (count == 0) return at + 2;
    uint32_t offSize = r.U8(static_cast<uint64_t>(at) + 2);
    if (!r.ok || offSize < 1 || offSize > 4) return -1;
    uint64_t offsets = static_cast<uint64_t>(at) + 3;
    // There is one more offset than elements, and the last one marks the end of the data. Offsets
    // count from 1. With two elements, one-byte offsets, `at` 0 and a last offset of 6, the end is
    // 3 + 3 + 6 - 1 = 11.
    uint32_t last = r.U(offsets + uint64_t(offSize) * count, static_cast<int>(offSize));
    if (!r.ok || last < 1) return -1;
    uint64_t end = offsets + uint64_t(offSize) * (uint64_t(count) + 1) + last - 1;
    if (end > r.d.size()) return -1;
    return static_cast<int64_t>(end);
}

// Element `i` of the INDEX at `at`: its [begin, end) in the table, or false.
bool IndexElement(Reader& r, int64_t at, uint32_t i, uint64_t& begin, uint64_t& end) {
    uint32_t count = 0;
    int64_t indexEnd = IndexEnd(r, at, &count);
    if (indexEnd < 0 || i >= count) return false;
    uint32_t offSize = r.U8(static_cast<uint64_t>(at) + 2);
    uint64_t offsets = static_cast<uint64_t>(at) + 3;
    uint32_t a = r.U(offsets + uint64_t(offSize) * i, static_cast<int>(offSize));
    uint32_t b = r.U(offsets + uint64_t(offSize) * (i + 1), static_cast<int>(offSize));
    // The byte before the data, since offsets start at 1. In an INDEX at 0 with one-byte offsets
    // 1, 4, 6 this is 5, so element 1 is [9, 11).
    uint64_t data = offsets + uint64_t(offSize) * (uint64_t(count) + 1) - 1;
    if (!r.ok || a < 1 || b < a || data + b > static_cast<uint64_t>(indexEnd)) return false;
    begin = data + a;
    end = data + b;
    return true;
}

// The integer operands of DICT operator `op` (escaped operators as 0x100 | second byte).
int DictInts(Reader& r, uint64_t begin, uint64_t end, int op, int64_t* out, int want) {
    // Returns how many operands were written to `out`, at most `want`: 0 when the operator is
    // absent or the DICT ends too soon, -1 when an operand is not an integer. Operands precede
    // their operator, so the first pass only measures them and they are decoded once the operator
    // matches.
    uint64_t p = begin;
    while (p < end) {
        uint64_t start = p;
        while (p < end && r.U8(p) >= 28) {
            uint8_t b0 = r.U8(p);
            if (b0 == 30) {
                // A real number is packed two digits to a byte and ends at the first half-byte
                // equal to 0xF.
                ++p;
                while (p < end) {
                    uint8_t v = r.U8(p++);
                    if ((v & 0xF) == 0xF || (v >> 4) == 0xF) break;
                }
            } else if (b0 == 28) {
                p += 3;
            } else if (b0 == 29) {
                p += 5;
            } else if (b0 >= 247 && b0 <= 254) {
                p += 2;
            } else {
                p += 1;
            }
        }
        uint64_t operandsEnd = std::min(p, end);
        if (p >= end) return 0;
        int key = r.U8(p++);
        if (key == 12) {
            if (p >= end) return 0;
            // The bytes 12, 36 become 0x124, which cannot collide with a one-byte operator.
            key = 0x100 | r.U8(p++);
        }
        if (key != op) continue;
        int n = 0;
        for (uint64_t q = start; q < operandsEnd && n < want;) {
            uint8_t b0 = r.U8(q);
            int64_t v = 0;
            // Small integers take one byte, with 139 standing for 0. Two-byte forms continue from
            // there: 248, 10 is 256 + 10 + 108 = 374, and 251, 0 is -108.
            if (b0 >= 32 && b0 <= 246) {
                v = int64_t(b0) - 139;
                q += 1;
            } else if (b0 >= 247 && b0 <= 250) {
                v = (int64_t(b0) - 247) * 256 + r.U8(q + 1) + 108;
                q += 2;
            } else if (b0 >= 251 && b0 <= 254) {
                v = -(int64_t(b0) - 251) * 256 - r.U8(q + 1) - 108;
                q += 2;
            } else if (b0 == 28) {
                v = static_cast<int16_t>(r.U16(q + 1));
                q += 3;
            } else if (b0 == 29) {
                v = static_cast<int32_t>(r.U32(q + 1));
                q += 5;
            } else {
                return -1;  // a real number where an offset belongs
            }
            out[n++] = v;
        }
        return n;
    }
    return 0;
}

// The reader spans the CFF table alone, so the offsets found in its DICTs are used as they are,
// without adding the table's place in the file.
bool CheckCff(std::span<const uint8_t> table, std::string& why) {
    Reader r{table};
    int64_t p = r.U8(2);  // header size
    // Four INDEXes follow one another: names, top DICTs, strings, global subroutines. Each call
    // returns where the next one starts, so `strings` and `gsubrs` are the starts of those two,
    // and a failure anywhere carries through to the test below.
    int64_t names = IndexEnd(r, p);
    int64_t topStart = names;
    int64_t strings = IndexEnd(r, topStart);
    int64_t gsubrs = IndexEnd(r, strings);
    if (gsubrs < 0 || IndexEnd(r, gsubrs) < 0 || !r.ok) return Fail(why, "CFF header or INDEX outside the table");
    uint64_t tb = 0, te = 0;
    if (!IndexElement(r, topStart, 0, tb, te)) return Fail(why, "CFF has no top DICT");
    int64_t v[2] = {0, 0};
    if (DictInts(r, tb, te, 17, v, 1) != 1 || v[0] <= 0 || IndexEnd(r, v[0]) < 0)
        return Fail(why, "CFF charstrings outside the table");
    int64_t priv[2] = {0, 0};
    // Operator 18 gives the size first and the offset second. A zero in either is taken as no
    // private DICT.
    if (DictInts(r, tb, te, 18, priv, 2) == 2 && priv[0] != 0 && priv[1] != 0) {
        if (priv[0] < 0 || priv[1] < 0 || uint64_t(priv[0]) + uint64_t(priv[1]) > table.size())
            return Fail(why, "CFF private DICT outside the table");
        int64_t subrs = 0;
        int n = DictInts(r, uint64_t(priv[1]), uint64_t(priv[1] + priv[0]), 19, &subrs, 1);
        // The subroutine offset counts from the start of the private DICT, not of the table. The
        // operator may be absent; a sum below zero is refused by IndexEnd.
        if (n < 0 || (n == 1 && subrs != 0 && IndexEnd(r, priv[1] + subrs) < 0))
            return Fail(why, "CFF subroutines outside the table");
    }
    int64_t fdArray = 0, fdSelect = 0;
    if (DictInts(r, tb, te, 0x124, &fdArray, 1) == 1 && fdArray != 0) {
        if (DictInts(r, tb, te, 0x125, &fdSelect, 1) != 1 || fdSelect <= 0 || uint64_t(fdSelect) >= table.size() ||
            IndexEnd(r, fdArray) < 0)
            return Fail(why, "CFF font DICTs outside the table");
    }
    if (!r.ok) return Fail(why, "CFF structures outside the table");
    return true;
}

}  // namespace

// `face` is filled step by step, so after a false result it may hold only some tables and must not
// be used.
bool CheckFontFace(std::span<const uint8_t> file, int faceIndex, FontFace& face, std::string& why) {
    Reader r{file};
    face = {};
    uint32_t tag = r.U32(0);
    if (!r.ok) return Fail(why, "file too short for a font");
    if (tag == Tag("ttcf")) {
        uint32_t version = r.U32(4), count = r.U32(8);
        if (!r.ok || (version != 0x00010000 && version != 0x00020000))
            return Fail(why, "bad font collection header");
        if (faceIndex < 0 || uint32_t(faceIndex) >= count)
            return Fail(why, fmt::format("face {} not in a collection of {}", faceIndex, count));
        // The collection's face offsets start at byte 12, four bytes each, so face 2 is read from
        // byte 20.
        face.faceOffset = r.U32(12 + 4 * uint64_t(faceIndex));
        if (!r.ok) return Fail(why, "font collection directory outside the file");
        tag = r.U32(face.faceOffset);
        if (!r.ok) return Fail(why, "face outside the file");
    } else if (faceIndex != 0) {
        return Fail(why, fmt::format("face {} asked of a single-face font", faceIndex));
    }
    if (tag != 0x00010000 && tag != Tag("true") && tag != Tag("OTTO") && tag != 0x31000000 && tag != Tag("typ1"))
        return Fail(why, "not a TrueType or OpenType font");

    // Each face begins with a 12-byte header, followed by one 16-byte record per table. Table
    // offsets count from the start of the file, even for a face within a collection.
    uint32_t numTables = r.U16(uint64_t(face.faceOffset) + 4);
    uint64_t dir = uint64_t(face.faceOffset) + 12;
    if (!r.ok || !r.Has(dir, 16 * uint64_t(numTables))) return Fail(why, "table directory outside the file");
    for (uint32_t i = 0; i < numTables; ++i) {
        uint64_t rec = dir + 16 * uint64_t(i);
        uint32_t t = r.U32(rec), off = r.U32(rec + 8), len = r.U32(rec + 12);
        FontFace::Range* slot = nullptr;
        if (t == Tag("cmap")) slot = &face.cmap;
        else if (t == Tag("head")) slot = &face.head;
        else if (t == Tag("hhea")) slot = &face.hhea;
        else if (t == Tag("hmtx")) slot = &face.hmtx;
        else if (t == Tag("maxp")) slot = &face.maxp;
        else if (t == Tag("loca")) slot = &face.loca;
        else if (t == Tag("glyf")) slot = &face.glyf;
        else if (t == Tag("CFF ")) slot = &face.cffTable;
        // An offset inside the header would read as "no such table" to the loader.
        if (off < 12 || !r.Has(off, len))
            return Fail(why, fmt::format("table {} of {} bytes at {} outside the file", i, len, off));
        // If a tag appears twice, the first record is kept; the range of the second is still
        // tested above.
        if (slot && !slot->present()) *slot = {off, len, true};
    }
    if (!face.cmap.present() || !face.head.present() || !face.hhea.present() || !face.hmtx.present() ||
        !face.maxp.present())
        return Fail(why, "a required table (cmap, head, hhea, hmtx, maxp) is missing");
    // These lengths cover the fixed fields read below, the furthest ending at byte 52 of head, 36
    // of hhea and 6 of maxp.
    if (face.head.length < 54 || face.hhea.length < 36 || face.maxp.length < 6)
        return Fail(why, "head, hhea or maxp table too short");

    face.unitsPerEm = r.U16(uint64_t(face.head.offset) + 18);
    face.indexToLocFormat = r.S16(uint64_t(face.head.offset) + 50);
    face.numGlyphs = r.U16(uint64_t(face.maxp.offset) + 4);
    face.numLongHorMetrics = r.U16(uint64_t(face.hhea.offset) + 34);
    if (face.unitsPerEm < 16 || face.unitsPerEm > 16384) return Fail(why, "units per em out of range");
    if (face.numGlyphs == 0) return Fail(why, "font has no glyphs");
    if (face.numLongHorMetrics == 0) return Fail(why, "font has no horizontal metrics");
    // Long metrics take four bytes and the remaining glyphs two: 100 glyphs with 90 long metrics
    // need 360 + 20 = 380 bytes.
    uint64_t hmtxNeed = 4 * uint64_t(face.numLongHorMetrics);
    if (face.numGlyphs > face.numLongHorMetrics) hmtxNeed += 2 * uint64_t(face.numGlyphs - face.numLongHorMetrics);
    if (face.hmtx.length < hmtxNeed) return Fail(why, "horizontal metrics shorter than the glyph count");

    uint32_t cmapTables = r.U16(uint64_t(face.cmap.offset) + 2);
    if (4 + 8 * uint64_t(cmapTables) > face.cmap.length) return Fail(why, "cmap directory outside its table");

    // When a font has both kinds of outline, glyf is chosen and the CFF table is not examined.
    if (face.glyf.present()) {
        if (!face.loca.present()) return Fail(why, "glyph outlines without a location table");
        if (face.indexToLocFormat != 0 && face.indexToLocFormat != 1) return Fail(why, "bad location table format");
        uint64_t entry = face.indexToLocFormat == 0 ? 2 : 4;
        // One entry more than there are glyphs, because a glyph's end is the start of the next;
        // CheckGlyphOutline reads that extra entry for the last glyph.
        if (face.loca.length < entry * (uint64_t(face.numGlyphs) + 1))
            return Fail(why, "location table shorter than the glyph count");
    } else if (face.cffTable.present()) {
        face.cff = true;
        if (!CheckCff(file.subspan(face.cffTable.offset, face.cffTable.length), why)) return false;
    } else {
        return Fail(why, "font has neither TrueType nor CFF outlines");
    }
    if (!r.ok) return Fail(why, "font tables outside the file");
    return true;
}

// `subtable` counts from the start of the file, not of the cmap table.
bool CheckCmapSubtable(std::span<const uint8_t> file, const FontFace& face, uint32_t subtable, std::string& why) {
    Reader r{file};
    uint64_t cmapEnd = uint64_t(face.cmap.offset) + face.cmap.length;
    if (subtable < face.cmap.offset || uint64_t(subtable) + 4 > cmapEnd) return Fail(why, "cmap subtable outside its table");
    uint64_t room = cmapEnd - subtable;
    uint16_t format = r.U16(subtable);
    switch (format) {
    case 0:
        // 262 bytes are a 6-byte header and one glyph byte for each of 256 codes.
        if (room < 262 || r.U16(subtable + 2) > room) return Fail(why, "cmap format 0 too short");
        return true;
    case 4: {
        uint32_t length = r.U16(subtable + 2);
        uint32_t segCount = r.U16(subtable + 6) / 2u;
        // 16 bytes of fixed fields plus four arrays of two bytes per segment: end codes, start
        // codes, deltas and range offsets.
        if (length > room || segCount == 0 || 16 + 8 * uint64_t(segCount) > length)
            return Fail(why, "cmap format 4 segments outside the subtable");
        // The lookup's binary search steers by these three fields, not by the segment
        // count: they must be the values the count implies.
        uint32_t pow2 = 1, log2 = 0;
        // Finds the largest power of two within the segment count. Five segments give 4 and 2, so
        // the three fields must be 8, 2 and 2.
        while (pow2 * 2 <= segCount) {
            pow2 *= 2;
            ++log2;
        }
        if (r.U16(subtable + 8) != 2 * pow2 || r.U16(subtable + 10) != log2 ||
            r.U16(subtable + 12) != 2 * segCount - 2 * pow2)
            return Fail(why, "cmap format 4 search fields do not match its segments");
        // Segments that map through the glyph id array: every code point of the range
        // must land inside the table.
        uint64_t starts = subtable + 16 + 2 * uint64_t(segCount);
        uint64_t rangeOffsets = subtable + 16 + 6 * uint64_t(segCount);
        for (uint32_t i = 0; i < segCount; ++i) {
            uint32_t end = r.U16(subtable + 14 + 2 * uint64_t(i)), start = r.U16(starts + 2 * uint64_t(i));
            uint32_t ro = r.U16(rangeOffsets + 2 * uint64_t(i));
            if (ro == 0 || end < start) continue;
            // A range offset counts from its own position in the array. For segment 0, codes 65 to
            // 67 and offset 4, the last glyph id sits 8 bytes past the start of the range offsets
            // and takes two bytes.
            uint64_t last = rangeOffsets + 2 * uint64_t(i) + ro + 2 * uint64_t(end - start);
            if (last + 2 > cmapEnd) return Fail(why, "cmap format 4 glyph ids outside the table");
        }
        return r.ok ? true : Fail(why, "cmap format 4 outside the file");
    }
    case 6: {
        uint32_t count = r.U16(subtable + 8);
        if (10 + 2 * uint64_t(count) > room) return Fail(why, "cmap format 6 too short");
        return true;
    }
    case 12:
    case 13: {
        if (room < 16) return Fail(why, "cmap format 12 too short");
        uint32_t groups = r.U32(subtable + 12);
        // Widened to 64 bits first, since 12 times a large group count would wrap in 32 and pass
        // the test.
        if (16 + 12 * uint64_t(groups) > room) return Fail(why, "cmap groups outside the subtable");
        return true;
    }
    default:
        // Other formats map nothing (the loader reads no further than the format).
        return true;
    }
}

// For CFF only the glyph number is tested here. For glyf outlines the glyph's bytes are walked,
// and `depth` counts how far composite glyphs have nested.
bool CheckGlyphOutline(std::span<const uint8_t> file, const FontFace& face, uint32_t glyph, int depth) {
    if (face.cff) return glyph < face.numGlyphs;
    // The depth limit ends the recursion when a composite glyph refers to itself, directly or
    // through others.
    if (glyph >= face.numGlyphs || depth > 8) return false;
    Reader r{file};
    uint64_t g1, g2;
    if (face.indexToLocFormat == 0) {
        // The short format stores half of each offset, so a stored 50 means byte 100 of glyf.
        g1 = 2 * uint64_t(r.U16(face.loca.offset + 2 * uint64_t(glyph)));
        g2 = 2 * uint64_t(r.U16(face.loca.offset + 2 * uint64_t(glyph) + 2));
    } else {
        g1 = r.U32(face.loca.offset + 4 * uint64_t(glyph));
        g2 = r.U32(face.loca.offset + 4 * uint64_t(glyph) + 4);
    }
    if (!r.ok) return false;
    if (g1 == g2) return true;  // no outline (a space)
    // The smallest outline is its 10-byte header: the contour count and four bounding box values.
    if (g1 > g2 || g2 > face.glyf.length || g2 - g1 < 10) return false;
    // Reads are confined to this glyph's own bytes.
    Reader g{file.subspan(face.glyf.offset + g1, g2 - g1)};
    int contours = g.S16(0);
    if (contours > 0) {
        uint64_t p = 10;
        uint32_t prev = 0;
        for (int c = 0; c < contours; ++c, p += 2) {
            uint32_t e = g.U16(p);
            // Each entry is the index of a contour's last point, so the entries must rise. Ends 3
            // and 7 describe two contours with 8 points in all.
            if (c > 0 && e <= prev) return false;
            prev = e;
        }
        uint32_t points = prev + 1;
        p += 2 + g.U16(p);  // instructions
        uint64_t xBytes = 0, yBytes = 0;
        uint8_t flags = 0;
        uint32_t repeat = 0;
        for (uint32_t i = 0; i < points; ++i) {
            if (repeat == 0) {
                flags = g.U8(p++);
                // Bit 8 means the next byte says how many further points reuse these flags; a
                // count of 3 covers four points in total.
                if (flags & 8) repeat = g.U8(p++);
            } else {
                --repeat;
            }
            // A short x takes one byte. Otherwise bit 16 means it is unchanged and takes none, and
            // without that bit it takes two. The y bytes follow the same scheme with bits 4 and
            // 32.
            xBytes += (flags & 2) ? 1 : ((flags & 16) ? 0 : 2);
            yBytes += (flags & 4) ? 1 : ((flags & 32) ? 0 : 2);
            if (!g.ok) return false;
        }
        // The coordinates come after all the flags, so their total size can be tested only now.
        return g.ok && g.Has(p, xBytes + yBytes);
    }
    if (contours == 0) return true;
    // A negative contour count marks a composite glyph, whose component records start right after
    // the header.
    uint64_t p = 10;
    for (bool more = true; more;) {
        uint16_t flags = g.U16(p), part = g.U16(p + 2);
        p += 4;
        if (flags & 2) p += (flags & 1) ? 4 : 2;
        if (flags & 8) p += 2;
        else if (flags & 0x40) p += 4;
        else if (flags & 0x80) p += 8;
        // The whole record must fit in the glyph. Each round advances by at least four bytes, so
        // the loop ends even if every record announces another.
        if (!g.ok || !g.Has(0, p)) return false;
        if (!CheckGlyphOutline(file, face, part, depth + 1)) return false;
        more = flags & 0x20;
    }
    return true;
}

}  // namespace rt
