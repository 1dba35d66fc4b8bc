/*
 * Paints a brush dab into a texture's CPU pixels, for colour, normal and height maps. Three
 * handlers registered with Graphics at static initialisation read a material's properties, copy
 * the blit source into the target, and call PaintColor or PaintLayer. Both of those hand a
 * per-pixel function to ForEachDabPixel, which finds the pixels under the rotated dab and marks
 * the target changed if one of them altered; only the Neutral colour blend goes to ImagePasses
 * instead. The mixing is done in integers, with weights from 0 to 255.
 */
#include "runtime/render/TexturePaintPasses.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "runtime/render/Graphics.h"
#include "runtime/render/Material.h"
#include "runtime/render/PixelMath.h"
#include "runtime/render/RenderTexture.h"

namespace rt {
namespace {

using pixel::MulByte;
using pixel::Over;

// The size check lets later code index by width and height without testing each access.
bool HasPixels(const Texture& t) {
    return t.width() > 0 && t.height() > 0 &&
           t.pixels().size() == static_cast<size_t>(t.width()) * static_cast<size_t>(t.height());
}

// Calls f(pixel, u, v) for every target pixel under the dab, with the brush coordinates (0..1)
// there. False when the dab covers no pixel.
template <typename F>
bool ForEachDabPixel(const BrushStamp& st, Texture& dest, F&& f) {
    // Non-finite values must be refused here, as they cannot be converted to the integer bounds
    // below.
    if (!HasPixels(dest) || !std::isfinite(st.uv.x) || !std::isfinite(st.uv.y) || !std::isfinite(st.scale) ||
        !std::isfinite(st.rotation) || !(st.scale > 0))
        return false;
    const int w = dest.width(), h = dest.height();
    // A square turned by 45 degrees reaches half its diagonal from the centre, so this box holds
    // the dab at any angle. Scale 0.5 centred at 0.5 on a 100 pixel wide target gives 0.354, hence
    // columns 14 to 86.
    const float reach = st.scale * 0.70710678f;  // half the dab's diagonal, in texture units
    const int x0 = std::max(0, static_cast<int>(std::floor((st.uv.x - reach) * w)));
    const int x1 = std::min(w - 1, static_cast<int>(std::ceil((st.uv.x + reach) * w)));
    const int y0 = std::max(0, static_cast<int>(std::floor((st.uv.y - reach) * h)));
    const int y1 = std::min(h - 1, static_cast<int>(std::ceil((st.uv.y + reach) * h)));
    if (x0 > x1 || y0 > y1) return false;
    // The angle is negated because the loop goes backwards, from target pixel to brush coordinate;
    // dividing by the scale makes the dab one unit wide.
    const float rad = -st.rotation * 0.017453292f;
    const float c = std::cos(rad) / st.scale, s = std::sin(rad) / st.scale;
    // Brush coordinates are linear along a row: u = u0 + x du, v = v0 + x dv. Each row visits only
    // the span where both lie in [0, 1).
    const float du = c / static_cast<float>(w), dv = s / static_cast<float>(w);
    auto& px = dest.mutablePixels();
    bool any = false;
    // Narrows lo..hi to the x values where start + x * step lies between 0 and 1: start -0.5 with
    // step 0.1 gives 5 to 15. A step near zero cannot be divided by, so the row is either left as
    // it is or made empty by lo > hi.
    auto span = [](float start, float step, float& lo, float& hi) {
        if (std::abs(step) < 1e-12f) {
            if (start < 0 || start >= 1) lo = 1, hi = 0;
            return;
        }
        float a = -start / step, b = (1 - start) / step;
        if (a > b) std::swap(a, b);
        lo = std::max(lo, a), hi = std::min(hi, b);
    };
    for (int y = y0; y <= y1; ++y) {
        const float ry = (static_cast<float>(y) + 0.5f) / static_cast<float>(h) - st.uv.y;
        const float rx0 = 0.5f / static_cast<float>(w) - st.uv.x;  // at x = 0
        const float u0 = rx0 * c - ry * s + 0.5f, v0 = rx0 * s + ry * c + 0.5f;
        float lo = static_cast<float>(x0), hi = static_cast<float>(x1) + 1;
        span(u0, du, lo, hi);
        span(v0, dv, lo, hi);
        // Rounded outwards so that float error does not lose an edge pixel; the exact test in the
        // loop drops the surplus.
        const int xs = std::max(x0, static_cast<int>(std::floor(lo))), xe = std::min(x1, static_cast<int>(std::ceil(hi)));
        Color32* row = px.data() + static_cast<size_t>(y) * static_cast<size_t>(w);
        for (int x = xs; x <= xe; ++x) {
            const float u = u0 + static_cast<float>(x) * du, v = v0 + static_cast<float>(x) * dv;
            if (u < 0 || v < 0 || u >= 1 || v >= 1) continue;
            // Must not become a short-circuiting ||, which would stop painting after the first
            // changed pixel.
            any |= f(row[x], u, v);
        }
    }
    // A dab that alters nothing leaves the content version alone and returns false, just like one
    // that misses the target.
    if (any) dest.MarkChanged();
    return any;
}

// Takes the nearest pixel, ignoring wrap and filter modes. Needs u and v of at least 0 and a
// texture that passed HasPixels; the min catches a product that rounds up to the full width or
// height.
Color32 At(const Texture& t, float u, float v) {
    const int x = std::min(t.width() - 1, static_cast<int>(u * static_cast<float>(t.width())));
    const int y = std::min(t.height() - 1, static_cast<int>(v * static_cast<float>(t.height())));
    return t.pixels()[static_cast<size_t>(y) * static_cast<size_t>(t.width()) + static_cast<size_t>(x)];
}

uint8_t Clamp255(int v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); }

// v * k / 255 rounded to the nearest, for either sign.
int Scale255(int v, int k) {
    // Integer division truncates towards zero, so the magnitude is rounded and the sign put back,
    // which keeps raising and lowering symmetric: -100 at weight 128 gives -50, and 100 gives 50.
    const int p = v * k;
    return p >= 0 ? (p + 127) / 255 : -((-p + 127) / 255);
}

// The first of `names` enabled on the material (by index), else `fallback`.
template <size_t N>
int FirstKeyword(const Material* m, const std::string_view (&names)[N], int fallback) {
    // The lowest index wins when several keywords are enabled.
    if (m)
        for (size_t i = 0; i < N; ++i)
            if (m->IsKeywordEnabled(names[i])) return static_cast<int>(i);
    return fallback;
}

// The index found here is cast straight to ColorBlend, so the order must match that enum.
constexpr std::string_view kColorKeywords[] = {
    "TEXTURE_PAINT_COLOR_BLEND_USE_CONTROL", "TEXTURE_PAINT_COLOR_BLEND_USE_BRUSH", "TEXTURE_PAINT_COLOR_BLEND_NEUTRAL",
    "TEXTURE_PAINT_COLOR_BLEND_ALPHA_ONLY"};
// This list and the height list are cast to LayerBlend and must follow its order; normals leave
// out the last value.
constexpr std::string_view kNormalKeywords[] = {
    "TEXTURE_PAINT_NORMAL_BLEND_USE_BRUSH", "TEXTURE_PAINT_NORMAL_BLEND_ADD", "TEXTURE_PAINT_NORMAL_BLEND_SUB",
    "TEXTURE_PAINT_NORMAL_BLEND_MIN", "TEXTURE_PAINT_NORMAL_BLEND_MAX"};
constexpr std::string_view kHeightKeywords[] = {
    "TEXTURE_PAINT_HEIGHT_BLEND_USE_BRUSH", "TEXTURE_PAINT_HEIGHT_BLEND_ADD",
    "TEXTURE_PAINT_HEIGHT_BLEND_SUB",       "TEXTURE_PAINT_HEIGHT_BLEND_MIN",
    "TEXTURE_PAINT_HEIGHT_BLEND_MAX",       "TEXTURE_PAINT_HEIGHT_BLEND_COLOR_RGB_HEIGHT_A"};

// The blit's source, copied into the target before the dab (nothing when there is none).
void CopySource(const BlitContext& c) {
    if (!c.source || c.source == c.dest) return;
    Graphics::Blit(c.source, c.dest);
}

BrushStamp StampOf(const Material& m) {
    BrushStamp s;
    const Vec4 uv = m.GetVector("_PaintUV");
    s.uv = {uv.x, uv.y};
    // A scale of 0 gives a dab that ForEachDabPixel refuses, so nothing is painted.
    s.scale = std::clamp(m.GetFloat("_BrushScale"), 0.0f, 1.0f);
    s.rotation = std::clamp(m.GetFloat("_BrushRotation"), 0.0f, 360.0f);
    return s;
}

// The initialiser runs the registrations once; the bool only gives it something to initialise.
const bool g_registered = [] {
    Graphics::RegisterPass(TexturePaintPasses::kMainShader, [](const BlitContext& c) {
        // Copied before the brush is checked, so a blit without a usable brush still works as a
        // plain copy.
        CopySource(c);
        const Texture* brush = c.material ? c.material->GetTexture("_Brush") : nullptr;
        if (!brush || brush == c.dest) return;
        BrushStamp s = StampOf(*c.material);
        s.color = c.material->HasProperty("_ControlColor") ? c.material->GetColor("_ControlColor") : Color::White();
        const auto blend = static_cast<TexturePaintPasses::ColorBlend>(FirstKeyword(c.material, kColorKeywords, 0));
        TexturePaintPasses::PaintColor(*brush, s, blend, *c.dest);
    });
    auto layerPass = [](bool height) {
        // Captured by value because the handler outlives this call.
        return [height](const BlitContext& c) {
            CopySource(c);
            if (!c.material) return;
            const Texture* layer = c.material->GetTexture(height ? "_BrushHeight" : "_BrushNormal");
            if (!layer || layer == c.dest) return;
            const Texture* brush = c.material->GetTexture("_Brush");
            const float amount = std::clamp(c.material->GetFloat(height ? "_HeightBlend" : "_NormalBlend"), 0.0f, 1.0f);
            // With no keyword enabled, heights fall back to index 1 (Add) and normals to index 0
            // (UseBrush).
            const int blend = height ? FirstKeyword(c.material, kHeightKeywords, 1) : FirstKeyword(c.material, kNormalKeywords, 0);
            const Color color = height && c.material->HasProperty("_Color") ? c.material->GetColor("_Color") : Color::White();
            TexturePaintPasses::PaintLayer(brush == c.dest ? nullptr : brush, *layer, StampOf(*c.material), amount,
                                           static_cast<TexturePaintPasses::LayerBlend>(blend), height, color, *c.dest);
        };
    };
    Graphics::RegisterPass(TexturePaintPasses::kNormalShader, layerPass(false));
    Graphics::RegisterPass(TexturePaintPasses::kHeightShader, layerPass(true));
    return true;
}();

}  // namespace

