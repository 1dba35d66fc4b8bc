#pragma once
// One row of a brush dab, the inner loop of ImagePasses::StampBrush, in a plain form and an
// 8-wide form that must give the same bytes.
#include <cstdint>

#include "runtime/render/ImagePasses.h"
#include "runtime/render/Texture.h"

namespace rt {

// The brush's texels and the tint, as multipliers out of 256.
struct BrushTexels {
    const Color32* pixels;
    int width, height;
    int tr, tg, tb, ta;
};

// A run of `count` target pixels; brush coordinates in 16.16 fixed point at the first, and their
// step per pixel.
struct BrushRow {
    int64_t fu = 0, fv = 0, du = 0, dv = 0;
    int count = 0;
};

// Both draw the row into `out` (its first pixel); true when any pixel changed.
bool StampBrushRow(const BrushTexels& brush, const BrushRow& row, Color32* out);
bool StampBrushRowSimd(const BrushTexels& brush, const BrushRow& row, Color32* out);

// Whether this CPU runs the 8-wide form (asked once).
bool BrushSimdAvailable();

// ImagePasses::StampBrush with the path chosen by the caller.
bool StampBrushWith(const Texture& brush, const BrushStamp& stamp, Texture& dest, bool simd);

}  // namespace rt
