#include "runtime/render/ImagePasses.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "runtime/core/Log.h"
#include "runtime/render/Graphics.h"
#include "runtime/render/Material.h"
#include "runtime/render/RenderTexture.h"

namespace rt {
namespace {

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

// a * b / 255, rounded, for bytes.
inline int MulByte(int a, int b) {
    int v = a * b + 128;
    return (v + (v >> 8)) >> 8;
}

// `s` with alpha `sa` (0..255) over `d`, straight alpha.
inline Color32 Over(Color32 s, int sa, Color32 d) {
    if (sa >= 255) return {s.r, s.g, s.b, 255};
    if (sa <= 0) return d;
    const int A = sa * 255, D = d.a * (255 - sa), T = A + D;  // T is the result's alpha times 255
    const float inv = 1.0f / static_cast<float>(T);
    auto mix = [&](int sc, int dc) { return static_cast<uint8_t>(static_cast<float>(sc * A + dc * D) * inv + 0.5f); };
    return {mix(s.r, d.r), mix(s.g, d.g), mix(s.b, d.b), static_cast<uint8_t>((T + 127) / 255)};
}

// Bilinear sample of `t` at texel coordinates (fx, fy) measured from texel centres, clamped to
// the edges; colour channels 0..255 as floats.
struct Rgba {
    float r, g, b, a;
};
inline Rgba Bilinear(const Color32* px, int w, int h, float fx, float fy) {
    fx = std::clamp(fx, 0.0f, static_cast<float>(w - 1));
    fy = std::clamp(fy, 0.0f, static_cast<float>(h - 1));
    const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
    const int x1 = std::min(x0 + 1, w - 1), y1 = std::min(y0 + 1, h - 1);
    const float tx = fx - x0, ty = fy - y0;
    const Color32 a = px[static_cast<size_t>(y0) * w + x0], b = px[static_cast<size_t>(y0) * w + x1];
    const Color32 c = px[static_cast<size_t>(y1) * w + x0], d = px[static_cast<size_t>(y1) * w + x1];
    const float wa = (1 - tx) * (1 - ty), wb = tx * (1 - ty), wc = (1 - tx) * ty, wd = tx * ty;
    return {a.r * wa + b.r * wb + c.r * wc + d.r * wd, a.g * wa + b.g * wb + c.g * wc + d.g * wd,
            a.b * wa + b.b * wb + c.b * wc + d.b * wd, a.a * wa + b.a * wb + c.a * wc + d.a * wd};
}

inline uint8_t ToByte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 255.0f) + 0.5f); }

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
        for (int x = 0; x < w; ++x) o[x] = Over(m[x], MulByte(m[x].a, k[x].a), base32);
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

bool ImagePasses::StampBrush(const Texture& brush, const BrushStamp& st, Texture& dest) {
    if (!HasPixels(dest) || !HasPixels(brush) || &brush == &dest) return false;
    if (!std::isfinite(st.uv.x) || !std::isfinite(st.uv.y) || !std::isfinite(st.scale) || !std::isfinite(st.rotation) ||
        st.scale <= 0)
        return false;
    const int w = dest.width(), h = dest.height(), bw = brush.width(), bh = brush.height();
    const float cx = st.uv.x * w, cy = st.uv.y * h;
    const float sx = st.scale * w, sy = st.scale * h;  // the dab's sides in pixels
    const float rad = st.rotation * math::kDeg2Rad, cs = std::cos(rad), sn = std::sin(rad);
    const float ex = 0.5f * (std::abs(cs) * sx + std::abs(sn) * sy), ey = 0.5f * (std::abs(sn) * sx + std::abs(cs) * sy);
    // The box of pixels whose centres may lie inside the turned square, clipped to the target.
    const float fx0 = std::max(0.0f, std::floor(cx - ex)), fx1 = std::min(static_cast<float>(w - 1), std::ceil(cx + ex));
    const float fy0 = std::max(0.0f, std::floor(cy - ey)), fy1 = std::min(static_cast<float>(h - 1), std::ceil(cy + ey));
    if (fx0 > fx1 || fy0 > fy1) return false;
    const int x0 = static_cast<int>(fx0), x1 = static_cast<int>(fx1), y0 = static_cast<int>(fy0), y1 = static_cast<int>(fy1);

    const float opacity = std::clamp(std::isfinite(st.opacity) ? st.opacity : 0.0f, 0.0f, 1.0f);
    const float tr = std::max(st.color.r, 0.0f), tg = std::max(st.color.g, 0.0f), tb = std::max(st.color.b, 0.0f);
    const float ta = std::clamp(st.color.a, 0.0f, 1.0f) * opacity;
    // Target pixel offsets to brush texel coordinates: turn back by the rotation, then scale.
    const float ux = cs / sx * bw, uy = sn / sx * bw, vx = -sn / sy * bh, vy = cs / sy * bh;
    const Color32* bp = brush.pixels().data();
    Color32* out = dest.mutablePixels().data();
    bool touched = false;
    for (int y = y0; y <= y1; ++y) {
        const float py = y + 0.5f - cy;
        for (int x = x0; x <= x1; ++x) {
            const float px = x + 0.5f - cx;
            const float bu = px * ux + py * uy + 0.5f * bw, bv = px * vx + py * vy + 0.5f * bh;
            if (bu < 0 || bv < 0 || bu >= bw || bv >= bh) continue;
            const Rgba b = Bilinear(bp, bw, bh, bu - 0.5f, bv - 0.5f);
            const int sa = ToByte(b.a * ta);
            if (sa == 0) continue;
            Color32& o = out[static_cast<size_t>(y) * w + x];
            o = Over({ToByte(b.r * tr), ToByte(b.g * tg), ToByte(b.b * tb), 255}, sa, o);
            touched = true;
        }
    }
    if (touched) dest.MarkChanged();
    return touched;
}

}  // namespace rt
