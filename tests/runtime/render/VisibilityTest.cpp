/*
 * Checks when an object is told that it came into view or left it. Scene sets up a camera and a
 * cube with a probe that records the messages; tests move the cube or switch cameras and renderer,
 * step the world, then take the messages recorded since the last look. Messages follow changes in
 * visibility and not the state itself, so an empty list is as meaningful as a full one.
 */
#include <gtest/gtest.h>

#include "runtime/core/Behaviour.h"
#include "runtime/core/GameObject.h"
#include "runtime/core/Transform.h"
#include "runtime/render/Camera.h"
#include "runtime/render/MeshFilter.h"
#include "runtime/render/MeshRenderer.h"
#include "runtime/render/Primitives.h"
#include "tests/support/World.h"

namespace rt {
namespace {

class VisibilityProbe : public Behaviour {
public:
    std::vector<std::string> events;

protected:
    void OnBecameVisible() override { events.push_back("visible"); }
    void OnBecameInvisible() override { events.push_back("invisible"); }
};

// The mesh and the material belong to this struct, and the cube's components are given their
// addresses, so a Scene has to stay where it was built.
struct Scene {
    std::unique_ptr<Mesh> cube = Primitives::Box({1, 1, 1});
    Material mat{"Standard"};
    Camera* cam = nullptr;
    GameObject* thing = nullptr;
    VisibilityProbe* probe = nullptr;

    Scene() {
        auto* c = GameObject::Create("Camera");
        cam = c->AddComponent<Camera>();
        thing = GameObject::Create("Thing");
        // The camera stays at its default place and looks along positive z, which puts the cube 10
        // units in front of it.
        thing->transform()->set_position({0, 0, 10});
        thing->AddComponent<MeshFilter>()->set_sharedMesh(cube.get());
        thing->AddComponent<MeshRenderer>()->set_sharedMaterial(&mat);
        probe = thing->AddComponent<VisibilityProbe>();
    }
    // Empties the list while returning it, so each check sees just the messages since the previous
    // one.
    std::vector<std::string> Take() { return std::exchange(probe->events, {}); }
};

using Events = std::vector<std::string>;

TEST(Visibility, EnteringAndLeavingTheViewSendsOneMessageEach) {
    testing::World world;
    Scene s;
    world.Step();
    EXPECT_EQ(s.Take(), Events{"visible"});
    EXPECT_TRUE(s.thing->GetComponent<MeshRenderer>()->isVisible());
    world.Step(3);
    EXPECT_EQ(s.Take(), Events{}) << "no repeat while it stays in view";

    s.thing->transform()->set_position({0, 0, -10});  // behind the camera
    world.Step();
    EXPECT_EQ(s.Take(), Events{"invisible"});
    s.thing->transform()->set_position({0, 0, 2000});  // past the far plane
    world.Step();
    // From behind the camera to beyond its range is out of view both times, so nothing is sent.
    EXPECT_EQ(s.Take(), Events{});
    // Its bounds still reach into the view at the edge.
    s.thing->transform()->set_position({0, 0, 1000.4f});
    // The centre lies beyond the range, but a cube of side 1 begins half a unit nearer, at 999.9.
    // Testing the centre alone would miss it.
    world.Step();
    EXPECT_EQ(s.Take(), Events{"visible"});
}

TEST(Visibility, CullingMaskDisabledRenderersAndOtherCameras) {
    testing::World world;
    Scene s;
    s.thing->set_layer(5);
    // Every layer except 5 is drawn. The cube has never been seen, so there is no "invisible"
    // message either.
    s.cam->cullingMask = ~(1 << 5);
    world.Step();
    EXPECT_EQ(s.Take(), Events{}) << "a layer the camera does not draw is not seen";

    auto* second = GameObject::Create("Second")->AddComponent<Camera>();
    second->cullingMask = 1 << 5;
    world.Step();
    EXPECT_EQ(s.Take(), Events{"visible"}) << "any camera seeing it counts";

    s.thing->GetComponent<MeshRenderer>()->set_enabled(false);
    world.Step();
    EXPECT_EQ(s.Take(), Events{"invisible"});
    s.thing->GetComponent<MeshRenderer>()->set_enabled(true);
    // Both switches happen before one step, so no frame sees the renderer on together with the
    // second camera. The first camera is still on but masks out layer 5, and the cube, already
    // invisible, gets no message.
    second->set_enabled(false);
    world.Step();
    EXPECT_EQ(s.Take(), Events{}) << "no camera that draws its layer is on";
}

}  // namespace
}  // namespace rt
