#include "tools/bake/TextureGenerator.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "tools/bake/TitleArt.h"

namespace bake {
namespace {

using Rgba = std::array<uint8_t, 4>;

}  // namespace

bool ReadColor(const nlohmann::json& j, Rgba& out) {
    if (!j.is_string()) return false;
    const std::string s = j.get<std::string>();
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#' || s.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
        return false;
    out = {0, 0, 0, 255};
    for (size_t i = 0; 1 + 2 * i < s.size(); ++i) out[i] = static_cast<uint8_t>(std::stoul(s.substr(1 + 2 * i, 2), nullptr, 16));
    return true;
}

namespace {

bool ReadNumbers(const nlohmann::json& j, size_t n, float* out) {
    if (!j.is_array() || j.size() != n) return false;
    for (size_t i = 0; i < n; ++i) {
        if (!j[i].is_number()) return false;
        out[i] = j[i].get<float>();
        if (!std::isfinite(out[i])) return false;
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
            if (v < rect[1] || v >= rect[1] + rect[3]) continue;
            for (int col = 0; col < pic.width; ++col) {
                const float u = (static_cast<float>(col) + 0.5f) / static_cast<float>(pic.width);
                if (u < rect[0] || u >= rect[0] + rect[2]) continue;
                const Rgba* c = &color;
                if (striped) {
                    const float phase = u - rect[0] + slant * (v - rect[1]);
                    if (phase - std::floor(phase / period) * period < width) c = &stripe;
                }
                std::copy(c->begin(), c->end(), pic.rgba.begin() + (static_cast<long>(row) * pic.width + col) * 4);
            }
        }
    }
    return EncodePng(pic);
}

}  // namespace bake
