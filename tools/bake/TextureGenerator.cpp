/*
 * Turns a JSON texture description into PNG bytes by painting an RGBA picture in memory, layer by
 * layer. GeneratePng settles the size, floods the picture with the fill, paints the rectangles in
 * list order and the grains last; a later layer replaces what lies under it and does not blend.
 * Each part is checked just before it is painted, and a value that fails its check ends the work
 * with a message naming the place. Grains take their position, angle and size from an integer hash
 * of the seed, so no random generator or shared state is involved.
 */
#include "tools/bake/TextureGenerator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "tools/bake/TitleArt.h"

namespace bake {
namespace {

using Rgba = std::array<uint8_t, 4>;

}  // namespace

// Six digits leave alpha at 255, so "#FF8A5C" becomes 255, 138, 92, 255. On failure out keeps its
// old value.
bool ReadColor(const nlohmann::json& j, Rgba& out) {
    if (!j.is_string()) return false;
    const std::string s = j.get<std::string>();
    // The length is tested first so that s[0] exists, and the digit test means stoul below only
    // meets hexadecimal pairs.
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#' || s.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
        return false;
    out = {0, 0, 0, 255};
    for (size_t i = 0; 1 + 2 * i < s.size(); ++i) out[i] = static_cast<uint8_t>(std::stoul(s.substr(1 + 2 * i, 2), nullptr, 16));
    return true;
}

namespace {

// Demands exactly n finite numbers. When it returns false, out may be partly filled and must not
// be used.
bool ReadNumbers(const nlohmann::json& j, size_t n, float* out) {
    if (!j.is_array() || j.size() != n) return false;
    for (size_t i = 0; i < n; ++i) {
        if (!j[i].is_number()) return false;
        out[i] = j[i].get<float>();
        if (!std::isfinite(out[i])) return false;
    }
    return true;
}

// The same numbers for the same description on every machine: a small integer hash.
uint32_t Hash(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}
// The top 24 bits of the hash divided by 2^24 give a value from 0 up to but not including 1, which
// a float holds exactly. For grain i, k picks a separate value: 0 and 1 place it, 2 turns it, 3
// sizes it.
float Unit(uint32_t seed, uint32_t i, uint32_t k) { return static_cast<float>(Hash(seed * 7919U + i * 31U + k) >> 8) / 16777216.0f; }

// Grains scattered over the picture: small ovals, each a little domed (brighter on top, its rim
// darker), one over another. With `normal`, the picture becomes the normal map of their domes.
bool DrawGrains(const nlohmann::json& g, bool normal, Picture& pic, std::string* why) {
    if (!g.is_object() || !g.contains("color") || !g["color"].is_string()) return *why = "expected {color, count, length, width}", false;
    Rgba color, rim;
    if (!ReadColor(g["color"], color)) return *why = "color: expected \"#RRGGBB\"", false;
    rim = color;
    if (g.contains("rim") && !ReadColor(g["rim"], rim)) return *why = "rim: expected \"#RRGGBB\"", false;
    const int count = g.value("count", 0);
    const float length = g.value("length", 0.0f), width = g.value("width", 0.0f);
    const auto seed = static_cast<uint32_t>(g.value("seed", 1));
    const float strength = g.value("strength", 2.0f);
    if (count < 1 || count > 200000 || !(length > 0) || !(width > 0) || !std::isfinite(strength))
        return *why = "expected a count from 1 to 200000 and a positive length and width", false;
    const int w = pic.width, h = pic.height;
    std::vector<float> height(static_cast<size_t>(w) * h, 0.0f);
    for (int i = 0; i < count; ++i) {
        const float cu = Unit(seed, static_cast<uint32_t>(i), 0), cv = Unit(seed, static_cast<uint32_t>(i), 1);
        // Half a turn is enough, since an oval looks the same when turned by 180 degrees.
        const float angle = Unit(seed, static_cast<uint32_t>(i), 2) * 3.14159265f;
        const float size = 0.8f + 0.4f * Unit(seed, static_cast<uint32_t>(i), 3);
        // Both half-axes are measured against the width, so grains keep their shape in a picture
        // that is not square. A length of 0.1 at 64 pixels and size 1 gives a = 3.2 and a reach of
        // 5.
        const float a = length * 0.5f * size * static_cast<float>(w), b = width * 0.5f * size * static_cast<float>(w);
        const float ca = std::cos(angle), sa = std::sin(angle);
        const float x0 = cu * static_cast<float>(w), y0 = (1 - cv) * static_cast<float>(h);
        const int reach = static_cast<int>(std::ceil(a)) + 1;
        for (int dy = -reach; dy <= reach; ++dy)
            for (int dx = -reach; dx <= reach; ++dx) {
                const float px = std::floor(x0) + static_cast<float>(dx) + 0.5f - x0, py = std::floor(y0) + static_cast<float>(dy) + 0.5f - y0;
                // The offset is turned into the grain's own axes and divided by its half-axes, so
                // r2 is 0 at the centre and 1 on the rim.
                const float along = (px * ca + py * sa) / a, across = (-px * sa + py * ca) / b;
                const float r2 = along * along + across * across;
                if (r2 >= 1) continue;
                // Wrapped: the picture tiles.
                const int x = ((static_cast<int>(std::floor(x0)) + dx) % w + w) % w;
                // Adding h before the second remainder brings negative rows back into the picture:
                // with h = 64, row -3 becomes 61.
                const int y = ((static_cast<int>(std::floor(y0)) + dy) % h + h) % h;
                const float dome = std::sqrt(1 - r2);
                const size_t at = static_cast<size_t>(y) * w + x;
                height[at] = dome;  // the later grain lies on top
                if (normal) continue;
                uint8_t* px8 = &pic.rgba[at * 4];
                const float lit = 0.85f + 0.15f * dome;
                for (int c = 0; c < 3; ++c)
                    px8[c] = static_cast<uint8_t>(std::clamp((rim[c] + (color[c] - rim[c]) * dome) * lit, 0.0f, 255.0f));
                px8[3] = 255;
            }
    }
    // Every pixel is rewritten here, so the fill and the rectangles do not show in a normal map.
    if (normal) {
        // Neighbours wrap as the grains do, so the slopes have no seam where the picture tiles.
        auto at = [&](int x, int y) { return height[static_cast<size_t>((y % h + h) % h) * w + (x % w + w) % w]; };
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Row 0 is the top (v = 1): a rise towards the top is a rise in v.
                const float du = (at(x + 1, y) - at(x - 1, y)) * strength, dv = (at(x, y - 1) - at(x, y + 1)) * strength;
                // Ground without grains has du = dv = 0 and becomes 128, 128, 255, the flat
                // normal. A du of 1 with dv = 0 gives red 37 and blue 218.
                const float len = std::sqrt(du * du + dv * dv + 1);
                uint8_t* px8 = &pic.rgba[(static_cast<size_t>(y) * w + x) * 4];
                px8[0] = static_cast<uint8_t>(std::lround((-du / len * 0.5f + 0.5f) * 255));
                px8[1] = static_cast<uint8_t>(std::lround((-dv / len * 0.5f + 0.5f) * 255));
                px8[2] = static_cast<uint8_t>(std::lround((1 / len * 0.5f + 0.5f) * 255));
                px8[3] = 255;
            }
    }
    return true;
}

}  // namespace

