#pragma once
#include <cstddef>
#include <functional>

namespace rt {

class Object;

// Frees what closed content archives loaded (textures, meshes, clips, templates) once no live
// object outside that archive's own assets refers to any of it, through a component's fields or
// a reference told by a walker below. Open archives and built-in resources keep their assets.
// Returns the number of archives whose assets went.
size_t UnloadUnusedAssets();

// For kinds of object that refer to assets other than through component fields (a material's
// textures): calls `visit` with every object `from` refers to.
using ReferenceWalker = std::function<void(Object& from, const std::function<void(Object*)>& visit)>;
bool AddReferenceWalker(ReferenceWalker walker);

// Every object `from` refers to: its fields when it is a component, then the walkers' answers.
void WalkReferences(Object& from, const std::function<void(Object*)>& visit);

}  // namespace rt
