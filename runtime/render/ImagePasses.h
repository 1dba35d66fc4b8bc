#pragma once
#include "runtime/core/Math.h"
#include "runtime/render/Texture.h"

namespace rt {

// One dab of a brush: where, how large, turned how far, tinted how.
struct BrushStamp {
    Vec2 uv{0.5f, 0.5f};          // centre, in the target's texture coordinates
    float scale = 0.1f;           // side of the dab as a fraction of the target's width (and height)
    float rotation = 0;           // degrees, anticlockwise
    Color color = Color::White(); // multiplies the brush's texels
    float opacity = 1;            // multiplies the brush's alpha
};

// The image passes the game's materials name, on the CPU. Each also runs through Graphics::Blit
// under its shader name (registered at start-up). Colours compose with the straight-alpha "over"
// rule: out.a = s.a + d.a (1 - s.a), out.rgb = (s.rgb s.a + d.rgb d.a (1 - s.a)) / out.a, so a
// transparent background never darkens the edges of what is drawn over it.
class ImagePasses {
public:
    static constexpr const char* kAlphaMaskShader = "Custom/AlphaMaskShader";
    static constexpr const char* kAlphaBlendedShader = "Mobile/Particles/Alpha Blended";
    static constexpr const char* kBrushStampShader = "Hidden/BrushStamp";

    // Every pixel of `dest` becomes `main` (its alpha multiplied by the alpha of `mask`) over
    // `base`: the picture where the mask is opaque, the base colour where it is clear. Both
    // sources are sampled across the whole of `dest`; a missing one reads as opaque white.
    // Material form: "_MainTex", "_Mask", "_BaseColor".
    static void AlphaMask(const Texture* main, const Texture* mask, const Color& base, Texture& dest);

    // Draws `source` over what `dest` holds. Material form: "_MainTex"; no source draws nothing.
    static void AlphaBlend(const Texture& source, Texture& dest);

    // Stamps `brush` (tinted, over what `dest` holds) into the square the stamp covers, touching
    // only the pixels inside its bounding box. False when it covers no pixel. Material form:
    // "_Brush", "_PaintUV" (x, y), "_BrushScale", "_BrushRotation", "_ControlColor" (white when
    // unset), "_BrushOpacity" (1 when unset); a blit source is copied into the target first, and
    // without one the stamp lands on what the target holds.
    static bool StampBrush(const Texture& brush, const BrushStamp& stamp, Texture& dest);
};

}  // namespace rt