std::optional<std::string> GeneratePng(const nlohmann::json& d, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<std::string> {
        if (error) *error = why;
        return std::nullopt;
    };
    if (!d.is_object()) return fail("expected an object with size, fill and rects");
    float size[2] = {64, 64};
    if (d.contains("size") && (!ReadNumbers(d["size"], 2, size) || size[0] < 1 || size[1] < 1 || size[0] > 1024 || size[1] > 1024 ||
                               size[0] != std::floor(size[0]) || size[1] != std::floor(size[1])))
        return fail("size: expected [width, height], whole numbers from 1 to 1024");
    Rgba fill{255, 255, 255, 255};
    if (d.contains("fill") && !ReadColor(d["fill"], fill)) return fail("fill: expected \"#RRGGBB\" or \"#RRGGBBAA\"");
    Picture pic;
    pic.width = static_cast<int>(size[0]);
    pic.height = static_cast<int>(size[1]);
    pic.rgba.resize(static_cast<size_t>(pic.width) * pic.height * 4);
    for (size_t i = 0; i < pic.rgba.size(); i += 4) std::copy(fill.begin(), fill.end(), pic.rgba.begin() + static_cast<long>(i));

    const auto& rects = d.contains("rects") ? d["rects"] : nlohmann::json::array();
    if (!rects.is_array()) return fail("rects: expected a list");
    for (size_t k = 0; k < rects.size(); ++k) {
        const auto& r = rects[k];
        const std::string at = "rects/" + std::to_string(k) + "/";
        float rect[4];
        Rgba color;
        if (!r.is_object() || !r.contains("rect") || !ReadNumbers(r["rect"], 4, rect) || rect[2] < 0 || rect[3] < 0)
            return fail(at + "rect: expected [u, v, width, height] with width and height not negative");
        if (!r.contains("color") || !ReadColor(r["color"], color)) return fail(at + "color: expected \"#RRGGBB\"");
        bool striped = r.contains("stripes");
        Rgba stripe{};
        float period = 1, width = 0, slant = 0;
        if (striped) {
            const auto& s = r["stripes"];
            if (!s.is_object() || !s.contains("color") || !ReadColor(s["color"], stripe))
                return fail(at + "stripes/color: expected \"#RRGGBB\"");
            period = s.value("period", 0.0f);
            width = s.value("width", 0.0f);
            slant = s.value("slant", 0.0f);
            if (!(period > 0) || !(width >= 0) || !std::isfinite(slant)) return fail(at + "stripes: expected a positive period and a width");
        }
        for (int row = 0; row < pic.height; ++row) {
            // Row 0 of a PNG is the top: v = 1 there.
            const float v = 1.0f - (static_cast<float>(row) + 0.5f) / static_cast<float>(pic.height);
            // Pixels are tested at their centres, with the far edge left out, so rectangles that
            // touch do not both claim a pixel. In a 64 by 64 picture, [0, 0.75, 0.125, 0.125]
            // covers columns 0 to 7 and rows 8 to 15.
            if (v < rect[1] || v >= rect[1] + rect[3]) continue;
            for (int col = 0; col < pic.width; ++col) {
                const float u = (static_cast<float>(col) + 0.5f) / static_cast<float>(pic.width);
                if (u < rect[0] || u >= rect[0] + rect[2]) continue;
                const Rgba* c = &color;
                if (striped) {
                    const float phase = u - rect[0] + slant * (v - rect[1]);
                    // Subtracting whole periods with floor also works for the negative phases a
                    // negative slant gives. With period 0.16 and width 0.04, a phase of 0.35
                    // leaves 0.03 and is striped; 0.40 leaves 0.08 and is plain.
                    if (phase - std::floor(phase / period) * period < width) c = &stripe;
                }
                std::copy(c->begin(), c->end(), pic.rgba.begin() + (static_cast<long>(row) * pic.width + col) * 4);
            }
        }
    }
    if (d.contains("grains")) {
        std::string why;
        // "output" is read only when there are grains; without them the picture stays a colour
        // picture.
        if (!DrawGrains(d["grains"], d.value("output", std::string("color")) == "normal", pic, &why)) return fail("grains: " + why);
    }
    return EncodePng(pic);
}

}  // namespace bake
