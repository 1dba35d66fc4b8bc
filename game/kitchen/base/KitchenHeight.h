#pragma once

namespace rt {
class GameObject;
}

namespace sushi {

// Measures a finished piece the way the counter's reactions expect.
struct KitchenHeight {
    // The height of a box that starts at the world origin with no size and grows around the
    // world bounds of every active mesh renderer, then every active skinned mesh renderer, on
    // the object and its active descendants. 0 for an object that draws nothing.
    static float HeightFromOrigin(const rt::GameObject* object);
};

}  // namespace sushi
