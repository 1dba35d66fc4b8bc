#pragma once

namespace rt {
class GameObject;
class Transform;
}

namespace sushi {

// Measures a finished piece the way the counter's reactions expect.
struct KitchenHeight {
    // The height of a box that starts with no size at height `floorY` and grows around the
    // world bounds of every active mesh renderer, then every active skinned mesh renderer, on
    // the object and its active descendants. 0 for an object that draws nothing.
    static float HeightAbove(const rt::GameObject* object, float floorY);
    // Where a kitchen's floor lies: the kitchen root that holds its turntable (the kitchens stand
    // at different places in the world; a plate measures the same in each). World 0 without one.
    static float FloorOf(const rt::Transform* turntable);
};

}  // namespace sushi
