#include "runtime/ui/Font.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>

#include "runtime/core/Log.h"

// The loader's own asserts would abort on malformed data; every read it makes is bounded by
// the checks in FontCheck or by its own buffer limits, so a failed assert only yields nothing.
#define STBTT_assert(x) ((void)(x))
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include "stb_truetype.h"

namespace rt {
namespace {

constexpr size_t kMaxFontBytes = 64u << 20;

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

// Keeps the CFF buffers the loader set up inside the CFF table: it sizes them generously
// and relies on the data being well formed.
void ClampCff(stbtt_fontinfo& info, const uint8_t* begin, const uint8_t* end) {
    for (stbtt__buf* b : {&info.cff, &info.charstrings, &info.gsubrs, &info.subrs, &info.fontdicts, &info.fdselect}) {
        if (!b->data) continue;
        if (b->data < begin || b->data > end) {
            *b = stbtt__new_buf(nullptr, 0);
            continue;
        }
        b->size = static_cast<int>(std::min<ptrdiff_t>(b->size, end - b->data));
        b->cursor = std::min(b->cursor, b->size);
    }
}

}  // namespace

struct Font::Impl {
    stbtt_fontinfo info{};
};

Font::Font() : _impl(std::make_unique<Impl>()) {}
Font::~Font() = default;

std::shared_ptr<Font> Font::Load(const std::string& path, int faceIndex) {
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
    _bytes = std::move(bytes);
    std::span<const uint8_t> file(_bytes);
    if (!CheckFontFace(file, faceIndex, _face, why)) return false;
    auto& info = _impl->info;
    if (!stbtt_InitFont(&info, _bytes.data(), static_cast<int>(_face.faceOffset))) {
        why = "the face could not be read";
        return false;
    }
    if (_face.cff) {
        const uint8_t* begin = _bytes.data() + _face.cffTable.offset;
        ClampCff(info, begin, begin + _face.cffTable.length);
    }
    if (!CheckCmapSubtable(file, _face, static_cast<uint32_t>(info.index_map), why)) return false;
    // Glyph ids past the glyph count must never reach the outline readers.
    info.numGlyphs = static_cast<int>(_face.numGlyphs);

    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    float em = _face.unitsPerEm;
    _ascent = static_cast<float>(ascent) / em;
    _descent = static_cast<float>(descent) / em;
    _lineGap = std::max(0.0f, static_cast<float>(gap) / em);
    if (!(_ascent - _descent > 0.1f && _ascent - _descent < 10.0f)) {
        // Nonsense vertical metrics: fall back to common proportions rather than refuse.
        _ascent = 0.8f;
        _descent = -0.2f;
        _lineGap = 0;
    }
    return true;
}

std::shared_ptr<Font> Font::Get(const std::string& fontName) {
    // Kept for the whole process and never torn down: fonts are objects, and the object
    // table may already be gone when statics are destroyed.
    static auto& loaded = *new std::map<std::string, std::shared_ptr<Font>>();
    if (auto it = loaded.find(fontName); it != loaded.end()) return it->second;
    std::shared_ptr<Font> font;
    auto sys = SystemFonts().find(fontName);
    if (sys == SystemFonts().end()) {
        Log::Error("Font: no font named \"{}\"", fontName);
    } else {
        font = Load(sys->second.path, sys->second.face);
        if (font) font->set_name(fontName);
    }
    loaded[fontName] = font;  // a failure is remembered, so it is logged once
    return font;
}

const std::string& Font::fallbackName() { return FallbackName(); }
void Font::SetFallbackName(std::string fontName) { FallbackName() = std::move(fontName); }

int Font::GlyphIndex(char32_t codePoint) const {
    if (codePoint > 0x10FFFF) return 0;
    int g = stbtt_FindGlyphIndex(&_impl->info, static_cast<int>(codePoint));
    return g > 0 && static_cast<uint32_t>(g) < _face.numGlyphs ? g : 0;
}

float Font::Advance(int glyph, float size) const {
    if (glyph < 0 || static_cast<uint32_t>(glyph) >= _face.numGlyphs) return 0;
    int advance = 0, lsb = 0;
    stbtt_GetGlyphHMetrics(&_impl->info, glyph, &advance, &lsb);
    return static_cast<float>(advance) * size / _face.unitsPerEm;
}

float Font::Ascent(float size) const { return _ascent * size; }
float Font::Descent(float size) const { return _descent * size; }
float Font::LineHeight(float size) const { return (_ascent - _descent + _lineGap) * size; }

bool Font::Place(int w, int h, int& x, int& y) {
    constexpr int pad = 1;
    if (w + 2 * pad > kPageSize || h + 2 * pad > kPageSize) return false;
    for (;;) {
        if (!_pages.empty()) {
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
        for (size_t i = 3; i < px.size(); i += 4) px[i] = 0;
        _pages.push_back(std::move(page));
        _shelfX = _shelfY = pad;
        _shelfH = 0;
    }
}

const Font::Glyph& Font::Rasterize(int glyph, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, 256);
    uint64_t key = (static_cast<uint64_t>(static_cast<uint32_t>(glyph)) << 16) | static_cast<uint64_t>(pixelSize);
    if (auto it = _glyphs.find(key); it != _glyphs.end()) return it->second;
    Glyph& out = _glyphs[key];
    if (glyph < 0 || !CheckGlyphOutline(_bytes, _face, static_cast<uint32_t>(glyph))) {
        Log::Warning("Font {}: glyph {} has a malformed outline", name(), glyph);
        return out;
    }
    auto& info = _impl->info;
    float scale = stbtt_ScaleForMappingEmToPixels(&info, static_cast<float>(pixelSize));
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&info, glyph, scale, scale, &x0, &y0, &x1, &y1);
    int w = x1 - x0, h = y1 - y0;
    out.left = static_cast<float>(x0);
    out.right = static_cast<float>(x1);
    out.top = static_cast<float>(-y0);
    out.bottom = static_cast<float>(-y1);
    if (w <= 0 || h <= 0) {
        out = {};
        out.ok = true;
        return out;
    }
    // A glyph box far beyond its em square is bad data, not a glyph to allocate for.
    const int limit = 4 * pixelSize + 16;
    if (w > limit || h > limit) {
        Log::Warning("Font {}: glyph {} box {}x{} at {} px refused", name(), glyph, w, h, pixelSize);
        out = {};
        return out;
    }
    int ax = 0, ay = 0;
    if (!Place(w, h, ax, ay)) {
        if (!_atlasFullLogged) Log::Warning("Font {}: glyph atlas full; further glyphs are not drawn", name());
        _atlasFullLogged = true;
        out = {};
        return out;
    }
    std::vector<uint8_t> coverage(static_cast<size_t>(w) * static_cast<size_t>(h));
    stbtt_MakeGlyphBitmap(&info, coverage.data(), w, h, w, scale, scale, glyph);
    PixelTexture& page = *_pages.back();
    auto& px = page.mutable_pixels();
    // Bitmap rows run top-down; the atlas's rows run bottom-up.
    for (int row = 0; row < h; ++row) {
        size_t dst = (static_cast<size_t>(ay + h - 1 - row) * kPageSize + static_cast<size_t>(ax)) * 4;
        for (int col = 0; col < w; ++col) px[dst + static_cast<size_t>(col) * 4 + 3] = coverage[static_cast<size_t>(row * w + col)];
    }
    out.ok = true;
    out.page = &page;
    out.atlasRect = {static_cast<float>(ax), static_cast<float>(ay), static_cast<float>(w), static_cast<float>(h)};
    return out;
}

}  // namespace rt
