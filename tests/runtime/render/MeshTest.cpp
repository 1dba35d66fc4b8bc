/*
 * Checks mesh data from the input rules up to skinning: which arrays a mesh accepts, which way its
 * normals face, how a renderer's world bounds follow its transform, and how a skinned pose is
 * baked into a plain mesh. Front faces wind clockwise as seen by the viewer, and normals follow
 * from that order. Expected positions are small enough to work out by hand.
 */
#include <gtest/gtest.h>

#include "runtime/core/GameObject.h"
#include "runtime/core/Transform.h"
#include "runtime/render/Mesh.h"
#include "runtime/render/MeshFilter.h"
#include "runtime/render/MeshRenderer.h"
#include "runtime/render/Primitives.h"
#include "runtime/render/SkinnedMeshRenderer.h"
#include "tests/runtime/render/RenderTestSupport.h"
#include "tests/support/World.h"

namespace rt {
namespace {

using rendertest::ExpectNear;

TEST(Mesh, TrianglesMustIndexVerticesAndArraysMustMatch) {
    testing::World world;
    Mesh m;
    m.set_vertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
    EXPECT_TRUE(m.SetTriangles({0, 1, 2}, 0));
    EXPECT_FALSE(m.SetTriangles({0, 1, 3}, 0)) << "index past the vertices";
    EXPECT_FALSE(m.SetTriangles({0, 1}, 0)) << "not whole triangles";
    EXPECT_FALSE(m.SetTriangles({0, 1, 2}, 1)) << "no such sub-mesh";
    // The three refused lists above must leave the accepted one in place.
    EXPECT_EQ(m.GetTriangles(0), (std::vector<int>{0, 1, 2}));
    m.set_uv({{0, 0}});
    EXPECT_TRUE(m.uv().empty()) << "a uv array of the wrong length is refused";
    m.set_subMeshCount(2);
    EXPECT_TRUE(m.SetTriangles({2, 1, 0}, 1));
    // triangles() joins the sub-meshes' lists, three indices from each.
    EXPECT_EQ(m.triangles().size(), 6u);
    EXPECT_EQ(m.triangleCount(), 2);

    m.set_vertices({{0, 0, 0}, {4, 2, -1}});
    // Setting the vertices is enough to refresh the bounds; no separate call is made.
    ExpectNear(m.bounds().min(), {0, 0, -1});
    ExpectNear(m.bounds().max(), {4, 2, 0});
}

TEST(Mesh, NormalsFaceTheSideTheTriangleIsClockwiseFrom) {
    Mesh m;
    // Seen from -Z (a camera at the origin looking along +Z), 0 → 1 → 2 turns clockwise.
    m.set_vertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
    m.SetTriangles({0, 1, 2});
    m.RecalculateNormals();
    // The normal is cross(b - a, c - a): (0, 1, 0) crossed with (1, 0, 0) gives (0, 0, -1), back
    // towards the camera.
    ExpectNear(m.normals()[0], {0, 0, -1});

    auto box = Primitives::Box({2, 2, 2});
    // The box is centred on the origin, so a vertex's own position points outwards and serves as
    // the reference.
    for (size_t i = 0; i < box->vertices().size(); ++i)
        EXPECT_GT(glm::dot(box->normals()[i], box->vertices()[i]), 0) << "box normals point outwards";
    auto ball = Primitives::Sphere(1);
    // Replaces the normals the sphere came with, so the check depends on the winding of its
    // triangles. The middle vertex is used, away from both ends of the list.
    ball->RecalculateNormals();
    EXPECT_GT(glm::dot(ball->normals()[ball->vertexCount() / 2], ball->vertices()[ball->vertexCount() / 2]), 0.9f)
        << "generated triangles wind clockwise from outside";
}

TEST(Renderer, WorldBoundsFollowTheTransform) {
    testing::World world;
    auto bar = Primitives::Box({2, 1, 1});
    auto* go = GameObject::Create("Bar");
    go->AddComponent<MeshFilter>()->set_sharedMesh(bar.get());
    auto* r = go->AddComponent<MeshRenderer>();
    struct Case { const char* what; Vec3 pos, euler, scale, extents; };
    // Extents are half sizes along the world axes, so a turned box gets a larger one around it. At
    // 45 degrees the halves 1 and 0.5 give (1 + 0.5) * 0.7071 = 1.06066 in both x and y.
    const Case cases[] = {
        {"as made", {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {1, 0.5f, 0.5f}},
        {"turned a quarter about Y", {3, 0, 0}, {0, 90, 0}, {1, 1, 1}, {0.5f, 0.5f, 1}},
        {"scaled", {0, -2, 0}, {0, 0, 0}, {2, 1, 3}, {2, 0.5f, 1.5f}},
        {"turned 45 degrees about Z", {0, 0, 0}, {0, 0, 45}, {1, 1, 1}, {1.06066f, 1.06066f, 0.5f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        go->transform()->set_position(c.pos);
        go->transform()->set_eulerAngles(c.euler);
        go->transform()->set_localScale(c.scale);
        ExpectNear(r->bounds().center, c.pos);
        ExpectNear(r->bounds().extents, c.extents);
    }
}

TEST(SkinnedMeshRenderer, BakeMeshWritesTheCurrentPose) {
    testing::World world;
    // A bar of three vertices along +X: the first follows the root bone, the last the tip bone, the
    // middle is shared half and half.
    Mesh bar;
    bar.set_vertices({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    bar.set_normals({{0, 1, 0}, {0, 1, 0}, {0, 1, 0}});
    bar.SetTriangles({0, 1, 2});
    BoneWeight root, tip, half;
    // The root entry leaves its bone indices at their defaults and so relies on those meaning bone
    // 0.
    root.weight = {1, 0, 0, 0};
    tip.boneIndex = {1, 0, 0, 0}, tip.weight = {1, 0, 0, 0};
    half.boneIndex = {0, 1, 0, 0}, half.weight = {0.5f, 0.5f, 0, 0};
    bar.set_boneWeights({root, half, tip});

    auto* go = GameObject::Create("Arm");
    go->transform()->set_position({10, 0, 0});  // the bake is in the renderer's own space
    auto* b0 = GameObject::Create("Root")->transform();
    b0->SetParent(go->transform(), false);
    auto* b1 = GameObject::Create("Tip")->transform();
    b1->SetParent(b0, false);
    b1->set_localPosition({1, 0, 0});
    // Bind poses: the inverse of each bone's world pose when the mesh was bound.
    bar.set_bindposes({b0->worldToLocalMatrix() * go->transform()->localToWorldMatrix(),
                       b1->worldToLocalMatrix() * go->transform()->localToWorldMatrix()});

    auto* skin = go->AddComponent<SkinnedMeshRenderer>();
    skin->set_sharedMesh(&bar);
    // The order must match the bind poses and the bone indices in the weights: 0 is the root, 1
    // the tip.
    skin->bones = {b0, b1};

    Mesh baked;
    ASSERT_TRUE(skin->BakeMesh(baked));
    ExpectNear(baked.vertices()[2], {2, 0, 0});  // bind pose: unchanged

    b1->set_localEulerAngles({0, 0, 90});  // bend the tip up about +Z
    ASSERT_TRUE(skin->BakeMesh(baked));
    ExpectNear(baked.vertices()[0], {0, 0, 0});
    // The last vertex lies 1 along the tip's X axis, which now points up: (1, 0, 0) + (0, 1, 0) =
    // (1, 1, 0). The middle one sits on the tip's pivot and doesn't move.
    ExpectNear(baked.vertices()[2], {1, 1, 0});
    ExpectNear(baked.vertices()[1], {1, 0, 0});  // half of (1,0,0) and half of (1,0,0)
    ExpectNear(baked.normals()[2], {-1, 0, 0});
    EXPECT_EQ(baked.GetTriangles(0), bar.GetTriangles(0));
    ExpectNear(baked.bounds().max(), {1, 1, 0});

    b0->set_localPosition({0, 3, 0});
    ASSERT_TRUE(skin->BakeMesh(baked));
    // Vertex 0 follows the root alone, so it shows the root's move without the tip's bend.
    ExpectNear(baked.vertices()[0], {0, 3, 0});

    skin->bones = {b0};  // bones no longer match the bind poses
    EXPECT_TRUE(skin->BakeMesh(baked));
    // One bone against two bind poses can't be skinned, so the bake still succeeds but writes the
    // vertices unposed, ignoring both the raised root and the bent tip, and logs a warning.
    ExpectNear(baked.vertices()[2], {2, 0, 0});
    EXPECT_TRUE(world.log().Contains(LogLevel::Warning, "bind poses"));
}

}  // namespace
}  // namespace rt