bool TexturePaintPasses::PaintColor(const Texture& brush, const BrushStamp& stamp, ColorBlend blend, Texture& dest) {
    if (!HasPixels(brush) || &brush == &dest) return false;
    if (blend == ColorBlend::Neutral) return ImagePasses::StampBrush(brush, stamp, dest);
    const Color32 control = Color32::From(stamp.color);
    // Adding 0.5 rounds to the nearest step: an opacity of 0.5 becomes 128.
    const int opacity = static_cast<int>(std::clamp(stamp.opacity, 0.0f, 1.0f) * 255.0f + 0.5f);
    return ForEachDabPixel(stamp, dest, [&](Color32& out, float u, float v) {
        const Color32 b = At(brush, u, v);
        const Color32 before = out;
        switch (blend) {
            case ColorBlend::UseControl:
                out = Over(control, MulByte(MulByte(b.a, control.a), opacity), out);
                break;
            case ColorBlend::UseBrush:
                out = Over(b, MulByte(b.a, opacity), out);
                break;
            case ColorBlend::AlphaOnly: {
                const int k = MulByte(b.a, opacity);
                // Moves part of the way to the control alpha: from 200 towards 0 at weight 128
                // leaves 100. RGB is untouched.
                out.a = Clamp255(out.a + Scale255(control.a - out.a, k));
                break;
            }
            // Handled before the loop; the case only completes the switch.
            case ColorBlend::Neutral:
                break;
        }
        return !(out == before);
    });
}

