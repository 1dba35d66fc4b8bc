#pragma once
#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace bake {

// A triangle mesh with the attributes the game's meshes carry.
struct MeshData {
    std::vector<std::array<float, 3>> positions;
    std::vector<std::array<float, 3>> normals;
    std::vector<std::array<float, 2>> uv0;
    std::vector<std::array<float, 2>> uv1;
    std::vector<uint32_t> indices;
};

// Builds a simple shape from a short description: {"shape": "box" | "roundedBox" | "sphere" |
// "capsule" | "cylinder" | "torus" | "plane" | "lathe" | "compound", ...sizes}, optionally with
// "uvRect" [u, v, width, height] that squeezes its texture coordinates. See assets/README.md.
// None, with `error` naming the field, when the description is not understood.
std::optional<MeshData> GenerateMesh(const nlohmann::json& desc, std::string* error);

// The mesh as glTF binary (.glb), one node, one primitive, positions with bounds.
std::string WriteGlb(const MeshData& mesh, const std::string& name);

}  // namespace bake
