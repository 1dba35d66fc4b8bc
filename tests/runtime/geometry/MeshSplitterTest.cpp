/*
 * Cuts a tube-shaped test object with MeshSplitter and checks what the caller gets back. Each test
 * builds the object in a fresh World, steps one frame so that the splitter becomes ready, then
 * cuts it by planes or shatters it around a point. The resulting pieces reach the test through a
 * callback, and they are inspected for copied settings, children, meshes and colliders. A cut
 * before that first frame is refused, so the step has to come before it.
 */
#include <gtest/gtest.h>

#include "runtime/core/Engine.h"
#include "runtime/core/GameObject.h"
#include "runtime/geometry/CutFaceUvMapper.h"
#include "runtime/geometry/MeshSplitter.h"
#include "runtime/geometry/PhysicsMeshFrom.h"
#include "runtime/physics/MeshCollider.h"
#include "runtime/physics/Rigidbody.h"
#include "runtime/render/MeshFilter.h"
#include "runtime/render/MeshRenderer.h"
#include "runtime/render/Primitives.h"
#include "runtime/render/RuntimeMeshes.h"
#include "tests/runtime/geometry/GeometryFixture.h"
#include "tests/support/World.h"

using namespace rt;

namespace {

GameObject* MakeRoll(const Vec3& at) {
    auto* go = GameObject::Create("Roll");
    go->set_tag("Neta");
    go->set_layer(5);
    go->transform()->set_position(at);
    go->AddComponent<MeshFilter>()->set_sharedMesh(RuntimeMeshes::Adopt(geometry_test::Tube(0.5f, 0.3f, 1.0f)));
    go->AddComponent<MeshRenderer>();
    go->AddComponent<MeshCollider>()->set_convex(true);
    go->AddComponent<Rigidbody>()->set_isKinematic(true);
    auto* uv = go->AddComponent<CutFaceUvMapper>();
    uv->targetStart = {0.5f, 0.5f};
    uv->targetSize = {0.5f, 0.5f};
    go->AddComponent<MeshSplitter>();
    auto* filling = GameObject::Create("Filling");
    filling->transform()->SetParent(go->transform(), false);
    return go;
}

}  // namespace

TEST(MeshSplitter, IsReadyOnTheFirstFrameAndCallsBackOnce) {
    rt::testing::World world;
    auto* roll = MakeRoll({0, 0, 0});
    auto* splitter = roll->GetComponent<MeshSplitter>();
    EXPECT_FALSE(splitter->IsReady());
    int calls = 0;
    splitter->WhenReady([&] { ++calls; });
    // Each plane is written as a point on it followed by its normal. This one passes through the
    // middle of the roll, so only the missing first frame can make the call fail.
    EXPECT_FALSE(splitter->Split({{{0, 0, 0}, {1, 0, 0}}})) << "not before it is ready";
    world.Step(1);
    EXPECT_TRUE(splitter->IsReady());
    EXPECT_EQ(calls, 1);
    // More frames must not fire the stored callback a second time.
    world.Step(2);
    EXPECT_EQ(calls, 1);
    // Adding 10 instead of 1 tells this callback from the first one: 1 + 10 = 11, with no frame
    // stepped in between.
    splitter->WhenReady([&] { calls += 10; });  // already ready: at once
    EXPECT_EQ(calls, 11);
}

TEST(MeshSplitter, SplitReplacesTheObjectByFullCopiesBeforeReturning) {
    rt::testing::World world;
    auto* roll = MakeRoll({1, 2, 0});
    world.Step(1);
    auto* splitter = roll->GetComponent<MeshSplitter>();
    Vec3 center = splitter->Center();
    EXPECT_NEAR(glm::length(center - Vec3(1, 2, 0)), 0, 1e-4f);
    std::vector<GameObject*> pieces;
    bool returned = false;
    // The plane stands at x 1.1, slightly off the roll's centre at x 1, so the two pieces differ
    // in size. The flag is still false while the callback runs, which proves that it is called
    // synchronously.
    ASSERT_TRUE(splitter->Split({{{1.1f, 2, 0}, {1, 0, 0}}}, nullptr, [&](const std::vector<GameObject*>& made) {
        EXPECT_FALSE(returned) << "called before Split returns";
        pieces = made;
    }));
    returned = true;
    EXPECT_TRUE(roll->IsDestroyed());
    ASSERT_EQ(pieces.size(), 2u);
    for (GameObject* p : pieces) {
        EXPECT_EQ(p->name(), "Roll");
        EXPECT_EQ(p->tag(), "Neta");
        EXPECT_EQ(p->layer(), 5);
        EXPECT_EQ(p->transform()->childCount(), 1) << "children are copied";
        auto* mf = p->GetComponent<MeshFilter>();
        ASSERT_NE(mf->sharedMesh(), nullptr);
        EXPECT_EQ(mf->sharedMesh()->subMeshCount(), 2) << "side and cap";
        auto* mc = p->GetComponent<MeshCollider>();
        ASSERT_TRUE(mc->sharedMesh());
        // The collider has to be rebuilt from the piece's own mesh. One left with the whole roll's
        // triangles would differ in vertex count.
        EXPECT_EQ(static_cast<int>(mc->sharedMesh()->positions.size()), mf->sharedMesh()->vertexCount());
        EXPECT_TRUE(p->GetComponent<Rigidbody>()->isKinematic());
        auto* s = p->GetComponent<MeshSplitter>();
        ASSERT_NE(s, nullptr);
        EXPECT_NE(s, splitter);
        EXPECT_FALSE(s->IsReady()) << "a new splitter is ready on its own first frame";
        // The cap took the mapper's rectangle.
        const Mesh* m = mf->sharedMesh();
        // Submesh 1 holds the cap. Its triangle list contains vertex indices, which look up the
        // UVs to compare with the mapper's lower corner, less a small rounding margin.
        for (int i : m->GetTriangles(1)) {
            EXPECT_GE(m->uv()[static_cast<size_t>(i)].x, 0.5f - 1e-5f);
            EXPECT_GE(m->uv()[static_cast<size_t>(i)].y, 0.5f - 1e-5f);
        }
    }
    // The two pieces sit on either side of the cut.
    float a = pieces[0]->GetComponent<MeshSplitter>()->Center().x, b = pieces[1]->GetComponent<MeshSplitter>()->Center().x;
    // Taking the larger and the smaller centre keeps the check independent of the order in which
    // the pieces are listed. Center() is already usable here, although the new splitters have not
    // had their first frame.
    EXPECT_GT(std::max(a, b), 1.1f);
    EXPECT_LT(std::min(a, b), 1.1f);
    world.Step(1);
    EXPECT_TRUE(pieces[0]->GetComponent<MeshSplitter>()->IsReady());
}

