// The brush row eight pixels at a time (AVX2), byte for byte what StampBrushRow gives: the same
// fixed-point steps, the same 16-bit lane maths, and the same float division where the target
// is see-through.
#include <cstdint>
#include <limits>

#include "runtime/render/BrushRow.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define RT_BRUSH_AVX2 1
#else
#define RT_BRUSH_AVX2 0
#endif

namespace rt {

#if RT_BRUSH_AVX2
namespace {

// Mixes two 16-bit lanes at once as (p iw + q w + 128) >> 8, where w + iw is 256. The sum peaks at
// 255 * 256 + 128 = 65408, so it fits an unsigned 16-bit lane. With p = 0, q = 255 and w = 128 it
// gives 32768 >> 8 = 128.
[[gnu::target("avx2")]] inline __m256i Lerp16(__m256i p, __m256i q, __m256i w, __m256i iw) {
    const __m256i half = _mm256_set1_epi32(0x00800080);
    return _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(_mm256_mullo_epi16(p, iw), _mm256_mullo_epi16(q, w)), half), 8);
}

// Copies a value below 65536 into both halves of its 32-bit lane, so one 16-bit multiply applies
// the same weight to both channels.
[[gnu::target("avx2")]] inline __m256i Pair(__m256i v) { return _mm256_or_si256(v, _mm256_slli_epi32(v, 16)); }

// Red and blue (or green and alpha) of a packed pixel, each in its 16-bit lane.
[[gnu::target("avx2")]] inline __m256i RB(__m256i p) { return _mm256_and_si256(p, _mm256_set1_epi32(0x00FF00FF)); }
[[gnu::target("avx2")]] inline __m256i GA(__m256i p) {
    return _mm256_and_si256(_mm256_srli_epi32(p, 8), _mm256_set1_epi32(0x00FF00FF));
}

// s sa + d (255 - sa), divided by 255 and rounded, per 16-bit lane.
[[gnu::target("avx2")]] inline __m256i Mix16(__m256i s, __m256i d, __m256i sa16, __m256i k16) {
    // The sum is at most 255 * 255 + 128 = 65153, and adding v >> 8 below brings it to 65407,
    // still inside 16 bits. That needs sa16 and k16 to add up to 255.
    const __m256i v = _mm256_add_epi16(_mm256_add_epi16(_mm256_mullo_epi16(s, sa16), _mm256_mullo_epi16(d, k16)),
                                       _mm256_set1_epi32(0x00800080));
    // Replaces a division by 255: a sum of 38300 becomes v = 38428, then (38428 + 150) >> 8 = 150,
    // the rounded value of 150.2.
    return _mm256_srli_epi16(_mm256_add_epi16(v, _mm256_srli_epi16(v, 8)), 8);
}

// One channel of the see-through "over": (s A + d D) / T, rounded as the plain path rounds.
[[gnu::target("avx2")]] inline __m256i MixFloat(__m256i s, __m256i d, __m256i A, __m256i D, __m256 inv) {
    // The sum stays at or below 255 * 255 * 255 = 16581375, under 2^24, so the float holds it
    // exactly.
    const __m256 v = _mm256_cvtepi32_ps(_mm256_add_epi32(_mm256_mullo_epi32(s, A), _mm256_mullo_epi32(d, D)));
    return _mm256_cvttps_epi32(_mm256_add_ps(_mm256_mul_ps(v, inv), _mm256_set1_ps(0.5f)));
}