namespace {

template <TexturePaintPasses::LayerBlend B>
bool PaintLayerAs(const Texture* brush, const Texture& layer, const BrushStamp& stamp, int weight, bool height,
                  Color32 tint, Texture& dest) {
    using LB = TexturePaintPasses::LayerBlend;
    // Add and Sub measure from this centre, so at full weight a normal channel of 160 adds 32 and
    // one of 128 adds nothing.
    const int centre = height ? 0 : 128;  // normal maps store directions around 128, heights from 0
    return ForEachDabPixel(stamp, dest, [&](Color32& out, float u, float v) {
        // Without a brush, the whole square of the dab gets the full weight.
        const int k = brush ? MulByte(At(*brush, u, v).a, weight) : weight;
        if (k == 0) return false;
        const Color32 l = At(layer, u, v), before = out;
        // Mixes one channel, with the blend settled at compile time. Min and Max move towards the
        // smaller or larger value rather than jump to it: Min from 100 with source 60 at weight
        // 128 gives 80. The last branch is ColorRgbHeightA.
        auto one = [&](uint8_t& d, int src, int tintc) {
            if constexpr (B == LB::UseBrush) d = Clamp255(d + Scale255(src - d, k));
            else if constexpr (B == LB::Add) d = Clamp255(d + Scale255(src - centre, k));
            else if constexpr (B == LB::Sub) d = Clamp255(d - Scale255(src - centre, k));
            else if constexpr (B == LB::Min) d = Clamp255(d + Scale255(std::min<int>(d, src) - d, k));
            else if constexpr (B == LB::Max) d = Clamp255(d + Scale255(std::max<int>(d, src) - d, k));
            else d = Clamp255(d + Scale255(tintc - d, k));
        };
        one(out.r, l.r, tint.r), one(out.g, l.g, tint.g), one(out.b, l.b, tint.b);
        // Only this blend writes alpha: the layer's red channel is added as height and stops at
        // 255.
        if constexpr (B == LB::ColorRgbHeightA) out.a = Clamp255(out.a + Scale255(l.r, k));
        return !(out == before);
    });
}

}  // namespace

