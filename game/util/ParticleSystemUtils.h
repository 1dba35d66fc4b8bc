#pragma once
#include <string_view>

namespace rt {
class GameObject;
}  // namespace rt

namespace sushi {

// Particle emission switching for whole effect trees.
class ParticleSystemUtils {
public:
    ParticleSystemUtils() = delete;

    // Switches emission on or off for every particle system on the object and its active
    // descendants, skipping systems whose object carries `exceptTag` (when it is not empty).
    static void SetEmissionEnabled(rt::GameObject* particleSystemObject, bool enabled, std::string_view exceptTag = {});
};

}  // namespace sushi
