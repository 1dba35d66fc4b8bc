#pragma once
#include <functional>

namespace rt {
class GameObject;
class Transform;
}  // namespace rt

namespace sushi {

// Merges the drawn meshes under a root into "CombinedNeta" objects, at most 65,535 vertices
// each, pass after pass until everything fits.
struct KitchenMeshCombiner {
    using Include = std::function<bool(const rt::GameObject*)>;
    // Returns the number of passes run.
    static int Combine(rt::Transform* root, const Include& include);
    static constexpr int kMaxVertices = 65535;
    static constexpr const char* kCombinedName = "CombinedNeta";
};

}  // namespace sushi
