#pragma once
#include <memory>
#include <optional>
#include <string_view>

#include "runtime/core/Math.h"
#include "runtime/render/Texture2D.h"

namespace rt {
class Texture;
}

namespace sushi {

// A source rectangle in pixels of a texture, from its bottom-left corner.
struct PixelRect {
    float x = 0, y = 0, width = 0, height = 0;
};

// Texture helpers of the photo topping: resizing and masking through the image passes, and
// PNG files in the app's data directory. The new textures belong to the caller.
class TextureUtils {
public:
    TextureUtils() = delete;

    struct ScaleOffset {
        rt::Vec2 scale{1, 1}, offset{0, 0};
    };
    // The texture-coordinate scale and offset that fit the middle of `sourceRect` of a W x H
    // texture into a dw x dh picture without stretching it: the rectangle's shorter side fills
    // the picture, centred on the rectangle's centre.
    static ScaleOffset ResizeScaleOffset(int W, int H, const PixelRect& sourceRect, int dw, int dh);

    // `texture` (the rectangle of it, else the whole) copied into a new dw x dh texture. None
    // without a texture or with an empty size or rectangle.
    static std::unique_ptr<rt::Texture2D> GetResized(const rt::Texture* texture, int destWidthPixel, int destHeightPixel,
                                                     std::optional<PixelRect> sourceRect = std::nullopt);

    // A new texture of the texture's size: the texture where `maskTexture` is opaque and
    // `baseColor` where it is clear, with `overlayTexture` (when set) drawn over it.
    static std::unique_ptr<rt::Texture2D> GetMaskedTexture(const rt::Texture* texture, const rt::Texture* maskTexture,
                                                           const rt::Color& baseColor,
                                                           const rt::Texture* overlayTexture = nullptr);

    // Writes the texture as PNG to <data directory>/<directoryName>/<fileName> (through a
    // temporary file), creating the directory. False, with a log line, when there is no texture,
    // a name is unsafe, or the file cannot be written.
    static bool SaveTextureAsPNG(const rt::Texture2D* texture, std::string_view directoryName, std::string_view fileName);

    // The texture saved at that place; none (with a log line) when the file is missing, unsafe
    // to name, or not a sound PNG file.
    static std::unique_ptr<rt::Texture2D> LoadTextureFromPNG(std::string_view directoryName, std::string_view fileName,
                                                             bool markNonReadable = false);

    // Files larger than this are refused unread.
    static constexpr size_t kMaxPngBytes = 64u << 20;
};

}  // namespace sushi
