#include <gtest/gtest.h>

#include <memory>

#include "runtime/core/Transform.h"
#include "runtime/physics/BoxCollider.h"
#include "runtime/physics/FixedJoint.h"
#include "runtime/physics/MeshCollider.h"
#include "runtime/physics/Rigidbody.h"
#include "tests/support/BumpyFloor.h"
#include "tests/support/World.h"

using rt::testing::BumpyFloor;

// Three layers of small boxes dropped on a bumpy mesh floor, loose or glued to their neighbours as
// a kitchen glues its pieces; after 3 s every piece must still be above the floor.
TEST(Pile, NoPieceOfAPileFallsThroughAMeshFloor) {
    for (bool joints : {false, true}) {
        SCOPED_TRACE(joints ? "glued" : "loose");
        rt::testing::World world;
        auto* floor = rt::GameObject::Create("Floor");
        floor->AddComponent<rt::MeshCollider>()->set_sharedMesh(BumpyFloor(20, 10));
        constexpr int kBodies = 300;
        std::vector<rt::Rigidbody*> pieces;
        for (int i = 0; i < kBodies; ++i) {
            auto* go = rt::GameObject::Create("Piece");
            int x = i % 10, z = (i / 10) % 10, y = i / 100;
            go->transform()->set_position({x * 0.16f - 0.8f, 0.1f + y * 0.16f, z * 0.16f - 0.8f});
            go->AddComponent<rt::BoxCollider>()->set_size({0.12f, 0.12f, 0.12f});
            pieces.push_back(go->AddComponent<rt::Rigidbody>());
        }
        if (joints)
            for (int i = 0; i < kBodies; ++i)
                for (int offset : {1, 10, 100, 11, 110}) {
                    auto* j = pieces[static_cast<size_t>(i)]->gameObject()->AddComponent<rt::FixedJoint>();
                    j->set_connectedBody(pieces[static_cast<size_t>((i + offset) % kBodies)]);
                }
        world.Step(180);  // 3 s
        int below = 0;
        for (auto* p : pieces) below += p->transform()->position().y < -0.01f;
        EXPECT_EQ(below, 0) << below << " of " << kBodies << " pieces ended below the floor";
    }
}
