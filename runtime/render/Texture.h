#pragma once
#include <cstdint>
#include <vector>

#include "runtime/core/Math.h"
#include "runtime/core/Object.h"

namespace rt {

// One RGBA8 pixel.
struct Color32 {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Color32&) const = default;
    static Color32 From(const Color& c);
    Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
};

enum class TextureWrapMode { Repeat, Clamp, Mirror };
enum class FilterMode { Point, Bilinear, Trilinear };

// Pixels on the CPU (RGBA8, rows bottom to top) are the one source of truth; a GPU back end mirrors
// them. Texture2D and RenderTexture share the sampling rules.
class Texture : public Object {
public:
    ~Texture() override;

    int width() const { return _width; }
    int height() const { return _height; }
    TextureWrapMode wrapMode() const { return _wrap; }
    void set_wrapMode(TextureWrapMode w) { _wrap = w; }
    FilterMode filterMode() const { return _filter; }
    void set_filterMode(FilterMode f) { _filter = f; }

    // Raw pixels, width*height, row 0 at the bottom.
    const std::vector<Color32>& pixels() const { return _pixels; }
    std::vector<Color32>& mutablePixels() { return _pixels; }

    // The pixel at integer coordinates after the wrap mode (Clamp clamps, Repeat wraps).
    Color32 Texel(int x, int y) const;
    // The colour at texture coordinates (0..1 across), by the filter mode.
    Color Sample(float u, float v) const;

    // Bumped when the CPU pixels change so that a GPU copy is refreshed.
    uint64_t contentVersion() const { return _contentVersion; }
    void MarkChanged() { ++_contentVersion; }

    // Called when any texture goes away, so back ends can drop their copy (one listener).
    static void SetGoneListener(void (*fn)(int instanceId));

protected:
    void Allocate(int w, int h);

    int _width = 0, _height = 0;
    TextureWrapMode _wrap = TextureWrapMode::Repeat;
    FilterMode _filter = FilterMode::Bilinear;
    std::vector<Color32> _pixels;
    uint64_t _contentVersion = 1;
};

}  // namespace rt