// Draws `chunks` runs of eight pixels; coordinates fit in 32 bits (the caller checks).
[[gnu::target("avx2")]] bool Rows8(const BrushTexels& b, int32_t fu0, int32_t fv0, int32_t du, int32_t dv, int chunks,
                                   Color32* out) {
    // Each lane starts one step further along: with fu0 = 65536 and du = 32768 the first three
    // hold 65536, 98304 and 131072. The loop then moves all lanes on by eight steps.
    const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    __m256i fu = _mm256_add_epi32(_mm256_set1_epi32(fu0), _mm256_mullo_epi32(lane, _mm256_set1_epi32(du)));
    __m256i fv = _mm256_add_epi32(_mm256_set1_epi32(fv0), _mm256_mullo_epi32(lane, _mm256_set1_epi32(dv)));
    const __m256i du8 = _mm256_set1_epi32(du * 8), dv8 = _mm256_set1_epi32(dv * 8);
    const __m256i limU = _mm256_set1_epi32(b.width << 16), limV = _mm256_set1_epi32(b.height << 16);
    const __m256i maxU = _mm256_set1_epi32((b.width - 1) << 16), maxV = _mm256_set1_epi32((b.height - 1) << 16);
    const __m256i lastX = _mm256_set1_epi32(b.width - 1), lastY = _mm256_set1_epi32(b.height - 1);
    const __m256i bw = _mm256_set1_epi32(b.width), zero = _mm256_setzero_si256(), minus1 = _mm256_set1_epi32(-1);
    const __m256i one = _mm256_set1_epi32(1), half = _mm256_set1_epi32(32768), byte = _mm256_set1_epi32(255);
    const __m256i low16 = _mm256_set1_epi32(0xFFFF), bytes = _mm256_set1_epi32(0x00FF00FF);
    const __m256i w256 = _mm256_set1_epi32(256), r128 = _mm256_set1_epi32(128), h16 = _mm256_set1_epi32(0x00800080);
    // Red and blue tints share a register to match texRB, so each must fit its 16-bit half; at
    // most 256 keeps the later products within 65280.
    const __m256i ta = _mm256_set1_epi32(b.ta), tintRB = _mm256_set1_epi32(b.tr | (b.tb << 16));
    const __m256i tintG = _mm256_set1_epi32(b.tg), opaqueA = _mm256_set1_epi32(static_cast<int32_t>(0xFF000000u));
    const int* bp = reinterpret_cast<const int*>(b.pixels);
    bool touched = false;
    for (int c = 0; c < chunks; ++c, fu = _mm256_add_epi32(fu, du8), fv = _mm256_add_epi32(fv, dv8)) {
        // AVX2 compares signed lanes only for equal or greater, so fu >= 0 is written as fu > -1
        // and fu < limU as limU > fu.
        const __m256i inside = _mm256_and_si256(
            _mm256_and_si256(_mm256_cmpgt_epi32(fu, minus1), _mm256_cmpgt_epi32(fv, minus1)),
            _mm256_and_si256(_mm256_cmpgt_epi32(limU, fu), _mm256_cmpgt_epi32(limV, fv)));
        if (_mm256_testz_si256(inside, inside)) continue;
        // Bilinear between texel centres, clamped at the edges, with 8-bit weights.
        const __m256i cu = _mm256_min_epi32(_mm256_max_epi32(_mm256_sub_epi32(fu, half), zero), maxU);
        const __m256i cv = _mm256_min_epi32(_mm256_max_epi32(_mm256_sub_epi32(fv, half), zero), maxV);
        const __m256i tx0 = _mm256_srai_epi32(cu, 16), ty0 = _mm256_srai_epi32(cv, 16);
        const __m256i wx = _mm256_and_si256(_mm256_srli_epi32(cu, 8), byte);
        const __m256i wy = _mm256_and_si256(_mm256_srli_epi32(cv, 8), byte);
        const __m256i tx1 = _mm256_min_epi32(_mm256_add_epi32(tx0, one), lastX);
        const __m256i ty1 = _mm256_min_epi32(_mm256_add_epi32(ty0, one), lastY);
        const __m256i r0 = _mm256_mullo_epi32(ty0, bw), r1 = _mm256_mullo_epi32(ty1, bw);
        // The gathers read for all eight lanes, also those outside the brush. The clamps on cu,
        // cv, tx1 and ty1 keep every index inside the texel array, so those lanes fetch a real
        // texel that the write mask later drops.
        const __m256i p00 = _mm256_i32gather_epi32(bp, _mm256_add_epi32(r0, tx0), 4);
        const __m256i p01 = _mm256_i32gather_epi32(bp, _mm256_add_epi32(r0, tx1), 4);
        const __m256i p10 = _mm256_i32gather_epi32(bp, _mm256_add_epi32(r1, tx0), 4);
        const __m256i p11 = _mm256_i32gather_epi32(bp, _mm256_add_epi32(r1, tx1), 4);
        const __m256i wx16 = Pair(wx), iwx16 = Pair(_mm256_sub_epi32(w256, wx));
        const __m256i wy16 = Pair(wy), iwy16 = Pair(_mm256_sub_epi32(w256, wy));
        const __m256i texRB = Lerp16(Lerp16(RB(p00), RB(p01), wx16, iwx16), Lerp16(RB(p10), RB(p11), wx16, iwx16), wy16, iwy16);
        const __m256i texGA = Lerp16(Lerp16(GA(p00), GA(p01), wx16, iwx16), Lerp16(GA(p10), GA(p11), wx16, iwx16), wy16, iwy16);
        const __m256i sa = _mm256_srli_epi32(_mm256_add_epi32(_mm256_mullo_epi32(_mm256_srli_epi32(texGA, 16), ta), r128), 8);
        const __m256i write = _mm256_andnot_si256(_mm256_cmpeq_epi32(sa, zero), inside);
        if (_mm256_testz_si256(write, write)) continue;
        touched = true;
        // The tinted source, alpha left out: red and blue share a register, green sits alone.
        const __m256i srcRB = _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(texRB, tintRB), h16), 8);
        const __m256i srcG = _mm256_srli_epi32(_mm256_add_epi32(_mm256_mullo_epi32(_mm256_and_si256(texGA, low16), tintG), r128), 8);
        // Alpha 255 goes into the source so that mixing over an opaque target gives 255 again,
        // whatever sa is.
        const __m256i srcGA = _mm256_or_si256(srcG, _mm256_set1_epi32(255 << 16));

        __m256i* dp = reinterpret_cast<__m256i*>(out + c * 8);
        const __m256i d = _mm256_loadu_si256(dp);
        const __m256i dRB = _mm256_and_si256(d, bytes), dGA = _mm256_and_si256(_mm256_srli_epi32(d, 8), bytes);
        const __m256i da = _mm256_srli_epi32(d, 24);

        const __m256i solid = _mm256_or_si256(_mm256_or_si256(srcRB, _mm256_slli_epi32(srcG, 8)), opaqueA);

        // Over an opaque target: a plain mix in whole numbers.
        const __m256i sa16 = Pair(sa), k16 = Pair(_mm256_sub_epi32(byte, sa));
        const __m256i mixed = _mm256_or_si256(Mix16(srcRB, dRB, sa16, k16), _mm256_slli_epi32(Mix16(srcGA, dGA, sa16, k16), 8));

        // Over a see-through target.
        const __m256i A = _mm256_mullo_epi32(sa, byte), D = _mm256_mullo_epi32(da, _mm256_sub_epi32(byte, sa));
        const __m256i T = _mm256_add_epi32(A, D);
        // Lanes with sa and da both 0 make T zero and the results meaningless. They are not in the
        // write mask, so nothing of them is stored; a written lane has sa of at least 1 and T of
        // at least 255.
        const __m256 inv = _mm256_div_ps(_mm256_set1_ps(1.0f), _mm256_cvtepi32_ps(T));
        const __m256i outR = MixFloat(_mm256_and_si256(srcRB, low16), _mm256_and_si256(dRB, low16), A, D, inv);
        const __m256i outB = MixFloat(_mm256_srli_epi32(srcRB, 16), _mm256_srli_epi32(dRB, 16), A, D, inv);
        const __m256i outG = MixFloat(srcG, _mm256_and_si256(dGA, low16), A, D, inv);
        // (T + 127) / 255 for T up to 255 * 255.
        const __m256i outA = _mm256_srli_epi32(_mm256_mullo_epi32(_mm256_add_epi32(T, r128), _mm256_set1_epi32(257)), 16);
        const __m256i blended = _mm256_or_si256(_mm256_or_si256(outR, _mm256_slli_epi32(outG, 8)),
                                                _mm256_or_si256(_mm256_slli_epi32(outB, 16), _mm256_slli_epi32(outA, 24)));

        // Each 32-bit lane picks one of three results: the float blend, the integer mix where the
        // target is opaque, and on top of both the bare source where sa is 255.
        __m256i res = _mm256_blendv_epi8(blended, mixed, _mm256_cmpeq_epi32(da, byte));
        res = _mm256_blendv_epi8(res, solid, _mm256_cmpgt_epi32(sa, _mm256_set1_epi32(254)));
        // All eight pixels are written back, the masked ones with the value loaded above, so
        // another thread must not draw into this run at the same time.
        _mm256_storeu_si256(dp, _mm256_blendv_epi8(d, res, write));
    }
    return touched;
}

}  // namespace

