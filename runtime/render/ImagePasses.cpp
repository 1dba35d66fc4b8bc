/*
 * Masks, blends and brush-stamps images on the CPU. During static initialisation each operation is
 * registered with Graphics under its shader name; the registered function reads the material's
 * properties and calls the matching ImagePasses method. Those methods work row by row, with
 * SourceRow bringing a source of another size to the target's width. StampBrushWith handles the
 * geometry of a dab and leaves the pixels of each row to the plain or the SIMD row function.
 */
#include "runtime/render/ImagePasses.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "runtime/core/Log.h"
#include "runtime/render/BrushRow.h"
#include "runtime/render/PixelMath.h"

using namespace rt::pixel;
#include "runtime/render/Graphics.h"
#include "runtime/render/Material.h"
#include "runtime/render/RenderTexture.h"

namespace rt {
namespace {

// Also compares the pixel count with the size, because the loops here index the array by width and
// height without further checks.
bool HasPixels(const Texture& t) {
    return t.width() > 0 && t.height() > 0 &&
           t.pixels().size() == static_cast<size_t>(t.width()) * static_cast<size_t>(t.height());
}

// Row `y` of `src` as seen across a w x h target: the texture's own row when the sizes match
// (sampling at texel centres is then exact), else sampled by the texture's filter and wrap.
const Color32* SourceRow(const Texture& src, int w, int h, int y, std::vector<Color32>& scratch) {
    if (src.width() == w && src.height() == h && HasPixels(src)) return src.pixels().data() + static_cast<size_t>(y) * w;
    scratch.resize(static_cast<size_t>(w));
    const float v = (y + 0.5f) / h;
    for (int x = 0; x < w; ++x) scratch[static_cast<size_t>(x)] = Color32::From(src.Sample((x + 0.5f) / w, v));
    return scratch.data();
}

// Graphics::Blit compares only the source its caller passed; when that is null the material's
// "_MainTex" takes its place and may be the target itself.
bool SameTexture(const BlitContext& c, const char* shader) {
    if (c.source != c.dest) return false;
    Log::Warning("Graphics.Blit: '{}' cannot read and write the same texture; nothing drawn", shader);
    return true;
}

const bool g_registered = [] {
    Graphics::RegisterPass(ImagePasses::kAlphaMaskShader, [](const BlitContext& c) {
        if (SameTexture(c, ImagePasses::kAlphaMaskShader)) return;
        const Texture* mask = c.material ? c.material->GetTexture("_Mask") : nullptr;
        const Color base = c.material ? c.material->GetColor("_BaseColor") : Color::Clear();
        if (mask == c.dest) {
            Log::Warning("Graphics.Blit: the mask is the target; nothing drawn");
            return;
        }
        ImagePasses::AlphaMask(c.source, mask, base, *c.dest);
    });
    Graphics::RegisterPass(ImagePasses::kAlphaBlendedShader, [](const BlitContext& c) {
        if (!c.source || SameTexture(c, ImagePasses::kAlphaBlendedShader)) return;
        ImagePasses::AlphaBlend(*c.source, *c.dest);
    });
    // A source other than the target is first copied over it; otherwise the dab goes onto what the
    // target already holds. The copy is marked changed on its own, as the dab may be absent or
    // miss.
    Graphics::RegisterPass(ImagePasses::kBrushStampShader, [](const BlitContext& c) {
        if (c.source && c.source != c.dest) {
            std::vector<Color32> scratch;
            const int w = c.dest->width(), h = c.dest->height();
            auto& out = c.dest->mutablePixels();
            for (int y = 0; y < h; ++y) {
                const Color32* row = SourceRow(*c.source, w, h, y, scratch);
                std::copy(row, row + w, out.begin() + static_cast<ptrdiff_t>(y) * w);
            }
            c.dest->MarkChanged();
        }
        const Texture* brush = c.material ? c.material->GetTexture("_Brush") : nullptr;
        // A brush implies a material, so the reads below need no null check.
        if (!brush || brush == c.dest) return;
        BrushStamp s;
        const Vec4 uv = c.material->GetVector("_PaintUV");
        s.uv = {uv.x, uv.y};
        s.scale = c.material->GetFloat("_BrushScale");
        s.rotation = c.material->GetFloat("_BrushRotation");
        s.color = c.material->HasProperty("_ControlColor") ? c.material->GetColor("_ControlColor") : Color::White();
        s.opacity = c.material->HasProperty("_BrushOpacity") ? c.material->GetFloat("_BrushOpacity") : 1.0f;
        ImagePasses::StampBrush(*brush, s, *c.dest);
    });
    return true;
}();

}  // namespace

// The picture's alpha is multiplied by the mask's alpha, and the result is laid over `base`. A
// missing picture or mask counts as opaque white. The base's alpha is the same for the whole
// image, so the branch on it stays outside the pixel loops.
void ImagePasses::AlphaMask(const Texture* main, const Texture* mask, const Color& base, Texture& dest) {
    if (!HasPixels(dest)) return;
    const int w = dest.width(), h = dest.height();
    const Color32 base32 = Color32::From(base);
    const Color32 white{255, 255, 255, 255};
    const bool hasMain = main && HasPixels(*main), hasMask = mask && HasPixels(*mask);
    std::vector<Color32> mainScratch, maskScratch, whiteRow;
    if (!hasMain || !hasMask) whiteRow.assign(static_cast<size_t>(w), white);
    auto& out = dest.mutablePixels();
    for (int y = 0; y < h; ++y) {
        const Color32* m = hasMain ? SourceRow(*main, w, h, y, mainScratch) : whiteRow.data();
        const Color32* k = hasMask ? SourceRow(*mask, w, h, y, maskScratch) : whiteRow.data();
        Color32* o = out.data() + static_cast<size_t>(y) * w;
        if (base32.a == 255) {
            // Over an opaque base: a plain mix, written without branches so it vectorises.
            for (int x = 0; x < w; ++x) {
                const int sa = MulByte(m[x].a, k[x].a), kb = 255 - sa;
                auto mix = [&](int sc, int bc) {
                    int v = sc * sa + bc * kb + 128;
                    // Divides by 255 with rounding, using only shifts. Mixing 200 over 100 at sa =
                    // 128 gives 25600 + 12700 + 128 = 38428, then (38428 + 150) >> 8 = 150.
                    return static_cast<uint8_t>((v + (v >> 8)) >> 8);
                };
                o[x] = {mix(m[x].r, base32.r), mix(m[x].g, base32.g), mix(m[x].b, base32.b), 255};
            }
        } else if (base32.a == 0) {
            // Over nothing: the picture's colour with the masked alpha.
            for (int x = 0; x < w; ++x) {
                const int sa = MulByte(m[x].a, k[x].a);
                // Pixels masked out completely take the base's colour along with its zero alpha.
                o[x] = sa ? Color32{m[x].r, m[x].g, m[x].b, static_cast<uint8_t>(sa)} : base32;
            }
        } else {
            for (int x = 0; x < w; ++x) o[x] = Over(m[x], MulByte(m[x].a, k[x].a), base32);
        }
    }
    dest.MarkChanged();
}

void ImagePasses::AlphaBlend(const Texture& source, Texture& dest) {
    if (!HasPixels(dest) || !HasPixels(source) || &source == &dest) return;
    const int w = dest.width(), h = dest.height();
    std::vector<Color32> scratch;
    auto& out = dest.mutablePixels();
    for (int y = 0; y < h; ++y) {
        const Color32* s = SourceRow(source, w, h, y, scratch);
        Color32* o = out.data() + static_cast<size_t>(y) * w;
        for (int x = 0; x < w; ++x) o[x] = Over(s[x], s[x].a, o[x]);
    }
    dest.MarkChanged();
}

// StampBrushWith takes the SIMD choice as an argument, so either row function can be asked for
// directly.
bool ImagePasses::StampBrush(const Texture& brush, const BrushStamp& stamp, Texture& dest) {
    return StampBrushWith(brush, stamp, dest, BrushSimdAvailable());
}

// Returns whether a pixel was touched. Non-finite placement or a scale of zero or less is refused
// up front, since the scale becomes a divisor below.
bool StampBrushWith(const Texture& brush, const BrushStamp& st, Texture& dest, bool simd) {
    if (!HasPixels(dest) || !HasPixels(brush) || &brush == &dest) return false;
    if (!std::isfinite(st.uv.x) || !std::isfinite(st.uv.y) || !std::isfinite(st.scale) || !std::isfinite(st.rotation) ||
        st.scale <= 0)
        return false;
    const int w = dest.width(), h = dest.height(), bw = brush.width(), bh = brush.height();
    const float cx = st.uv.x * w, cy = st.uv.y * h;
    const float sx = st.scale * w, sy = st.scale * h;  // the dab's sides in pixels
    const float rad = st.rotation * math::kDeg2Rad, cs = std::cos(rad), sn = std::sin(rad);
    // Half the width and height of the upright box around the turned square: a 10x10 dab at 45
    // degrees gives 0.5 * (7.07 + 7.07) = 7.07 each way.
    const float ex = 0.5f * (std::abs(cs) * sx + std::abs(sn) * sy), ey = 0.5f * (std::abs(sn) * sx + std::abs(cs) * sy);
    // The box of pixels whose centres may lie inside the turned square, clipped to the target.
    const float fx0 = std::max(0.0f, std::floor(cx - ex)), fx1 = std::min(static_cast<float>(w - 1), std::ceil(cx + ex));
    const float fy0 = std::max(0.0f, std::floor(cy - ey)), fy1 = std::min(static_cast<float>(h - 1), std::ceil(cy + ey));
    // Tested while still in float, so a dab far outside the target returns before its bounds are
    // converted to int.
    if (fx0 > fx1 || fy0 > fy1) return false;
    const int x0 = static_cast<int>(fx0), x1 = static_cast<int>(fx1), y0 = static_cast<int>(fy0), y1 = static_cast<int>(fy1);

    const float opacity = std::clamp(std::isfinite(st.opacity) ? st.opacity : 0.0f, 0.0f, 1.0f);
    // Tints as multipliers out of 256 (a colour above one saturates, as a byte would).
    auto tint = [](float v) { return static_cast<int>(std::lround(std::clamp(std::isfinite(v) ? v : 0.0f, 0.0f, 1.0f) * 256)); };
    // 0.5 becomes 128. Opacity is folded into the alpha tint: alpha 0.5 at opacity 0.5 gives 64.
    const int tr = tint(st.color.r), tg = tint(st.color.g), tb = tint(st.color.b), ta = tint(st.color.a * opacity);
    const BrushTexels brushInfo{brush.pixels().data(), bw, bh, tr, tg, tb, ta};
    // Target pixel offsets to brush texel coordinates: turn back by the rotation, then scale.
    const float ux = cs / sx * bw, uy = sn / sx * bw, vx = -sn / sy * bh, vy = cs / sy * bh;
    Color32* out = dest.mutablePixels().data();
    bool touched = false;
    // Along a row, bu and bv are linear in x: keep to the span where both lie inside the brush
    // (one pixel of margin; the test below decides).
    auto clip = [](float k, float c, float limit, float& lo, float& hi) {
        if (std::abs(k) < 1e-12f) {
            if (c < 0 || c >= limit) lo = 1, hi = 0;
            return;
        }
        float a = -c / k, b = (limit - c) / k;
        if (a > b) std::swap(a, b);
        lo = std::max(lo, a), hi = std::min(hi, b);
    };
    for (int y = y0; y <= y1; ++y) {
        const float py = y + 0.5f - cy;
        float lo = x0 + 0.5f - cx, hi = x1 + 0.5f - cx;
        clip(ux, py * uy + 0.5f * bw, static_cast<float>(bw), lo, hi);
        clip(vx, py * vy + 0.5f * bh, static_cast<float>(bh), lo, hi);
        // Negated so that a NaN bound skips the row as well.
        if (!(lo <= hi)) continue;
        // Turns centre offsets back into pixel numbers: with cx = 20, lo = -16 gives 3.5, floored
        // to 3, less one for the margin.
        const int xs = std::max(x0, static_cast<int>(std::floor(lo + cx - 0.5f)) - 1);
        const int xe = std::min(x1, static_cast<int>(std::ceil(hi + cx - 0.5f)) + 1);
        if (xs > xe) continue;
        // Brush coordinates in 16.16 fixed point, stepped along the row.
        const float px0 = xs + 0.5f - cx;
        BrushRow r;
        // The row's start is computed afresh, so rounding in the steps du and dv does not build up
        // from row to row. 1.5 texels are stored as 98304.
        r.fu = static_cast<int64_t>(std::lround((px0 * ux + py * uy + 0.5f * bw) * 65536.0f));
        r.fv = static_cast<int64_t>(std::lround((px0 * vx + py * vy + 0.5f * bh) * 65536.0f));
        r.du = std::lround(ux * 65536.0f), r.dv = std::lround(vx * 65536.0f);
        r.count = xe - xs + 1;
        Color32* row = out + static_cast<size_t>(y) * w + xs;
        // |= rather than ||, which would stop stamping rows after the first one touched.
        touched |= simd ? StampBrushRowSimd(brushInfo, r, row) : StampBrushRow(brushInfo, r, row);
    }
    if (touched) dest.MarkChanged();
    return touched;
}

}  // namespace rt
