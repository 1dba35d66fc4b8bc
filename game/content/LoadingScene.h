#pragma once

namespace rt {
class Scene;
}

namespace sushi {

// The built-in Loading scene: the archive-scene loader over a background that appears only
// when a load takes longer than a moment, with the three loading pictures on it.
bool BuildLoadingScene(rt::Scene& scene);

}  // namespace sushi
