#pragma once
#include "runtime/render/ImagePasses.h"
#include "runtime/render/Texture.h"

namespace rt {

// Painting into a texture with a brush dab, for colour, normal and height maps. Each runs
// through Graphics::Blit under its shader name and changes only the pixels under the dab; a
// blit source is copied into the target first, without one the dab lands on what it holds.
// Properties: "_PaintUV" (x, y), "_Brush", "_BrushScale", "_BrushRotation"; colour: "_ControlColor";
// normal: "_BrushNormal", "_NormalBlend"; height: "_BrushHeight", "_HeightBlend", "_Color".
// The first enabled blend keyword of the pass chooses how the dab mixes with what is there.
class TexturePaintPasses {
public:
    static constexpr const char* kMainShader = "Hidden/TexturePaint/Main";
    static constexpr const char* kNormalShader = "Hidden/TexturePaint/Normal";
    static constexpr const char* kHeightShader = "Hidden/TexturePaint/Height";

    enum class ColorBlend { UseControl, UseBrush, Neutral, AlphaOnly };
    enum class LayerBlend { UseBrush, Add, Sub, Min, Max, ColorRgbHeightA };

    // The dab's coverage comes from the brush's alpha. Colour: UseControl paints the control
    // colour, UseBrush the brush's own colours, Neutral the brush tinted by the control colour,
    // AlphaOnly moves only the alpha towards the control colour's.
    static bool PaintColor(const Texture& brush, const BrushStamp& stamp, ColorBlend blend, Texture& dest);
    // Normal and height maps: `layer` is sampled under the dab and mixed by `amount` (0..1)
    // times the brush's coverage. ColorRgbHeightA (height only) paints `color` into RGB and adds
    // height into alpha.
    static bool PaintLayer(const Texture* brush, const Texture& layer, const BrushStamp& stamp, float amount,
                           LayerBlend blend, bool height, const Color& color, Texture& dest);
};

}  // namespace rt
