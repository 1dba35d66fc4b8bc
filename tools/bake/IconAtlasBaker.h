#pragma once
#include <filesystem>
#include <map>
#include <string>

namespace bake {

// The icon atlases of one content archive, per screen variant: archive path → bytes.
struct IconAtlasFiles {
    std::string archive;                                          // the archive they go into
    std::map<std::string, std::map<std::string, std::string>> byVariant;  // "ld" / "sd" / "hd"
};

// Reads an icon description (assets/icons/*.icons.json): each icon is a small scene of generated
// meshes, colours and textures, rendered with the game's GL renderer into one square cell of an
// atlas, in every screen variant (cells of `cell` pixels at hd, half at sd, a quarter at ld):
//   {"archive": "counter_scene", "atlas": "icons/neta_icons", "cell": 160,
//    "icons": [{"name": "neta_1004", "parts": [{"mesh": "archives/nigiri_scene/meshes/slice.mesh.json",
//               "texture": "archives/nigiri_scene/textures/fishtex_salmon.texture.json",
//               "color": "#FFFFFF", "position": [0, 0.2, 0], "rotation": [0, 0, 0], "scale": [1, 1, 1],
//               "gloss": 0.3}, {"mesh": {"shape": "roundedBox", ...}, "color": "#F6F3EA"}]}]}
// Mesh and texture paths are relative to the assets folder (or given inline). The atlas is
// "<atlas>.json" with its picture "<atlas>_picture.png" beside it.
bool BakeIconAtlas(const std::filesystem::path& assets, const std::filesystem::path& description, IconAtlasFiles& out,
                   std::string& error);

}  // namespace bake
