/*
 * Checks where a MeshColliderSource takes its mesh from and which colliders it fills. Each case
 * dresses an inactive object, adds two colliders, one empty and one with its own mesh, then
 * activates the object and looks at both. Where there is a mesh to take, the box is the expected
 * one and the ball the decoy.
 */
#include <gtest/gtest.h>

#include <memory>

#include "runtime/core/GameObject.h"
#include "runtime/geometry/MeshColliderSource.h"
#include "runtime/physics/MeshCollider.h"
#include "runtime/physics/Physics.h"
#include "runtime/physics/PhysicsMesh.h"
#include "runtime/render/MeshFilter.h"
#include "runtime/render/Primitives.h"
#include "runtime/render/SkinnedMeshRenderer.h"
#include "tests/support/World.h"

namespace rt {
namespace {

TEST(MeshColliderSource, FillsTheMeshCollidersWithoutTrianglesFromTheRenderMesh) {
    auto box = Primitives::Box({2, 1, 1});
    auto ball = Primitives::Sphere(0.5f);
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas in the table capture nothing and get the meshes
        // as arguments.
        void (*dress)(GameObject*, Mesh* box, Mesh* ball);
        bool explicitMesh;
        bool filled;
    };
    const Case cases[] = {
        {"its own mesh field first", [](GameObject* go, Mesh*, Mesh* b) { go->AddComponent<MeshFilter>()->set_sharedMesh(b); }, true,
         true},
        {"else the mesh filter's", [](GameObject* go, Mesh* b, Mesh*) { go->AddComponent<MeshFilter>()->set_sharedMesh(b); }, false, true},
        {"else the skinned renderer's",
         [](GameObject* go, Mesh* b, Mesh*) { go->AddComponent<SkinnedMeshRenderer>()->set_sharedMesh(b); }, false, true},
        {"nothing to take", [](GameObject*, Mesh*, Mesh*) {}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing::World world;
        // Made as a file makes it: set up inactive, then woken as a whole.
        auto* go = GameObject::Create("Authored");
        go->SetActive(false);
        c.dress(go, box.get(), ball.get());
        auto* source = go->AddComponent<MeshColliderSource>();
        // In this case the filter holds the ball, so a box in the collider proves that the
        // source's own field wins.
        if (c.explicitMesh) source->mesh = box.get();
        auto* empty = go->AddComponent<MeshCollider>();
        auto* filled = go->AddComponent<MeshCollider>();
        auto own = std::make_shared<PhysicsMesh>();
        // One triangle in the plane z = 0. The ray below runs at z = 0.1 and passes beside it, so
        // a hit must come from the box.
        own->positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
        own->indices = {0, 1, 2};
        filled->set_sharedMesh(own);
        go->SetActive(true);
        world.Step();

        if (!c.filled) {
            EXPECT_FALSE(empty->sharedMesh());
            EXPECT_TRUE(world.log().Contains(LogLevel::Warning, "no readable mesh"));
        } else {
            ASSERT_TRUE(empty->sharedMesh());
            EXPECT_EQ(empty->sharedMesh()->positions.size(), box->vertices().size()) << "the box, not the ball";
            EXPECT_EQ(empty->sharedMesh()->triangleCount(), box->triangleCount());
        }
        // Compares the shared pointers, so even an equal copy would fail.
        EXPECT_EQ(filled->sharedMesh(), own) << "a collider with its own triangles keeps them";
        if (c.filled) {
            // The collider stands in the world with its shape: a ray finds it.
            RaycastHit hit;
            // The box top is at y = 0.5, so the ray meets it after 4.5 of its 10 units.
            EXPECT_TRUE(Physics::Raycast(Ray{{0, 5, 0.1f}, {0, -1, 0}}, hit, 10));
        }
    }
}

}  // namespace
}  // namespace rt
