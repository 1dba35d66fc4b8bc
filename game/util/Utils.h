#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "runtime/core/Math.h"
#include "runtime/core/Random.h"

namespace rt {
class Collider;
class GameObject;
class Mesh;
}  // namespace rt

namespace sushi {

// Small shared helpers: pointer tests against the interface, float comparison, a geometric
// inside-test and shuffling.
class Utils {
public:
    Utils() = delete;

    // Whether the pointer is over an interface element now. Without a target: over anything.
    // With one: over the target itself or, with includeChild, over one of its descendants.
    static bool IsPointerOverUIObject(const rt::GameObject* targetObject = nullptr, bool includeChild = false);
    static bool IsPointerOverUIObjectWithTag(std::string_view tag);

    // a lies within b ± the smallest positive float: an exact comparison in practice.
    static bool IsEqual(float a, float b);

    // Casts from `point` towards the centre of the collider's bounds: a point inside a closed
    // collider does not hit it on the way out. False without a collider.
    static bool IsPointInsideCollider(const rt::Vec3& point, const rt::Collider* collider, float castMaxDistance);

    // The mesh bounds' size along y times along z; 0 without a mesh.
    static float GetYZAreaOfMesh(const rt::Mesh* mesh);

    // Thousands separated by commas: "3624.0" → "3,624.0", "-1234567" → "-1,234,567".
    static std::string GroupDigits(std::string_view number);

    // Fisher-Yates, in place, with the game's one generator.
    template <typename T>
    static void Shuffle(std::vector<T>& list) {
        rt::Random::Shuffle(list);
    }
};

}  // namespace sushi
