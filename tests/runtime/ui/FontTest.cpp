#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>

#include "runtime/core/Log.h"
#include "runtime/ui/Font.h"
#include "runtime/ui/FontCheck.h"
#include "runtime/ui/TextLayout.h"

namespace {

const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* kCjk = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";

std::vector<uint8_t> ReadAll(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A real font file and where its tables lie.
struct FontFile {
    std::vector<uint8_t> bytes;
    rt::FontFace face;
};
FontFile Open(const char* path, int faceIndex) {
    FontFile f{ReadAll(path), {}};
    std::string why;
    EXPECT_TRUE(rt::CheckFontFace(f.bytes, faceIndex, f.face, why)) << path << ": " << why;
    return f;
}

void Put16(std::vector<uint8_t>& d, size_t at, uint16_t v) {
    d[at] = static_cast<uint8_t>(v >> 8);
    d[at + 1] = static_cast<uint8_t>(v);
}
void Put32(std::vector<uint8_t>& d, size_t at, uint32_t v) {
    Put16(d, at, static_cast<uint16_t>(v >> 16));
    Put16(d, at + 2, static_cast<uint16_t>(v));
}
uint32_t Get32(const std::vector<uint8_t>& d, size_t at) {
    return (uint32_t(d[at]) << 24) | (uint32_t(d[at + 1]) << 16) | (uint32_t(d[at + 2]) << 8) | d[at + 3];
}

// Writes `value` at `field` of every character map subtable of `format` (a 32-bit value for
// format 12, else 16-bit), and hides subtables of other formats so the loader picks a spoilt one.
void SpoilCmap(std::vector<uint8_t>& d, const rt::FontFace& face, int format, size_t field, uint32_t value) {
    size_t records = (size_t(d[face.cmap.offset + 2]) << 8) | d[face.cmap.offset + 3];
    for (size_t r = 0; r < records; ++r) {
        size_t rec = face.cmap.offset + 4 + 8 * r;
        size_t sub = face.cmap.offset + Get32(d, rec + 4);
        int f = (d[sub] << 8) | d[sub + 1];
        if (f != format) Put16(d, rec, 1);  // a Macintosh table, which the loader ignores
        else if (format == 12) Put32(d, sub + field, value);
        else Put16(d, sub + field, static_cast<uint16_t>(value));
    }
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

TEST(Font, MalformedFilesAreRefused) {
    const auto [good, face] = Open(kDejaVu, 0);
    ASSERT_GT(good.size(), 100000u);
    const size_t numTables = (size_t(good[4]) << 8) | good[5];

    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> spoil;
        int faceIndex = 0;
    };
    const Case cases[] = {
        {"empty", [](auto& d) { d.clear(); }},
        {"not a font", [](auto& d) { d.assign(4096, 0x41); }},
        {"cut inside the table directory", [](auto& d) { d.resize(40); }},
        {"cut after the header", [](auto& d) { d.resize(5000); }},
        {"cut in half", [](auto& d) { d.resize(d.size() / 2); }},
        {"table past the end", [&](auto& d) { Put32(d, 12 + 16 * (numTables - 1) + 8, 0xFFFFFF00u); }},
        {"table length past the end", [&](auto& d) { Put32(d, 12 + 16 * 0 + 12, 0x7FFFFFFFu); }},
        {"more tables than the file holds", [](auto& d) { Put16(d, 4, 0xFFFF); }},
        {"glyph count beyond the location table", [&](auto& d) { Put16(d, face.maxp.offset + 4, 0xFFFF); }},
        {"no horizontal metrics", [&](auto& d) { Put16(d, face.hhea.offset + 34, 0); }},
        {"zero units per em", [&](auto& d) { Put16(d, face.head.offset + 18, 0); }},
        {"cmap directory past its table", [&](auto& d) { Put16(d, face.cmap.offset + 2, 0x7FFF); }},
        {"character map groups past the table", [&](auto& d) { SpoilCmap(d, face, 12, 12, 0x00FFFFFFu); }},
        {"character map search fields that steer lookups past the table",
         [&](auto& d) { SpoilCmap(d, face, 4, 12, 0xFFFE); }},
        {"second face of a single-face file", [](auto&) {}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        rt::LogCapture log;
        auto bytes = good;
        c.spoil(bytes);
        EXPECT_FALSE(rt::Font::FromMemory(std::move(bytes), c.faceIndex, "spoilt.ttf"));
        EXPECT_TRUE(log.Contains(rt::LogLevel::Error, "spoilt.ttf refused"));
    }
    {
        // The untouched format 4 map alone still loads and maps.
        auto bytes = good;
        SpoilCmap(bytes, face, 4, 0, 4);  // rewrites the format field with itself
        auto font = rt::Font::FromMemory(std::move(bytes), 0, "bmp-only.ttf");
        ASSERT_TRUE(font);
        EXPECT_NE(font->GlyphIndex(U'A'), 0);
    }
    rt::LogCapture log;
    EXPECT_FALSE(rt::Font::Load("/nonexistent/font.ttf"));
    EXPECT_FALSE(rt::Font::Get("NoSuchFont"));
    EXPECT_TRUE(log.Contains(rt::LogLevel::Error, "NoSuchFont"));
}

TEST(Font, TruncatedCollectionAndCffFaceAreRefused) {
    const auto [good, face] = Open(kCjk, 2);
    ASSERT_GT(good.size(), 1000000u);
    ASSERT_TRUE(face.cff);
    rt::LogCapture log;
    EXPECT_FALSE(rt::Font::FromMemory(good, 99, "cjk.ttc")) << "face index past the collection";
    auto cut = good;
    cut.resize(face.cffTable.offset + face.cffTable.length / 2);
    EXPECT_FALSE(rt::Font::FromMemory(std::move(cut), 2, "cjk.ttc")) << "CFF table cut short";
    // The CFF table itself points past its end: the charstrings offset in the top DICT is
    // out of reach once the table is declared shorter.
    auto shortTable = good;
    const size_t tables = (size_t(good[face.faceOffset + 4]) << 8) | good[face.faceOffset + 5];
    for (size_t i = 0; i < tables; ++i) {
        size_t rec = face.faceOffset + 12 + 16 * i;
        if (Get32(shortTable, rec) == 0x43464620u) Put32(shortTable, rec + 12, 4096);
    }
    EXPECT_FALSE(rt::Font::FromMemory(std::move(shortTable), 2, "cjk.ttc"));
    EXPECT_EQ(log.Count(rt::LogLevel::Error), 3);
}

// A glyph whose outline lies is skipped (logged) while the rest of the font keeps working.
TEST(Font, MalformedOutlinesAreNotDrawn) {
    auto [bytes, face] = Open(kDejaVu, 0);
    auto probe = rt::Font::FromMemory(bytes, 0, "probe");
    ASSERT_TRUE(probe);
    const int a = probe->GlyphIndex(U'A'), b = probe->GlyphIndex(U'B');
    auto glyphAt = [&](int g) {
        size_t loca = face.loca.offset;
        uint32_t off = face.indexToLocFormat == 0 ? 2u * ((uint32_t(bytes[loca + 2 * g]) << 8) | bytes[loca + 2 * g + 1])
                                                  : Get32(bytes, loca + 4 * size_t(g));
        return face.glyf.offset + off;
    };
    // 'A': more contours than its bytes hold. 'B': a composite made of itself.
    Put16(bytes, glyphAt(a), 30000);
    size_t gb = glyphAt(b);
    Put16(bytes, gb, 0xFFFF);
    Put16(bytes, gb + 10, 0x0002 | 0x0020);  // offsets as bytes, more components follow
    Put16(bytes, gb + 12, static_cast<uint16_t>(b));
    auto font = rt::Font::FromMemory(std::move(bytes), 0, "liar.ttf");
    ASSERT_TRUE(font);
    rt::LogCapture log;
    EXPECT_FALSE(font->Rasterize(a, 32).ok);
    EXPECT_FALSE(font->Rasterize(b, 32).ok);
    EXPECT_TRUE(font->Rasterize(font->GlyphIndex(U'C'), 32).ok);
    EXPECT_EQ(log.Count(rt::LogLevel::Warning), 2);
}

}  // namespace

