/*
 * Loads font faces through FreeType, measures their glyphs and draws them into atlas pages. Get
 * looks a name up among the system fonts and goes through Load and FromMemory to Init, which
 * checks the face and stores its vertical metrics per em. Measuring uses unscaled font units, so
 * it does not depend on the pixel size the face is set to. Rasterize does: it sets that size,
 * renders the glyph, asks Place for room on the last page and copies the coverage there. Its
 * results, failures included, are cached by glyph and size.
 */
#include "runtime/ui/Font.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include "runtime/core/Application.h"
#include "runtime/core/Log.h"

namespace rt {
namespace {

// 64 MiB. Load checks it before allocating the buffer, and FromMemory checks it again for callers
// that bring their own bytes.
constexpr size_t kMaxFontBytes = 64u << 20;

// face is the index inside the file: a .ttc collection holds several, so two names below share one
// path with faces 0 and 2.
struct SystemFont {
    const char* path;
    int face;
};

const std::map<std::string, SystemFont>& SystemFonts() {
    static const std::map<std::string, SystemFont> fonts = {
        {"DejaVuSans", {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0}},
        {"DejaVuSans-Bold", {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", 0}},
        {"NotoSansCJK-JP", {"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", 0}},
        {"NotoSansCJK-SC", {"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", 2}},
    };
    return fonts;
}

std::string& FallbackName() {
    static std::string name = "NotoSansCJK-JP";
    return name;
}

}  // namespace

// FreeType reads the file: it checks what it reads as it reads it, glyph by glyph.
struct Font::Impl {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    int sizeSet = 0;  // the pixel size the face is set to
    // The face belongs to the library, so it is released first. Either may be null when Init
    // stopped early.
    ~Impl() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

Font::Font() : _impl(std::make_unique<Impl>()) {}
// Defined here because Impl is an incomplete type in the header, and unique_ptr needs the full
// type to delete it.
Font::~Font() = default;

std::shared_ptr<Font> Font::Load(const std::string& path, int faceIndex) {
    // Opened at the end so that tellg gives the size; a failed tellg gives -1 and is refused below
    // with the empty files.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        Log::Error("Font: cannot open {}", path);
        return nullptr;
    }
    auto size = static_cast<std::streamoff>(in.tellg());
    if (size <= 0 || static_cast<size_t>(size) > kMaxFontBytes) {
        Log::Error("Font: {} refused: {} bytes", path, static_cast<long long>(size));
        return nullptr;
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) {
        Log::Error("Font: cannot read {}", path);
        return nullptr;
    }
    return FromMemory(std::move(bytes), faceIndex, path);
}

// A font refused by Init is dropped here together with whatever FreeType objects it had already
// opened, so callers get a usable font or null.
std::shared_ptr<Font> Font::FromMemory(std::vector<uint8_t> bytes, int faceIndex, const std::string& fontName) {
    auto font = std::make_shared<Font>();
    font->set_name(fontName);
    std::string why;
    if (bytes.size() > kMaxFontBytes) why = "file too large";
    if (!why.empty() || !font->Init(std::move(bytes), faceIndex, why)) {
        Log::Error("Font: {} refused: {}", fontName, why);
        return nullptr;
    }
    return font;
}

bool Font::Init(std::vector<uint8_t> bytes, int faceIndex, std::string& why) {
    // FreeType does not copy a memory font and reads glyphs from this buffer later, so the bytes
    // are moved into the member before the face is opened and must not be altered afterwards.
    _bytes = std::move(bytes);
    auto& impl = *_impl;
    // FreeType takes a negative index as a query about the file, not as a face to open.
    if (faceIndex < 0) {
        why = "no such face";
        return false;
    }
    if (FT_Init_FreeType(&impl.library) != 0) {
        why = "the font library could not start";
        return false;
    }
    if (_bytes.empty() || FT_New_Memory_Face(impl.library, _bytes.data(), static_cast<FT_Long>(_bytes.size()),
                                             faceIndex, &impl.face) != 0) {
        // Keeps ~Impl from releasing a face that was never opened.
        impl.face = nullptr;
        why = "not a readable font face";
        return false;
    }
    FT_Face face = impl.face;
    // units_per_EM is the divisor in all the measurements, so zero cannot be let through.
    if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0) {
        why = "the face has no outlines";
        return false;
    }
    // GlyphIndex passes Unicode code points, which need this map to be the selected one.
    if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0) {
        why = "the face has no Unicode character map";
        return false;
    }
    _numGlyphs = face->num_glyphs > 0 ? static_cast<uint32_t>(face->num_glyphs) : 0;
    _unitsPerEm = face->units_per_EM;
    const float em = static_cast<float>(_unitsPerEm);
    // With 1000 units per em, ascender 800, descender -200 and height 1090 become 0.8, -0.2 and a
    // line gap of 0.09. A height smaller than the ascent and descent together gives a gap of 0.
    _ascent = static_cast<float>(face->ascender) / em;
    _descent = static_cast<float>(face->descender) / em;
    _lineGap = std::max(0.0f, static_cast<float>(face->height - (face->ascender - face->descender)) / em);
    if (!(_ascent - _descent > 0.1f && _ascent - _descent < 10.0f)) {
        // Nonsense vertical metrics: fall back to common proportions rather than refuse.
        _ascent = 0.8f;
        _descent = -0.2f;
        _lineGap = 0;
    }
    return true;
}

namespace {
// Kept for the whole process and never torn down: fonts are objects, and the object table may
// already be gone when statics are destroyed.
std::map<std::string, std::shared_ptr<Font>>& Loaded() {
    static auto& loaded = *new std::map<std::string, std::shared_ptr<Font>>();
    return loaded;
}
// A world after another starts without the last one's fonts: they hold objects (ids, slots)
// and glyph pages that a fresh process would not have.
const bool kReset = Application::AddResetHook([] { Loaded().clear(); });
}  // namespace

// Only names in the SystemFonts table can be found; fonts made directly with Load or FromMemory
// are not entered in this cache.
std::shared_ptr<Font> Font::Get(const std::string& fontName) {
    auto& loaded = Loaded();
    if (auto it = loaded.find(fontName); it != loaded.end()) return it->second;
    std::shared_ptr<Font> font;
    auto sys = SystemFonts().find(fontName);
    if (sys == SystemFonts().end()) {
        Log::Error("Font: no font named \"{}\"", fontName);
    } else {
        font = Load(sys->second.path, sys->second.face);
        // Load named the font after its path; the short name replaces it in later log lines and
        // atlas page names.
        if (font) font->set_name(fontName);
    }
    loaded[fontName] = font;  // a failure is remembered, so it is logged once
    return font;
}

const std::string& Font::fallbackName() { return FallbackName(); }
// The name is stored unchecked; an unknown one shows up only when Get is asked for it.
void Font::SetFallbackName(std::string fontName) { FallbackName() = std::move(fontName); }

int Font::GlyphIndex(char32_t codePoint) const {
    // The last Unicode code point. An index beyond the face's glyph count is likewise treated as a
    // missing glyph.
    if (codePoint > 0x10FFFF) return 0;
    FT_UInt g = FT_Get_Char_Index(_impl->face, static_cast<FT_ULong>(codePoint));
    return g > 0 && g < _numGlyphs ? static_cast<int>(g) : 0;
}

float Font::Advance(int glyph, float size) const {
    if (glyph < 0 || static_cast<uint32_t>(glyph) >= _numGlyphs) return 0;
    FT_Fixed advance = 0;  // font units, unhinted: layout scales with the size
    if (FT_Get_Advance(_impl->face, static_cast<FT_UInt>(glyph), FT_LOAD_NO_SCALE, &advance) != 0) return 0;
    // An advance of 1024 units in a 2048-unit em is 8 pixels at size 16.
    return static_cast<float>(advance) * size / static_cast<float>(_unitsPerEm);
}

float Font::Kerning(int left, int right, float size) const {
    // Glyph 0 stands for a missing glyph, so it is never kerned.
    if (!FT_HAS_KERNING(_impl->face) || left <= 0 || right <= 0) return 0;
    if (static_cast<uint32_t>(left) >= _numGlyphs || static_cast<uint32_t>(right) >= _numGlyphs) return 0;
    FT_Vector k{0, 0};  // font units, unhinted like the advances
    if (FT_Get_Kerning(_impl->face, static_cast<FT_UInt>(left), static_cast<FT_UInt>(right), FT_KERNING_UNSCALED, &k) != 0)
        return 0;
    // -100 units in a 1000-unit em pull the pair 2 pixels together at size 20.
    return static_cast<float>(k.x) * size / static_cast<float>(_unitsPerEm);
}

float Font::Ascent(float size) const { return _ascent * size; }
float Font::Descent(float size) const { return _descent * size; }
float Font::LineHeight(float size) const { return (_ascent - _descent + _lineGap) * size; }

// Packs boxes left to right on shelves that stack upwards, with a 1-pixel border between them.
// Only the last page is tried, so room left on earlier pages or lower shelves is not used again.
bool Font::Place(int w, int h, int& x, int& y) {
    constexpr int pad = 1;
    // Refuses a box that would not fit even an empty page (over 1022 pixels a side). The loop
    // relies on this: after a new page is opened, the next pass is sure to succeed.
    if (w + 2 * pad > kPageSize || h + 2 * pad > kPageSize) return false;
    for (;;) {
        if (!_pages.empty()) {
            // At _shelfX 1000 a box 30 wide would end at 1031 with its border, past 1024, so it
            // starts a new shelf. _shelfH is the tallest box so far plus its border.
            if (_shelfX + w + pad > kPageSize) {  // next shelf
                _shelfY += _shelfH;
                _shelfX = pad;
                _shelfH = 0;
            }
            if (_shelfY + h + pad <= kPageSize) {
                x = _shelfX;
                y = _shelfY;
                _shelfX += w + pad;
                _shelfH = std::max(_shelfH, h + pad);
                return true;
            }
        }
        if (static_cast<int>(_pages.size()) >= kMaxPages) return false;
        auto page = std::make_shared<PixelTexture>(kPageSize, kPageSize);
        page->set_name(name() + " atlas " + std::to_string(_pages.size()));
        auto& px = page->mutable_pixels();
        // Clears only the alpha bytes, the fourth of each pixel, so the page starts fully
        // transparent with its colour untouched.
        for (size_t i = 3; i < px.size(); i += 4) px[i] = 0;
        _pages.push_back(std::move(page));
        _shelfX = _shelfY = pad;
        _shelfH = 0;
    }
}

// The returned reference survives later calls, since unordered_map does not move its elements when
// it grows.
const Font::Glyph& Font::Rasterize(int glyph, int pixelSize) {
    // The clamp also keeps the size within the low 16 bits of the key: glyph 2 at 24 pixels gives
    // 2 × 65536 + 24 = 131096.
    pixelSize = std::clamp(pixelSize, 1, 256);
    uint64_t key = (static_cast<uint64_t>(static_cast<uint32_t>(glyph)) << 16) | static_cast<uint64_t>(pixelSize);
    if (auto it = _glyphs.find(key); it != _glyphs.end()) return it->second;
    // The entry exists before the work starts, with ok false. Every early return below leaves it
    // cached, so a glyph that failed is neither tried nor logged again at that size.
    Glyph& out = _glyphs[key];
    auto& impl = *_impl;
    auto malformed = [&]() -> const Glyph& {
        Log::Warning("Font {}: glyph {} has a malformed outline", name(), glyph);
        out = {};
        return out;
    };
    if (glyph < 0 || static_cast<uint32_t>(glyph) >= _numGlyphs) return malformed();
    // The face holds one pixel size at a time. sizeSet changes only after success, so a failed
    // call is not mistaken for the current size.
    if (impl.sizeSet != pixelSize) {
        if (FT_Set_Pixel_Sizes(impl.face, 0, static_cast<FT_UInt>(pixelSize)) != 0) return malformed();
        impl.sizeSet = pixelSize;
    }
    // Light hinting: sharper stems, the shapes and advances of the design kept.
    if (FT_Load_Glyph(impl.face, static_cast<FT_UInt>(glyph), FT_LOAD_TARGET_LIGHT) != 0) return malformed();
    FT_GlyphSlot slot = impl.face->glyph;
    // A glyph that loads as an embedded bitmap needs no rendering.
    if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_RENDER_MODE_LIGHT) != 0) return malformed();
    const FT_Bitmap& bm = slot->bitmap;
    // The copy below reads one coverage byte per pixel, so other formats are refused; an empty
    // bitmap passes and is handled as blank.
    if (bm.pixel_mode != FT_PIXEL_MODE_GRAY && bm.rows > 0 && bm.width > 0) return malformed();
    const int w = static_cast<int>(bm.width), h = static_cast<int>(bm.rows);
    // A left of 1 with width 10 and a top of 12 with 15 rows give right 11 and bottom -3, so the
    // glyph reaches 3 pixels below the baseline.
    out.left = static_cast<float>(slot->bitmap_left);
    out.right = out.left + static_cast<float>(w);
    out.top = static_cast<float>(slot->bitmap_top);
    out.bottom = out.top - static_cast<float>(h);
    // A blank glyph such as a space is a success without a page, unlike the failures, where ok
    // stays false.
    if (w <= 0 || h <= 0) {
        out = {};
        out.ok = true;
        return out;
    }
    // A glyph box far beyond its em square is bad data, not a glyph to allocate for.
    const int limit = 4 * pixelSize + 16;
    // At 24 pixels the limit is 112 a side.
    if (w > limit || h > limit) {
        Log::Warning("Font {}: glyph {} box {}x{} at {} px refused", name(), glyph, w, h, pixelSize);
        out = {};
        return out;
    }
    int ax = 0, ay = 0;
    if (!Place(w, h, ax, ay)) {
        // Logged once per font, as each new glyph would otherwise repeat it.
        if (!_atlasFullLogged) Log::Warning("Font {}: glyph atlas full; further glyphs are not drawn", name());
        _atlasFullLogged = true;
        out = {};
        return out;
    }
    // Place always puts the box on the last page, so back() is the page that ax and ay refer to.
    PixelTexture& page = *_pages.back();
    auto& px = page.mutable_pixels();
    // Bitmap rows run top-down (by the pitch); the atlas's rows run bottom-up.
    for (int row = 0; row < h; ++row) {
        // With a negative pitch the first row in memory is the bottom one, so the rows are counted
        // from the other end.
        const uint8_t* src = bm.pitch >= 0 ? bm.buffer + static_cast<ptrdiff_t>(row) * bm.pitch
                                           : bm.buffer + static_cast<ptrdiff_t>(h - 1 - row) * -bm.pitch;
        // For h = 3 and ay = 1, bitmap row 0 lands on atlas row 3 and row 2 on row 1. Each pixel
        // takes 4 bytes, and only its alpha is written.
        size_t dst = (static_cast<size_t>(ay + h - 1 - row) * kPageSize + static_cast<size_t>(ax)) * 4;
        for (int col = 0; col < w; ++col) px[dst + static_cast<size_t>(col) * 4 + 3] = src[col];
    }
    out.ok = true;
    // A plain pointer is enough because _pages holds the page and never drops one.
    out.page = &page;
    out.atlasRect = {static_cast<float>(ax), static_cast<float>(ay), static_cast<float>(w), static_cast<float>(h)};
    return out;
}

}  // namespace rt
