/*
 * Gives game code checked access to a texture's CPU pixels. The pixel getters and setters and
 * ReadPixels first ask CheckReadable, which logs and refuses once Apply has given up readability.
 * Writes through SetPixel, SetPixels, SetPixels32 and ReadPixels leave the content version alone,
 * so Apply must follow a batch of them for a GPU copy to be refreshed. Reinitialize and
 * AdoptPixels replace the whole storage and mark the change themselves.
 */
#include "runtime/render/Texture2D.h"

#include <algorithm>

#include "runtime/core/Log.h"
#include "runtime/render/RenderSystem.h"
#include "runtime/render/RenderTexture.h"

namespace rt {
namespace {
// At this limit a square texture has 16384 * 16384 = 268,435,456 pixels, which is 1 GiB at four
// bytes each.
constexpr int kMaxSide = 16384;
}

Texture2D::Texture2D(int width, int height, TextureFormat format, bool mipChain) : _format(format), _mipChain(mipChain) {
    set_name("Texture2D");
    if (width < 0 || height < 0 || width > kMaxSide || height > kMaxSide) {
        // A constructor cannot return failure, so a bad size leaves a valid 0x0 texture, which
        // Texel and Sample answer with clear colours.
        Log::Warning("Texture2D: size {}x{} is out of range; made empty", width, height);
        width = height = 0;
    }
    Allocate(width, height);
}

bool Texture2D::CheckReadable(const char* what) const {
    if (_readable) return true;
    Log::Error("Texture2D {}: {} on a texture that is not readable", name(), what);
    return false;
}

Color Texture2D::GetPixel(int x, int y) const {
    if (!CheckReadable("GetPixel")) return Color::Clear();
    // Coordinates outside the texture follow the wrap mode here, whereas SetPixel ignores them.
    return Texel(x, y).ToColor();
}

void Texture2D::SetPixel(int x, int y, const Color& c) {
    if (!CheckReadable("SetPixel")) return;
    if (x < 0 || y < 0 || x >= _width || y >= _height) return;
    _pixels[static_cast<size_t>(y) * _width + x] = Color32::From(c);
}

std::vector<Color> Texture2D::GetPixels() const {
    std::vector<Color> out;
    if (!CheckReadable("GetPixels")) return out;
    out.reserve(_pixels.size());
    for (auto& p : _pixels) out.push_back(p.ToColor());
    return out;
}

void Texture2D::SetPixels(const std::vector<Color>& colors) { SetPixels(0, 0, _width, _height, colors); }

bool Texture2D::SetPixels(int x, int y, int w, int h, const std::vector<Color>& colors) {
    if (!CheckReadable("SetPixels")) return false;
    // The whole block is checked before the first write, so a refused call changes no pixel.
    if (x < 0 || y < 0 || w < 0 || h < 0 || x + w > _width || y + h > _height ||
        colors.size() != static_cast<size_t>(w) * static_cast<size_t>(h)) {
        Log::Error("Texture2D {}: SetPixels of {}x{} at ({}, {}) with {} colours does not fit {}x{}", name(), w, h, x, y,
                   colors.size(), _width, _height);
        return false;
    }
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            _pixels[static_cast<size_t>(y + j) * _width + (x + i)] = Color32::From(colors[static_cast<size_t>(j) * w + i]);
    return true;
}

std::vector<Color32> Texture2D::GetPixels32() const {
    if (!CheckReadable("GetPixels32")) return {};
    return _pixels;
}

void Texture2D::SetPixels32(const std::vector<Color32>& colors) {
    if (!CheckReadable("SetPixels32")) return;
    if (colors.size() != _pixels.size()) {
        Log::Error("Texture2D {}: SetPixels32 with {} colours for {}x{}", name(), colors.size(), _width, _height);
        return;
    }
    _pixels = colors;
}

void Texture2D::Apply(bool, bool makeNoLongerReadable) {
    MarkChanged();
    if (makeNoLongerReadable) _readable = false;
}

// A refused size keeps the old size and pixels, unlike the constructor, which falls back to empty.
bool Texture2D::Reinitialize(int width, int height) {
    if (width < 0 || height < 0 || width > kMaxSide || height > kMaxSide) {
        Log::Warning("Texture2D {}: size {}x{} is out of range", name(), width, height);
        return false;
    }
    Allocate(width, height);
    return true;
}

// The vector is moved from only after the checks pass, so on false the caller still has its
// pixels.
bool Texture2D::AdoptPixels(int width, int height, std::vector<Color32>&& pixels) {
    if (width < 0 || height < 0 || width > kMaxSide || height > kMaxSide ||
        pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height)) {
        Log::Warning("Texture2D {}: {} pixels do not make {}x{}", name(), pixels.size(), width, height);
        return false;
    }
    _width = width, _height = height;
    _pixels = std::move(pixels);
    MarkChanged();
    return true;
}

// Reads from the active render texture if there is one, else from the engine's screen; with
// neither it logs an error and changes nothing.
void Texture2D::ReadPixels(const RectInt& src, int destX, int destY, bool) {
    if (!CheckReadable("ReadPixels")) return;
    RenderTexture* active = RenderTexture::active();
    const std::vector<Color32>* from = nullptr;
    std::vector<Color32> screen;
    int sw = 0, sh = 0;
    if (active) {
        if (!active->IsCreated()) active->Create();
        from = &active->pixels();
        sw = active->width(), sh = active->height();
    } else if (Engine::HasCurrent()) {
        auto& rs = RenderSystem::Get();
        sw = rs.screenWidth(), sh = rs.screenHeight();
        screen = rs.ReadScreen();
        // A screen that could not be read becomes transparent black of the expected size, which
        // keeps the indexing below in range.
        if (screen.size() != static_cast<size_t>(sw) * sh) screen.assign(static_cast<size_t>(sw) * sh, Color32{});
        from = &screen;
    } else {
        Log::Error("Texture2D {}: ReadPixels with no render target", name());
        return;
    }
    bool clipped = false;
    for (int j = 0; j < src.height; ++j) {
        for (int i = 0; i < src.width; ++i) {
            int sx = src.x + i, sy = src.y + j, dx = destX + i, dy = destY + j;
            // Each pixel is tested against both sides, so the rest keeps its place. With src.x =
            // -2 and width 5, columns 0 and 1 are skipped and column 2 copies source x 0 to destX
            // + 2. One warning covers the whole call.
            if (sx < 0 || sy < 0 || sx >= sw || sy >= sh || dx < 0 || dy < 0 || dx >= _width || dy >= _height) {
                clipped = true;
                continue;
            }
            _pixels[static_cast<size_t>(dy) * _width + dx] = (*from)[static_cast<size_t>(sy) * sw + sx];
        }
    }
    if (clipped)
        Log::Warning("Texture2D {}: ReadPixels of ({}, {}, {}x{}) from {}x{} into {}x{} at ({}, {}) was clipped", name(),
                     src.x, src.y, src.width, src.height, sw, sh, _width, _height, destX, destY);
}

// Made on first use and never deleted, so callers share one object and must not free it. Its
// destructor, and with it the gone listener, does not run at exit.
Texture2D* Texture2D::whiteTexture() {
    static Texture2D* white = [] {
        auto* t = new Texture2D(1, 1);
        t->set_name("white");
        t->mutablePixels()[0] = {255, 255, 255, 255};
        return t;
    }();
    return white;
}

}  // namespace rt