bool TexturePaintPasses::PaintLayer(const Texture* brush, const Texture& layer, const BrushStamp& stamp, float amount,
                                    LayerBlend blend, bool height, const Color& color, Texture& dest) {
    // Written as a negated comparison so that a NaN amount is refused too.
    if (!HasPixels(layer) || &layer == &dest || !(amount > 0)) return false;
    // A brush with no usable pixels counts as no brush, giving even coverage.
    if (brush && !HasPixels(*brush)) brush = nullptr;
    const int weight = static_cast<int>(std::clamp(amount, 0.0f, 1.0f) * 255.0f + 0.5f);
    const Color32 tint = Color32::From(color);
    // Turns the runtime blend into a template argument, so the pixel loop does not choose again
    // for each channel.
    switch (blend) {
        case LayerBlend::UseBrush: return PaintLayerAs<LayerBlend::UseBrush>(brush, layer, stamp, weight, height, tint, dest);
        case LayerBlend::Add: return PaintLayerAs<LayerBlend::Add>(brush, layer, stamp, weight, height, tint, dest);
        case LayerBlend::Sub: return PaintLayerAs<LayerBlend::Sub>(brush, layer, stamp, weight, height, tint, dest);
        case LayerBlend::Min: return PaintLayerAs<LayerBlend::Min>(brush, layer, stamp, weight, height, tint, dest);
        case LayerBlend::Max: return PaintLayerAs<LayerBlend::Max>(brush, layer, stamp, weight, height, tint, dest);
        case LayerBlend::ColorRgbHeightA:
            return PaintLayerAs<LayerBlend::ColorRgbHeightA>(brush, layer, stamp, weight, height, tint, dest);
    }
    return false;
}

}  // namespace rt
