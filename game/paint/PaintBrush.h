#pragma once
#include <algorithm>
#include <cmath>

#include "runtime/core/Fields.h"
#include "runtime/core/Math.h"
#include "runtime/core/Ref.h"
#include "runtime/render/Texture.h"

namespace sushi {

// One stamp's settings: the dab's textures, size, turn, colour and blending. A plain value the
// painters configure and hand to a DynamicCanvas with every stamp.
class PaintBrush {
public:
    enum class ColorBlendType { UseColor = 0, UseBrush = 1, Neutral = 2, AlphaOnly = 3 };
    enum class NormalBlendType { UseBrush = 0, Add = 1, Sub = 2, Min = 3, Max = 4 };
    enum class HeightBlendType { UseBrush = 0, Add = 1, Sub = 2, Min = 3, Max = 4, ColorRGB_HeightA = 5 };

    rt::Ref<rt::Texture> brushTexture;        // serialized
    rt::Ref<rt::Texture> brushNormalTexture;  // serialized
    rt::Ref<rt::Texture> brushHeightTexture;  // serialized
    float brushScale = 0.1f;                  // serialized
    float brushRotation = 0;                  // serialized, degrees
    float brushNormalBlend = 0.1f;            // serialized
    float brushHeightBlend = 0.1f;            // serialized
    rt::Color brushColor{0, 0, 0, 0};         // serialized
    ColorBlendType colorBlendType = ColorBlendType::UseColor;        // serialized
    NormalBlendType normalBlendType = NormalBlendType::UseBrush;     // serialized
    HeightBlendType heightBlendType = HeightBlendType::UseBrush;     // serialized

    static void Describe(rt::StructFields<PaintBrush>& f) {
        f.Field("brushTexture", &PaintBrush::brushTexture)
            .Field("brushNormalTexture", &PaintBrush::brushNormalTexture)
            .Field("brushHeightTexture", &PaintBrush::brushHeightTexture)
            .Field("brushScale", &PaintBrush::brushScale)
            .Field("brushRotation", &PaintBrush::brushRotation)
            .Field("brushNormalBlend", &PaintBrush::brushNormalBlend)
            .Field("brushHeightBlend", &PaintBrush::brushHeightBlend)
            .Field("brushColor", &PaintBrush::brushColor)
            .Field("colorBlendType", &PaintBrush::colorBlendType)
            .Field("normalBlendType", &PaintBrush::normalBlendType)
            .Field("heightBlendType", &PaintBrush::heightBlendType);
    }

    PaintBrush() = default;
    PaintBrush(rt::Texture* brushTex, float scale, const rt::Color& color);
    PaintBrush(rt::Texture* brushTex, float scale, const rt::Color& color, rt::Texture* normalTex, float normalBlend);
    PaintBrush(rt::Texture* brushTex, float scale, const rt::Color& color, rt::Texture* normalTex, float normalBlend,
               ColorBlendType colorBlending, NormalBlendType normalBlending);
    PaintBrush(rt::Texture* brushTex, float scale, const rt::Color& color, rt::Texture* normalTex, float normalBlend,
               rt::Texture* heightTex, float heightBlend, ColorBlendType colorBlending, NormalBlendType normalBlending,
               HeightBlendType heightBlending);

    PaintBrush Clone() const { return *this; }

    rt::Texture* BrushTexture() const { return brushTexture.get(); }
    void SetBrushTexture(rt::Texture* t) { brushTexture = t; }
    rt::Texture* BrushNormalTexture() const { return brushNormalTexture.get(); }
    void SetBrushNormalTexture(rt::Texture* t) { brushNormalTexture = t; }
    rt::Texture* BrushHeightTexture() const { return brushHeightTexture.get(); }
    void SetBrushHeightTexture(rt::Texture* t) { brushHeightTexture = t; }

    // Clamped on every write and read (a file may hold anything); NaN reads as the lower bound.
    float Scale() const { return Clamp(brushScale, 0, 1); }
    void SetScale(float v) { brushScale = Clamp(v, 0, 1); }
    float Rotation() const { return Clamp(brushRotation, 0, 360); }
    void SetRotation(float v) { brushRotation = Clamp(v, 0, 360); }
    float NormalBlend() const { return Clamp(brushNormalBlend, 0, 1); }
    void SetNormalBlend(float v) { brushNormalBlend = Clamp(v, 0, 1); }
    float HeightBlend() const { return Clamp(brushHeightBlend, 0, 1); }
    void SetHeightBlend(float v) { brushHeightBlend = Clamp(v, 0, 1); }

    const rt::Color& Color() const { return brushColor; }
    void SetColor(const rt::Color& c) { brushColor = c; }
    ColorBlendType ColorBlending() const { return colorBlendType; }
    void SetColorBlending(ColorBlendType t) { colorBlendType = t; }
    NormalBlendType NormalBlending() const { return normalBlendType; }
    void SetNormalBlending(NormalBlendType t) { normalBlendType = t; }
    HeightBlendType HeightBlending() const { return heightBlendType; }
    void SetHeightBlending(HeightBlendType t) { heightBlendType = t; }

    // The keyword each pass is given for this brush's blending (values outside the tables take
    // the first row for colour and normal, Add for height).
    const char* ColorBlendKeyword() const;
    const char* NormalBlendKeyword() const;
    const char* HeightBlendKeyword() const;

private:
    static float Clamp(float v, float lo, float hi) { return std::isnan(v) ? lo : std::clamp(v, lo, hi); }
};

}  // namespace sushi

RT_ENUM_NAMES(sushi::PaintBrush::ColorBlendType,
              {{"UseColor", 0}, {"UseBrush", 1}, {"Neutral", 2}, {"AlphaOnly", 3}});
RT_ENUM_NAMES(sushi::PaintBrush::NormalBlendType, {{"UseBrush", 0}, {"Add", 1}, {"Sub", 2}, {"Min", 3}, {"Max", 4}});
RT_ENUM_NAMES(sushi::PaintBrush::HeightBlendType,
              {{"UseBrush", 0}, {"Add", 1}, {"Sub", 2}, {"Min", 3}, {"Max", 4}, {"ColorRGB_HeightA", 5}});