bool BrushSimdAvailable() {
    static const bool ok = __builtin_cpu_supports("avx2");
    return ok;
}

bool StampBrushRowSimd(const BrushTexels& b, const BrushRow& r, Color32* out) {
    const int chunks = r.count / 8;
    // Every coordinate of the row must fit 32-bit lanes with room for one more step.
    constexpr int64_t kRoom = int64_t(1) << 29;
    // The coordinates change linearly, so checking the first and last pixel covers those between.
    const int64_t lastU = r.fu + r.du * (r.count - 1), lastV = r.fv + r.dv * (r.count - 1);
    auto fits = [&](int64_t v) { return v > -kRoom && v < kRoom; };
    // Short rows, large brushes, far coordinates and CPUs without AVX2 take the plain path. The
    // step times eight is checked as well, as Rows8 adds it once more after the last run.
    if (!BrushSimdAvailable() || chunks == 0 || b.width > 8192 || b.height > 8192 || !fits(r.fu) || !fits(r.fv) ||
        !fits(lastU) || !fits(lastV) || !fits(r.du * 8) || !fits(r.dv * 8))
        return StampBrushRow(b, r, out);
    bool touched = Rows8(b, static_cast<int32_t>(r.fu), static_cast<int32_t>(r.fv), static_cast<int32_t>(r.du),
                         static_cast<int32_t>(r.dv), chunks, out);
    const int done = chunks * 8;
    // A row of 21 pixels runs two chunks and leaves five, starting at coordinate fu + 16 du and at
    // out + 16.
    BrushRow tail{r.fu + r.du * done, r.fv + r.dv * done, r.du, r.dv, r.count - done};
    if (tail.count > 0) touched |= StampBrushRow(b, tail, out + done);
    return touched;
}

#else

bool BrushSimdAvailable() { return false; }
bool StampBrushRowSimd(const BrushTexels& b, const BrushRow& r, Color32* out) { return StampBrushRow(b, r, out); }

#endif

}  // namespace rt
