#include "game/paint/PaintBrush.h"

#include "game/paint/PaintKeywords.h"

namespace sushi {

PaintBrush::PaintBrush(rt::Texture* brushTex, float scale, const rt::Color& color) {
    brushTexture = brushTex;
    SetScale(scale);
    brushColor = color;
}

PaintBrush::PaintBrush(rt::Texture* brushTex, float scale, const rt::Color& color, rt::Texture* normalTex, float normalBlend)
    : PaintBrush(brushTex, scale, color) {
    brushNormalTexture = normalTex;
    SetNormalBlend(normalBlend);
}

PaintBrush::PaintBrush(rt::Texture* brushTex, float scale, const rt::Color& color, rt::Texture* normalTex, float normalBlend,
                       ColorBlendType colorBlending, NormalBlendType normalBlending)
    : PaintBrush(brushTex, scale, color, normalTex, normalBlend) {
    colorBlendType = colorBlending;
    normalBlendType = normalBlending;
}

PaintBrush::PaintBrush(rt::Texture* brushTex, float scale, const rt::Color& color, rt::Texture* normalTex, float normalBlend,
                       rt::Texture* heightTex, float heightBlend, ColorBlendType colorBlending,
                       NormalBlendType normalBlending, HeightBlendType heightBlending)
    : PaintBrush(brushTex, scale, color, normalTex, normalBlend, colorBlending, normalBlending) {
    brushHeightTexture = heightTex;
    SetHeightBlend(heightBlend);
    heightBlendType = heightBlending;
}

const char* PaintBrush::ColorBlendKeyword() const {
    switch (colorBlendType) {
        case ColorBlendType::UseColor: return PaintKeywords::COLOR_BLEND_USE_CONTROL;
        case ColorBlendType::UseBrush: return PaintKeywords::COLOR_BLEND_USE_BRUSH;
        case ColorBlendType::Neutral: return PaintKeywords::COLOR_BLEND_NEUTRAL;
        case ColorBlendType::AlphaOnly: return PaintKeywords::COLOR_BLEND_ALPHA_ONLY;
    }
    return PaintKeywords::COLOR_BLEND_USE_CONTROL;
}

const char* PaintBrush::NormalBlendKeyword() const {
    switch (normalBlendType) {
        case NormalBlendType::UseBrush: return PaintKeywords::NORMAL_BLEND_USE_BRUSH;
        case NormalBlendType::Add: return PaintKeywords::NORMAL_BLEND_ADD;
        case NormalBlendType::Sub: return PaintKeywords::NORMAL_BLEND_SUB;
        case NormalBlendType::Min: return PaintKeywords::NORMAL_BLEND_MIN;
        case NormalBlendType::Max: return PaintKeywords::NORMAL_BLEND_MAX;
    }
    return PaintKeywords::NORMAL_BLEND_USE_BRUSH;
}

const char* PaintBrush::HeightBlendKeyword() const {
    switch (heightBlendType) {
        case HeightBlendType::UseBrush: return PaintKeywords::HEIGHT_BLEND_USE_BRUSH;
        case HeightBlendType::Add: return PaintKeywords::HEIGHT_BLEND_ADD;
        case HeightBlendType::Sub: return PaintKeywords::HEIGHT_BLEND_SUB;
        case HeightBlendType::Min: return PaintKeywords::HEIGHT_BLEND_MIN;
        case HeightBlendType::Max: return PaintKeywords::HEIGHT_BLEND_MAX;
        case HeightBlendType::ColorRGB_HeightA: return PaintKeywords::HEIGHT_BLEND_COLOR_RGB_HEIGHT_A;
    }
    return PaintKeywords::HEIGHT_BLEND_ADD;
}

}  // namespace sushi
