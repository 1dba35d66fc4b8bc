#pragma once
#include <filesystem>

namespace bake {

// Writes the built-in sprite atlases ("SpriteAtlases/<name>.<ld|sd|hd>.json" and the PNG beside
// each) into the resources folder: every sprite the start, loading and dialog scenes name, drawn
// as simple labelled shapes until real artwork replaces them.
bool BakeSpriteAtlases(const std::filesystem::path& resourcesDir);

}  // namespace bake
