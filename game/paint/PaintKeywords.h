#pragma once

namespace sushi {

// The blend keywords of the three paint passes; DynamicCanvas carries them under the same names.
struct PaintKeywords {
    static constexpr const char* COLOR_BLEND_USE_CONTROL = "TEXTURE_PAINT_COLOR_BLEND_USE_CONTROL";
    static constexpr const char* COLOR_BLEND_USE_BRUSH = "TEXTURE_PAINT_COLOR_BLEND_USE_BRUSH";
    static constexpr const char* COLOR_BLEND_NEUTRAL = "TEXTURE_PAINT_COLOR_BLEND_NEUTRAL";
    static constexpr const char* COLOR_BLEND_ALPHA_ONLY = "TEXTURE_PAINT_COLOR_BLEND_ALPHA_ONLY";
    static constexpr const char* NORMAL_BLEND_USE_BRUSH = "TEXTURE_PAINT_NORMAL_BLEND_USE_BRUSH";
    static constexpr const char* NORMAL_BLEND_ADD = "TEXTURE_PAINT_NORMAL_BLEND_ADD";
    static constexpr const char* NORMAL_BLEND_SUB = "TEXTURE_PAINT_NORMAL_BLEND_SUB";
    static constexpr const char* NORMAL_BLEND_MIN = "TEXTURE_PAINT_NORMAL_BLEND_MIN";
    static constexpr const char* NORMAL_BLEND_MAX = "TEXTURE_PAINT_NORMAL_BLEND_MAX";
    static constexpr const char* HEIGHT_BLEND_USE_BRUSH = "TEXTURE_PAINT_HEIGHT_BLEND_USE_BRUSH";
    static constexpr const char* HEIGHT_BLEND_ADD = "TEXTURE_PAINT_HEIGHT_BLEND_ADD";
    static constexpr const char* HEIGHT_BLEND_SUB = "TEXTURE_PAINT_HEIGHT_BLEND_SUB";
    static constexpr const char* HEIGHT_BLEND_MIN = "TEXTURE_PAINT_HEIGHT_BLEND_MIN";
    static constexpr const char* HEIGHT_BLEND_MAX = "TEXTURE_PAINT_HEIGHT_BLEND_MAX";
    static constexpr const char* HEIGHT_BLEND_COLOR_RGB_HEIGHT_A = "TEXTURE_PAINT_HEIGHT_BLEND_COLOR_RGB_HEIGHT_A";
};

}  // namespace sushi
