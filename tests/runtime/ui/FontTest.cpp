#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>

#include "runtime/core/Log.h"
#include "runtime/ui/Font.h"
#include "runtime/ui/TextLayout.h"

namespace {

const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* kCjk = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";

std::vector<uint8_t> ReadAll(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Put16(std::vector<uint8_t>& d, size_t at, uint16_t v) {
    d[at] = static_cast<uint8_t>(v >> 8);
    d[at + 1] = static_cast<uint8_t>(v);
}
void Put32(std::vector<uint8_t>& d, size_t at, uint32_t v) {
    Put16(d, at, static_cast<uint16_t>(v >> 16));
    Put16(d, at + 2, static_cast<uint16_t>(v));
}
uint16_t Get16(const std::vector<uint8_t>& d, size_t at) { return static_cast<uint16_t>((d[at] << 8) | d[at + 1]); }
uint32_t Get32(const std::vector<uint8_t>& d, size_t at) {
    return (uint32_t(d[at]) << 24) | (uint32_t(d[at + 1]) << 16) | (uint32_t(d[at + 2]) << 8) | d[at + 3];
}

// Where a face's table directory starts: the file's start, or its entry in a collection.
size_t FaceOffset(const std::vector<uint8_t>& d, int faceIndex) {
    if (Get32(d, 0) != 0x74746366u) return 0;  // "ttcf"
    return Get32(d, 12 + 4 * size_t(faceIndex));
}
// The directory record of table `tag` of the face at `face`: tag, checksum, offset, length.
size_t TableRecord(const std::vector<uint8_t>& d, size_t face, const char* tag) {
    const uint32_t want = (uint32_t(uint8_t(tag[0])) << 24) | (uint32_t(uint8_t(tag[1])) << 16) |
                          (uint32_t(uint8_t(tag[2])) << 8) | uint8_t(tag[3]);
    for (size_t i = 0; i < Get16(d, face + 4); ++i)
        if (Get32(d, face + 12 + 16 * i) == want) return face + 12 + 16 * i;
    ADD_FAILURE() << "no table " << tag;
    return 0;
}
size_t TableAt(const std::vector<uint8_t>& d, const char* tag) { return Get32(d, TableRecord(d, 0, tag) + 8); }

// Writes `value` at `field` of every character map subtable of `format` (a 32-bit value for
// format 12, else 16-bit), and hides subtables of other formats so the loader picks a spoilt one.
void SpoilCmap(std::vector<uint8_t>& d, int format, size_t field, uint32_t value) {
    const size_t cmap = TableAt(d, "cmap");
    size_t records = Get16(d, cmap + 2);
    for (size_t r = 0; r < records; ++r) {
        size_t rec = cmap + 4 + 8 * r;
        size_t sub = cmap + Get32(d, rec + 4);
        int f = Get16(d, sub);
        if (f != format) Put16(d, rec, 1);  // a Macintosh table, which the loader ignores
        else if (format == 12) Put32(d, sub + field, value);
        else Put16(d, sub + field, static_cast<uint16_t>(value));
    }
}

// Where glyph `g`'s outline starts in the glyf table.
size_t GlyphAt(const std::vector<uint8_t>& d, int g) {
    const size_t loca = TableAt(d, "loca"), glyf = TableAt(d, "glyf");
    const bool shortLoca = Get16(d, TableAt(d, "head") + 50) == 0;
    return glyf + (shortLoca ? 2u * Get16(d, loca + 2 * size_t(g)) : Get32(d, loca + 4 * size_t(g)));
}

// What a text does with a font: measure and draw a few glyphs. Under the sanitizers this is
// where a bad read would show.
void Exercise(rt::Font& font) {
    for (char32_t c : std::u32string_view(U"A B\u3053\u00e9W")) {
        int g = font.GlyphIndex(c);
        (void)font.Advance(g, 20);
        (void)font.Rasterize(g, 32);
    }
    (void)font.LineHeight(20);
}

float Width(rt::Font& f, std::u32string_view s, float size) {
    float w = 0;
    for (char32_t c : s) w += f.Advance(f.GlyphIndex(c), size);
    return w;
}

TEST(Font, MeasuresAndRasterizesTheSystemFont) {
    auto font = rt::Font::Get("DejaVuSans");
    ASSERT_TRUE(font);
    EXPECT_EQ(font, rt::Font::Get("DejaVuSans")) << "loaded once";
    int a = font->GlyphIndex(U'A');
    ASSERT_NE(a, 0);
    EXPECT_GT(font->Advance(a, 20), 0);
    EXPECT_LT(Width(*font, U"ii", 20), Width(*font, U"WW", 20));
    EXPECT_NEAR(font->Advance(a, 40), 2 * font->Advance(a, 20), 1e-4);
    EXPECT_GT(font->Ascent(20), 0);
    EXPECT_LT(font->Descent(20), 0);
    EXPECT_GT(font->LineHeight(20), font->Ascent(20) - font->Descent(20) - 1e-4);
    EXPECT_EQ(font->GlyphIndex(U'\u3053'), 0) << "no kana in the Latin font";

    const rt::Font::Glyph& g = font->Rasterize(a, 32);
    ASSERT_TRUE(g.ok);
    ASSERT_NE(g.page, nullptr);
    // A capital of a 32-pixel em: roughly 23 pixels tall, standing on the baseline.
    EXPECT_NEAR(g.top - g.bottom, 23, 3);
    EXPECT_NEAR(g.bottom, 0, 1);
    EXPECT_EQ(g.atlasRect.width, g.right - g.left);
    // Coverage lands in the atlas's alpha inside the glyph's rectangle.
    int covered = 0;
    const auto& px = g.page->pixels();
    for (int y = 0; y < static_cast<int>(g.atlasRect.height); ++y)
        for (int x = 0; x < static_cast<int>(g.atlasRect.width); ++x) {
            size_t i = (size_t(g.atlasRect.y + y) * size_t(g.page->width()) + size_t(g.atlasRect.x + x)) * 4;
            covered += px[i + 3] > 128;
            EXPECT_EQ(px[i], 255);
        }
    EXPECT_GT(covered, 40);
    EXPECT_EQ(&font->Rasterize(a, 32), &g) << "cached";
    EXPECT_TRUE(font->Rasterize(font->GlyphIndex(U' '), 32).ok);
    EXPECT_EQ(font->Rasterize(font->GlyphIndex(U' '), 32).page, nullptr) << "a space has nothing to draw";
}

TEST(Font, CjkTextComesFromTheFallbackFaces) {
    auto latin = rt::Font::Get("DejaVuSans");
    for (const char* face : {"NotoSansCJK-JP", "NotoSansCJK-SC"}) {
        SCOPED_TRACE(face);
        auto cjk = rt::Font::Get(face);
        ASSERT_TRUE(cjk);
        for (std::u32string_view text : {std::u32string_view(U"こんにちは"), std::u32string_view(U"你好")}) {
            rt::TextSettings s;
            s.fontSize = 24;
            s.rect = {0, 0, 1000, 100};
            auto layout = rt::TextLayout::Build(text, latin.get(), cjk.get(), s);
            ASSERT_EQ(layout.glyphs.size(), text.size());
            for (const auto& pg : layout.glyphs) {
                EXPECT_EQ(pg.font, cjk.get());
                EXPECT_NE(pg.glyph, 0);
                EXPECT_NEAR(pg.advance, 24, 0.5) << "full-width";
                const auto& g = cjk->Rasterize(pg.glyph, 24);
                EXPECT_TRUE(g.ok && g.page);
            }
        }
        // Latin letters stay with the text's own font.
        rt::TextSettings s;
        s.truncate = false;
        auto mixed = rt::TextLayout::Build(U"A寿", latin.get(), cjk.get(), s);
        ASSERT_EQ(mixed.glyphs.size(), 2u);
        EXPECT_EQ(mixed.glyphs[0].font, latin.get());
        EXPECT_EQ(mixed.glyphs[1].font, cjk.get());
    }
}

// A file that is not a readable face is refused at once; one that breaks further in loads, and
// then never reads outside itself: the glyphs it breaks are left out with a warning.
TEST(Font, MalformedFilesAreRefusedOrDrawOnlyWhatTheyHold) {
    const auto good = ReadAll(kDejaVu);
    ASSERT_GT(good.size(), 100000u);
    const size_t numTables = Get16(good, 4);

    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> spoil;
        bool refused;  // at load; else it loads and is exercised
        int faceIndex = 0;
    };
    const Case cases[] = {
        {"empty", [](auto& d) { d.clear(); }, true},
        {"not a font", [](auto& d) { d.assign(4096, 0x41); }, true},
        {"cut inside the table directory", [](auto& d) { d.resize(40); }, true},
        {"second face of a single-face file", [](auto&) {}, true, 1},
        {"cut after the header", [](auto& d) { d.resize(5000); }, false},
        {"cut in half", [](auto& d) { d.resize(d.size() / 2); }, false},
        {"table past the end", [&](auto& d) { Put32(d, 12 + 16 * (numTables - 1) + 8, 0xFFFFFF00u); }, false},
        {"table length past the end", [&](auto& d) { Put32(d, 12 + 16 * 0 + 12, 0x7FFFFFFFu); }, false},
        {"more tables than the file holds", [](auto& d) { Put16(d, 4, 0xFFFF); }, false},
        {"glyph count beyond the location table", [&](auto& d) { Put16(d, TableAt(d, "maxp") + 4, 0xFFFF); }, false},
        {"no horizontal metrics", [&](auto& d) { Put16(d, TableAt(d, "hhea") + 34, 0); }, false},
        {"zero units per em", [&](auto& d) { Put16(d, TableAt(d, "head") + 18, 0); }, false},
        {"cmap directory past its table", [&](auto& d) { Put16(d, TableAt(d, "cmap") + 2, 0x7FFF); }, false},
        {"character map groups past the table", [&](auto& d) { SpoilCmap(d, 12, 12, 0x00FFFFFFu); }, false},
        {"character map search fields that steer lookups past the table", [&](auto& d) { SpoilCmap(d, 4, 12, 0xFFFE); },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        rt::LogCapture log;
        auto bytes = good;
        c.spoil(bytes);
        auto font = rt::Font::FromMemory(std::move(bytes), c.faceIndex, "spoilt.ttf");
        if (c.refused) {
            EXPECT_FALSE(font);
            EXPECT_TRUE(log.Contains(rt::LogLevel::Error, "spoilt.ttf refused"));
        } else if (font) {
            Exercise(*font);
        } else {
            EXPECT_TRUE(log.Contains(rt::LogLevel::Error, "spoilt.ttf refused"));
        }
    }
    rt::LogCapture log;
    EXPECT_FALSE(rt::Font::Load("/nonexistent/font.ttf"));
    EXPECT_FALSE(rt::Font::Get("NoSuchFont"));
    EXPECT_TRUE(log.Contains(rt::LogLevel::Error, "NoSuchFont"));
}

TEST(Font, TruncatedCollectionAndCffFaceAreRefusedOrSafe) {
    const auto good = ReadAll(kCjk);
    ASSERT_GT(good.size(), 1000000u);
    const size_t face = FaceOffset(good, 2);
    const size_t cff = TableRecord(good, face, "CFF ");
    rt::LogCapture log;
    EXPECT_FALSE(rt::Font::FromMemory(good, 99, "cjk.ttc")) << "face index past the collection";
    EXPECT_FALSE(rt::Font::FromMemory(good, -1, "cjk.ttc"));
    auto cut = good;
    cut.resize(Get32(good, cff + 8) + Get32(good, cff + 12) / 2);
    if (auto font = rt::Font::FromMemory(std::move(cut), 2, "cjk.ttc")) Exercise(*font);
    // The CFF table declared far shorter than what its top DICT points into.
    auto shortTable = good;
    Put32(shortTable, cff + 12, 4096);
    if (auto font = rt::Font::FromMemory(std::move(shortTable), 2, "cjk.ttc")) Exercise(*font);
}

// A glyph whose outline lies is skipped (logged) while the rest of the font keeps working.
TEST(Font, MalformedOutlinesAreNotDrawn) {
    auto bytes = ReadAll(kDejaVu);
    auto probe = rt::Font::FromMemory(bytes, 0, "probe");
    ASSERT_TRUE(probe);
    const int a = probe->GlyphIndex(U'A'), b = probe->GlyphIndex(U'B'), c = probe->GlyphIndex(U'C');
    const int d = probe->GlyphIndex(U'D'), e = probe->GlyphIndex(U'E');
    // 'A': more contours than its bytes hold. 'B': a composite made of itself.
    Put16(bytes, GlyphAt(bytes, a), 30000);
    size_t gb = GlyphAt(bytes, b);
    Put16(bytes, gb, 0xFFFF);
    Put16(bytes, gb + 10, 0x0002 | 0x0020);  // offsets as bytes, more components follow
    Put16(bytes, gb + 12, static_cast<uint16_t>(b));
    // 'D': one contour of one off-curve point (which once read past the points).
    size_t gd = GlyphAt(bytes, d);
    Put16(bytes, gd, 1);
    Put16(bytes, gd + 10, 0);      // the contour ends at point 0
    Put16(bytes, gd + 12, 0);      // no instructions
    bytes[gd + 14] = 0x00;         // off the curve, x and y as 16-bit deltas
    Put16(bytes, gd + 15, 100), Put16(bytes, gd + 17, 100);
    // 'E': a composite of 'C' moved and scaled past what 16 bits hold.
    size_t ge = GlyphAt(bytes, e);
    Put16(bytes, ge, 0xFFFF);
    Put16(bytes, ge + 10, 0x0001 | 0x0002 | 0x0008);  // word offsets, as x/y, one scale
    Put16(bytes, ge + 12, static_cast<uint16_t>(c));
    Put16(bytes, ge + 14, 30000), Put16(bytes, ge + 16, 30000);
    Put16(bytes, ge + 18, 0x7FFF);  // a scale of almost 2
    auto font = rt::Font::FromMemory(std::move(bytes), 0, "liar.ttf");
    ASSERT_TRUE(font);
    rt::LogCapture log;
    EXPECT_FALSE(font->Rasterize(a, 32).ok);
    EXPECT_FALSE(font->Rasterize(b, 32).ok);
    EXPECT_EQ(log.Count(rt::LogLevel::Warning), 2);
    (void)font->Rasterize(d, 32);
    EXPECT_FALSE(font->Rasterize(e, 32).ok && font->Rasterize(e, 32).page) << "a glyph box far past its em is refused";
    EXPECT_TRUE(font->Rasterize(c, 32).ok);
}

}  // namespace
