#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "runtime/core/Object.h"
#include "runtime/ui/PixelTexture.h"
#include "runtime/ui/UIRect.h"

namespace rt {

// A TrueType/OpenType face read by FreeType, with its glyphs rasterized on demand into
// coverage atlas pages (white with the glyph in alpha). Sizes are em sizes in pixels. Pages
// are only ever added, so a quad drawn this frame never loses its texture.
class Font : public Object {
public:
    struct Glyph {
        bool ok = false;
        const PixelTexture* page = nullptr;  // null for blank glyphs (a space)
        UIRect atlasRect;  // pixels in the atlas, origin bottom-left; empty for blank glyphs
        // The bitmap's corners relative to the pen on the baseline, in pixels, y up.
        float left = 0, bottom = 0, right = 0, top = 0;
    };

    Font();
    ~Font() override;
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // A font file from disk or memory; null (and an error line) when the file is missing,
    // malformed or lacks the face.
    static std::shared_ptr<Font> Load(const std::string& path, int faceIndex = 0);
    static std::shared_ptr<Font> FromMemory(std::vector<uint8_t> bytes, int faceIndex, const std::string& fontName);

    // The fonts of the system by name: "DejaVuSans", "DejaVuSans-Bold", "NotoSansCJK-JP",
    // "NotoSansCJK-SC". Loaded once; null (logged once) for an unknown or unreadable name.
    static std::shared_ptr<Font> Get(const std::string& fontName);
    // The font that supplies the code points a text's own font lacks ("NotoSansCJK-JP"
    // unless the game picks the Chinese face).
    static const std::string& fallbackName();
    static void SetFallbackName(std::string fontName);

    // 0 when the face has no glyph for the code point.
    int GlyphIndex(char32_t codePoint) const;
    bool HasGlyph(char32_t codePoint) const { return GlyphIndex(codePoint) != 0; }
    float Advance(int glyph, float size) const;
    // The pen's extra move between two glyphs of this face from its kerning table (negative
    // pulls them together, "AV"); 0 when the face has none for the pair.
    float Kerning(int left, int right, float size) const;
    float Ascent(float size) const;
    float Descent(float size) const;  // negative: below the baseline
    float LineHeight(float size) const;

    // The glyph drawn at a whole pixel size (1–256), rasterized into the atlas on first use.
    // `ok` is false when its outline is malformed or every atlas page is full.
    const Glyph& Rasterize(int glyph, int pixelSize);
    const std::vector<std::shared_ptr<PixelTexture>>& atlasPages() const { return _pages; }

    static constexpr int kPageSize = 1024;
    static constexpr int kMaxPages = 8;

private:
    bool Init(std::vector<uint8_t> bytes, int faceIndex, std::string& why);
    bool Place(int w, int h, int& x, int& y);  // on the last page, opening one when full

    struct Impl;
    std::unique_ptr<Impl> _impl;
    std::vector<uint8_t> _bytes;
    uint32_t _numGlyphs = 0;
    uint16_t _unitsPerEm = 0;
    float _ascent = 0, _descent = 0, _lineGap = 0;  // per em
    std::vector<std::shared_ptr<PixelTexture>> _pages;
    int _shelfX = 0, _shelfY = 0, _shelfH = 0;
    bool _atlasFullLogged = false;
    std::unordered_map<uint64_t, Glyph> _glyphs;
};

}  // namespace rt
