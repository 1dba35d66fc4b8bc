#pragma once
#include <filesystem>

namespace bake {

// Writes the built-in sprite atlases ("SpriteAtlases/<name>.<ld|sd|hd>.json" and the PNG beside
// each) into the resources folder: every sprite the start, loading and dialog scenes name, drawn
// with the title art at each variant's size.
bool BakeSpriteAtlases(const std::filesystem::path& resourcesDir);

}  // namespace bake
