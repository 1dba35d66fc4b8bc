#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace bake {

// Texture descriptions (".texture.json") become PNG pictures: a fill colour, then rectangles in
// texture coordinates (v up, as meshes sample them), each plain or striped. Enough for palette
// textures whose cells colour the parts of a creature and whose larger areas are its flesh.
//   {"size": [64, 64], "fill": "#FF8A5C",
//    "rects": [{"rect": [0, 0.75, 0.125, 0.125], "color": "#8090A0"},
//              {"rect": [0, 0, 1, 0.75], "color": "#FF8A5C",
//               "stripes": {"color": "#FFE0D0", "period": 0.16, "width": 0.04, "slant": 0.5}}]}
// and "grains" {"color", "rim", "count", "length", "width" (both in u), "seed", "strength"}:
// small domed ovals over the rest (rice); with "output": "normal" the picture is instead the
// normal map of those domes.
constexpr const char* kTextureSuffix = ".texture.json";

// "#RRGGBB" or "#RRGGBBAA" as four bytes; false for anything else.
bool ReadColor(const nlohmann::json& j, std::array<uint8_t, 4>& out);

std::optional<std::string> GeneratePng(const nlohmann::json& desc, std::string* error);

}  // namespace bake
