/*
 * Holds the pixel storage and the sampling rules that texture classes inherit. Sample turns
 * texture coordinates into texel positions and reads them through Texel, which applies the wrap
 * mode. Allocate replaces the storage and bumps the content version. The destructor reports the
 * instance id to one process-wide listener, if set.
 */
#include "runtime/render/Texture.h"

#include <algorithm>
#include <cmath>

namespace rt {
namespace {
void (*g_gone)(int) = nullptr;

uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// Brings an index into [0, n - 1]; n must be above zero, which Texel checks first. For Mirror with
// n = 4 the period is 8: index 4 gives 7 - 4 = 3, and -1 becomes 7 and gives 0.
int Wrap(int i, int n, TextureWrapMode mode) {
    switch (mode) {
        case TextureWrapMode::Clamp: return std::clamp(i, 0, n - 1);
        case TextureWrapMode::Repeat: { int r = i % n; return r < 0 ? r + n : r; }
        case TextureWrapMode::Mirror: {
            int period = 2 * n;
            int r = i % period;
            if (r < 0) r += period;
            return r < n ? r : period - 1 - r;
        }
    }
    return 0;
}
}  // namespace

Color32 Color32::From(const Color& c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

Texture::~Texture() {
    if (g_gone) g_gone(GetInstanceID());
}

void Texture::SetGoneListener(void (*fn)(int)) { g_gone = fn; }

void Texture::Allocate(int w, int h) {
    _width = std::max(w, 0);
    _height = std::max(h, 0);
    _pixels.assign(static_cast<size_t>(_width) * static_cast<size_t>(_height), Color32{});
    MarkChanged();
}

Color32 Texture::Texel(int x, int y) const {
    if (_width == 0 || _height == 0) return {};
    x = Wrap(x, _width, _wrap);
    y = Wrap(y, _height, _wrap);
    return _pixels[static_cast<size_t>(y) * _width + x];
}

Color Texture::Sample(float u, float v) const {
    if (_width == 0 || _height == 0) return Color::Clear();
    if (!std::isfinite(u) || !std::isfinite(v)) return Color::Clear();
    // Texel centres lie at half positions, hence the shift. At width 4, u = 0.5 gives fx = 1.5, an
    // even mix of texels 1 and 2; Point adds the half back and picks texel 2.
    float fx = u * _width - 0.5f, fy = v * _height - 0.5f;
    if (_filter == FilterMode::Point) {
        return Texel(static_cast<int>(std::floor(fx + 0.5f)), static_cast<int>(std::floor(fy + 0.5f))).ToColor();
    }
    int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    float tx = fx - x0, ty = fy - y0;
    Color a = Texel(x0, y0).ToColor(), b = Texel(x0 + 1, y0).ToColor();
    Color c = Texel(x0, y0 + 1).ToColor(), d = Texel(x0 + 1, y0 + 1).ToColor();
    auto mix = [&](float p, float q, float r, float s) {
        return (p * (1 - tx) + q * tx) * (1 - ty) + (r * (1 - tx) + s * tx) * ty;
    };
    return {mix(a.r, b.r, c.r, d.r), mix(a.g, b.g, c.g, d.g), mix(a.b, b.b, c.b, d.b), mix(a.a, b.a, c.a, d.a)};
}

}  // namespace rt
