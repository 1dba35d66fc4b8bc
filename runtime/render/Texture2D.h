#pragma once
#include <vector>

#include "runtime/render/Texture.h"

namespace rt {

enum class TextureFormat { RGBA32, ARGB32, RGB24, Alpha8 };

struct RectInt {
    int x = 0, y = 0, width = 0, height = 0;
};

// A texture whose pixels the game reads and writes. Writes change the CPU pixels at once; Apply
// tells the GPU copy to follow.
class Texture2D : public Texture {
public:
    Texture2D() : Texture2D(2, 2) {}
    Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32, bool mipChain = false);

    TextureFormat format() const { return _format; }
    bool mipChain() const { return _mipChain; }
    // False after Apply(makeNoLongerReadable = true): reads then fail with an error line.
    bool isReadable() const { return _readable; }

    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, const Color& c);
    Color GetPixelBilinear(float u, float v) const { return Sample(u, v); }
    std::vector<Color> GetPixels() const;
    void SetPixels(const std::vector<Color>& colors);
    std::vector<Color32> GetPixels32() const;
    void SetPixels32(const std::vector<Color32>& colors);
    // A block of pixels: x, y, w, h must lie inside the texture.
    bool SetPixels(int x, int y, int w, int h, const std::vector<Color>& colors);

    void Apply(bool updateMipmaps = true, bool makeNoLongerReadable = false);
    // New size and format; pixels become transparent black.
    bool Reinitialize(int width, int height);
    // New size with these pixels (width*height, bottom row first), taken over without a copy.
    bool AdoptPixels(int width, int height, std::vector<Color32>&& pixels);

    // Copies `source` of the active render texture (or the screen) to (destX, destY) here.
    // Parts outside either side are skipped with a warning.
    void ReadPixels(const RectInt& source, int destX, int destY, bool recalculateMipMaps = true);

    // A 1x1 white texture for untextured draws.
    static Texture2D* whiteTexture();

private:
    bool CheckReadable(const char* what) const;

    TextureFormat _format = TextureFormat::RGBA32;
    bool _mipChain = false;
    bool _readable = true;
};

}  // namespace rt