TEST(MeshSplitter, SeveralPlanesCutEveryPieceAndMissesChangeNothing) {
    rt::testing::World world;
    auto* roll = MakeRoll({0, 0, 0});
    world.Step(1);
    auto* splitter = roll->GetComponent<MeshSplitter>();
    // A plane at x 5 lies well clear of the roll. The miss must leave both object and splitter
    // intact, because the same splitter makes the real cut below.
    EXPECT_FALSE(splitter->Split({{{5, 0, 0}, {1, 0, 0}}}));
    EXPECT_FALSE(roll->IsDestroyed());
    EXPECT_EQ(splitter->lastStatus(), SplitStatus::Missed);
    std::vector<GameObject*> pieces;
    // Two parallel cuts at x -0.2 and 0.2 leave three slabs: left, middle and right.
    ASSERT_TRUE(splitter->Split({{{-0.2f, 0, 0}, {1, 0, 0}}, {{0.2f, 0, 0}, {1, 0, 0}}}, nullptr,
                                [&](const std::vector<GameObject*>& made) { pieces = made; }));
    EXPECT_EQ(pieces.size(), 3u);
    // The list may hold only final pieces. An object that the other plane cut again and replaced
    // would show up here as destroyed.
    for (GameObject* p : pieces) EXPECT_FALSE(p->IsDestroyed());
}

TEST(MeshSplitter, ShatterBreaksAroundAPoint) {
    rt::testing::World world;
    auto* roll = MakeRoll({0, 0, 0});
    world.Step(1);
    auto* splitter = roll->GetComponent<MeshSplitter>();
    splitter->shatterPieces = 3;
    std::vector<GameObject*> pieces;
    ASSERT_TRUE(splitter->Shatter({0.4f, 0, 0}, [&](const std::vector<GameObject*>& made) { pieces = made; }));
    // Three pieces were asked for, but the test relies only on the object breaking into at least
    // two.
    EXPECT_GE(pieces.size(), 2u);
}

TEST(MeshSplitter, CopiesKeepTheTrianglesOfTheirChildrensMeshColliders) {
    rt::testing::World world;
    auto* roll = MakeRoll({0, 0, 0});
    auto* inner = GameObject::Create("Inner");
    inner->transform()->SetParent(roll->transform(), false);
    auto box = Primitives::Box({0.2f, 0.2f, 0.2f});
    auto* collider = inner->AddComponent<MeshCollider>();
    collider->set_convex(true);
    collider->set_sharedMesh(PhysicsMeshFrom(*box));
    world.Step(1);
    std::vector<GameObject*> pieces;
    ASSERT_TRUE(roll->GetComponent<MeshSplitter>()->Split({{{0.1f, 0, 0}, {1, 0, 0}}}, nullptr,
                                                          [&](const std::vector<GameObject*>& made) { pieces = made; }));
    ASSERT_EQ(pieces.size(), 2u);
    for (GameObject* p : pieces) {
        // The lookup goes by name because each copy also carries the "Filling" child from
        // MakeRoll.
        auto* copy = p->transform()->Find("Inner")->gameObject()->GetComponent<MeshCollider>();
        ASSERT_TRUE(copy->sharedMesh());
        // The box is 0.2 wide and children are copied whole, not cut, so 0.15 leaves room for
        // rounding while an empty collider fails.
        EXPECT_GT(copy->bounds().size().x, 0.15f) << "a shape, not an empty box";
    }
}
