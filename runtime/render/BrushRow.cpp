/*
 * Draws one row of a tinted brush into target pixels, the plain form that the 8-wide one has to
 * match byte for byte. For each pixel it steps the brush coordinate, samples four texels, scales
 * the result by the tint and blends it over the target.
 */
#include "runtime/render/BrushRow.h"

#include <algorithm>

#include "runtime/render/PixelMath.h"

namespace rt {

using namespace pixel;

bool StampBrushRow(const BrushTexels& b, const BrushRow& r, Color32* out) {
    const int bw = b.width, bh = b.height;
    // limU is the outer edge of the brush and maxU its last texel index: a 4-wide brush takes
    // coordinates from 0 up to 4.0 but clamps samples to 3.0.
    const int64_t limU = int64_t(bw) << 16, limV = int64_t(bh) << 16, maxU = int64_t(bw - 1) << 16,
                  maxV = int64_t(bh - 1) << 16;
    const Color32* bp = b.pixels;
    bool touched = false;
    int64_t fu = r.fu, fv = r.fv;
    for (int x = 0; x < r.count; ++x, fu += r.du, fv += r.dv) {
        if (fu < 0 || fv < 0 || fu >= limU || fv >= limV) continue;
        // Bilinear between texel centres, clamped at the edges, with 8-bit weights.
        const int64_t cu = std::clamp<int64_t>(fu - 32768, 0, maxU), cv = std::clamp<int64_t>(fv - 32768, 0, maxV);
        const int tx0 = static_cast<int>(cu >> 16), ty0 = static_cast<int>(cv >> 16);
        const int wx = static_cast<int>((cu >> 8) & 255), wy = static_cast<int>((cv >> 8) & 255);
        const int tx1 = std::min(tx0 + 1, bw - 1), ty1 = std::min(ty0 + 1, bh - 1);
        const size_t r0 = static_cast<size_t>(ty0) * bw, r1 = static_cast<size_t>(ty1) * bw;
        const uint64_t bottom = Lerp(Lanes(bp[r0 + tx0]), Lanes(bp[r0 + tx1]), wx);
        const uint64_t top = Lerp(Lanes(bp[r1 + tx0]), Lanes(bp[r1 + tx1]), wx);
        const uint64_t texel = Lerp(bottom, top, wy);
        // The + 128 rounds to nearest: alpha 255 with ta 128 gives (32640 + 128) >> 8 = 128.
        const int sa = (static_cast<int>(texel >> 48) * b.ta + 128) >> 8;
        if (sa == 0) continue;
        const Color32 src{static_cast<uint8_t>((static_cast<int>(texel & 255) * b.tr + 128) >> 8),
                          static_cast<uint8_t>((static_cast<int>((texel >> 16) & 255) * b.tg + 128) >> 8),
                          static_cast<uint8_t>((static_cast<int>((texel >> 32) & 255) * b.tb + 128) >> 8), 255};
        out[x] = Over(src, sa, out[x]);
        touched = true;
    }
    return touched;
}

}  // namespace rt
