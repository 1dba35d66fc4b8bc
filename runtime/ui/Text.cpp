/*
 * LayoutIn gathers the settings and fonts and hands the decoded text to TextLayout::Build. Layout
 * and PreferredSize differ only in the wrapping and truncation they ask it for, and Populate turns
 * the glyphs of Layout into textured quads.
 */
#include "runtime/ui/Text.h"

#include <cmath>

#include "runtime/core/GameObject.h"
#include "runtime/core/Transform.h"
#include "runtime/ui/Font.h"
#include "runtime/ui/RectTransform.h"
#include "runtime/ui/Utf8.h"

namespace rt {

TextLayout Text::LayoutIn(const UIRect& r, bool wrap, bool truncate) const {
    TextSettings s;
    s.fontSize = static_cast<float>(fontSize);
    s.alignment = alignment;
    s.wrap = wrap;
    s.truncate = truncate;
    s.lineSpacing = std::isfinite(lineSpacing) ? lineSpacing : 1;
    s.rect = r;
    auto primary = Font::Get(font);
    // An unknown font name falls back to DejaVuSans; if that is missing too, Build returns an
    // empty layout.
    if (!primary && font != "DejaVuSans") primary = Font::Get("DejaVuSans");
    auto fallback = Font::Get(Font::fallbackName());
    return TextLayout::Build(DecodeUtf8(_text), primary.get(), fallback.get(), s);
}

TextLayout Text::Layout() const {
    auto* rt = rectTransform();
    return LayoutIn(rt ? rt->rect() : UIRect{}, horizontalOverflow == HorizontalWrapMode::Wrap,
                    verticalOverflow == VerticalWrapMode::Truncate);
}

Vec2 Text::PreferredSize() const {
    auto* rt = rectTransform();
    UIRect r = rt ? rt->rect() : UIRect{};
    // Two layouts are needed because the width is measured unwrapped and the height wrapped.
    // Neither truncates, so lines beyond the present rectangle still count.
    float width = LayoutIn(r, false, false).width;
    float height = LayoutIn(r, horizontalOverflow == HorizontalWrapMode::Wrap, false).height;
    return {width, height};
}

void Text::Populate(std::vector<UIQuad>& out) const {
    if (_text.empty() || fontSize <= 0) return;
    TextLayout layout = Layout();
    // Glyphs are rasterized at the size they cover on screen, so they stay sharp under the
    // canvas scale.
    const Mat4& m = transform()->localToWorldMatrix();
    // The length of the matrix's first column is the scale along the element's x axis.
    float pixelsPerUnit = glm::length(Vec3(m[0]));
    int pixelSize = static_cast<int>(std::lround(static_cast<float>(fontSize) * pixelsPerUnit));
    // Text smaller than a pixel is not drawn, which also keeps the division below from meeting
    // zero.
    if (pixelSize < 1) return;
    // Converts raster pixels back to local units: size 14 at scale 1.5 rasterizes at 21 pixels,
    // and k = 14 / 21 shrinks the quads to the laid-out size.
    float k = static_cast<float>(fontSize) / static_cast<float>(pixelSize);
    Color c = drawColor();
    for (const PlacedGlyph& pg : layout.glyphs) {
        // The layout keeps spaces and tabs as glyphs, but they have nothing to draw.
        if (pg.codePoint == U' ' || pg.codePoint == U'\t') continue;
        const Font::Glyph& g = pg.font->Rasterize(pg.glyph, pixelSize);
        if (!g.ok || !g.page) continue;
        // The glyph's edges are pixel distances from the pen and the baseline, so k scales them
        // before they are added.
        UIRect r{pg.x + g.left * k, pg.baseline + g.bottom * k, (g.right - g.left) * k, (g.top - g.bottom) * k};
        float w = static_cast<float>(g.page->width()), h = static_cast<float>(g.page->height());
        Vec4 uv(g.atlasRect.x / w, g.atlasRect.y / h, g.atlasRect.xMax() / w, g.atlasRect.yMax() / h);
        UIQuad q = MakeQuad(r, uv, c);
        q.texture = g.page;
        q.alphaTexture = true;
        out.push_back(q);
    }
}

RT_REGISTER_COMPONENT(Text);

}  // namespace rt
