/*
 * Checks the rules the kitchen managers share, mostly through the nigiri and gunkan managers and
 * through a bare one that has no radii. Pieces are sorted by their distance from the rice, and
 * that result decides which parent a resting piece gets. Height is measured from renderer bounds
 * and kept until it is reset, while topping counts live in one counter that plates read directly.
 * The last tests merge the pieces under the rice into one mesh. The managers come from Instance(),
 * so each test hands them the rice, turntable or reset it depends on.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/kitchen/base/ExcludeCombinedToMesh.h"
#include "game/kitchen/base/KitchenBaseManager.h"
#include "game/data/SushiPlateInfo.h"
#include "game/kitchen/gunkan/GunkanManager.h"
#include "game/kitchen/nigiri/NigiriManager.h"
#include "runtime/core/GameObject.h"
#include "runtime/render/MeshFilter.h"
#include "runtime/render/MeshRenderer.h"
#include "runtime/render/Primitives.h"
#include "tests/support/World.h"

namespace sushi {
namespace {

// A kitchen with the maki kitchen's radii (none).
class BareManager : public KitchenBaseManager<BareManager> {
public:
    using KitchenBaseManager<BareManager>::AddNetaOnSyari;
    using KitchenBaseManager<BareManager>::AddNetaCount;
    using KitchenBaseManager<BareManager>::CombineNetaMeshesUnder;
};

rt::Transform* At(const char* name, rt::Vec3 p) {
    auto* go = rt::GameObject::Create(name);
    go->transform()->set_position(p);
    return go->transform();
}

// A drawn box of that size standing on `bottom`.
rt::GameObject* Box(std::vector<std::unique_ptr<rt::Mesh>>& meshes, rt::Vec3 size, float bottom, const char* name = "Box") {
    // The caller's vector owns the mesh and the filter gets only a plain pointer, so the vector
    // has to live as long as the box is measured or combined.
    meshes.push_back(rt::Primitives::Box(size));
    auto* go = rt::GameObject::Create(name);
    // The box mesh is centred on its own origin, hence the half height: size 2 on bottom 1 puts
    // the centre at 2 and the top at 3.
    go->transform()->set_position({0, bottom + size.y / 2, 0});
    go->AddComponent<rt::MeshFilter>()->set_sharedMesh(meshes.back().get());
    go->AddComponent<rt::MeshRenderer>();
    return go;
}

TEST(KitchenBaseManager, ClassifiesPiecesByStrictRadii) {
    rt::testing::World world;
    auto* nigiri = NigiriManager::Instance();
    auto* gunkan = GunkanManager::Instance();
    auto* bare = BareManager::Instance();
    using NS = NigiriManager::PositionState;
    rt::Transform* rice = At("Syari", {1, 5, 1});
    nigiri->SetSyari(rice);
    gunkan->SetSyari(rice);
    bare->SetSyari(rice);

    struct Case {
        const char* what;
        rt::Vec3 at;
        NS nigiriState;
        GunkanManager::PositionState gunkanState;
    };
    using GS = GunkanManager::PositionState;
    // Distances are taken in x and z from the rice at (1, 5, 1). A piece at z 2.24 is 1.24 away,
    // which is not less than the nigiri plate radius, so it drops to the turntable ring, while the
    // gunkan plate radius of 1.5 still takes it.
    const Case cases[] = {
        {"on the rice, height ignored", {1, -40, 1}, NS::WithinPlate, GS::WithinPlate},
        {"just inside the plate", {1 + 1.23f, 5, 1}, NS::WithinPlate, GS::WithinPlate},
        {"exactly at the plate radius", {1, 5, 1 + 1.24f}, NS::WithinTurntable, GS::WithinPlate},
        {"exactly at the gunkan plate radius", {1 + 1.5f, 5, 1}, NS::OutsideOfTourntable, GS::WithinTurntable},
        {"exactly at the turntable radius", {1 + 3.8f, 5, 1}, NS::OutsideOfTourntable, GS::OutsideOfTourntable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rt::Transform* piece = At("Piece", c.at);
        EXPECT_EQ(nigiri->CheckPositionState(piece), c.nigiriState);
        EXPECT_EQ(gunkan->CheckPositionState(piece), c.gunkanState);
        // The first case lies straight below the rice, at distance 0, and is outside too, since 0
        // is not less than 0.
        EXPECT_EQ(bare->CheckPositionState(piece), BareManager::PositionState::OutsideOfTourntable)
            << "radii of 0 put every piece outside";
    }

    // The step lets the destruction take effect. The manager still has the rice set from before
    // and must treat it as missing, even for a piece at its old place.
    rt::Destroy(rice->gameObject());
    world.Step();
    EXPECT_EQ(nigiri->CheckPositionState(At("Piece", {1, 5, 1})), NS::OutsideOfTourntable)
        << "without rice nothing is on the plate";
}

TEST(KitchenBaseManager, AttachesARestingPieceWhereItLiesKeepingItsWorldPose) {
    rt::testing::World world;
    auto* m = NigiriManager::Instance();
    rt::Transform* piece = At("Piece", {0.5f, 1, 0});
    m->AddNetaOnSyari(piece);  // no rice yet: nothing happens
    EXPECT_EQ(piece->parent(), nullptr);

    rt::Transform* table = At("Turntable", {0, 0, 0});
    rt::Transform* rice = At("Syari", {0, 0.5f, 0});
    rice->SetParent(table);
    m->SetSyari(rice);
    m->SetTurntable(table);
    // The table is turned so that its space differs from the world's. An attach that kept the
    // local pose instead of the world pose would move the piece and fail the distance check.
    table->set_localEulerAngles({0, 30, 0});

    struct Case {
        rt::Vec3 at;
        rt::Transform* parent;
    };
    // The pieces lie 0.5, 1.245 and 3 from the rice. The first is inside the plate radius of 1.24,
    // the second just past it but still on the turntable, and the third beyond both, so it gets no
    // parent.
    for (const Case& c : {Case{{0.5f, 1, 0}, rice}, Case{{0, 1, 1.245f}, table}, Case{{3, 1, 0}, nullptr}}) {
        rt::Transform* p = At("Piece", c.at);
        m->AddNetaOnSyari(p);
        EXPECT_EQ(p->parent(), c.parent);
        EXPECT_NEAR(glm::distance(p->position(), c.at), 0, 1e-5f);
    }
}

TEST(KitchenBaseManager, MeasuresTheHeightOnceAVisitFromWorldZeroWithoutAKitchen) {
    rt::testing::World world;
    std::vector<std::unique_ptr<rt::Mesh>> meshes;
    auto* m = NigiriManager::Instance();
    rt::GameObject* sushi = Box(meshes, {1, 2, 1}, 1);  // top at 3
    rt::GameObject* tall = Box(meshes, {1, 5, 1}, 0);
    rt::GameObject* nothing = rt::GameObject::Create("Empty");

    // An empty list gives -1 and leaves nothing cached, as the next call measures afresh.
    EXPECT_FLOAT_EQ(m->GetMaxSushiHeight({}), -1) << "nothing measured after a reset";
    // The bounds start at world 0 and not at the box's bottom, so a box from 1 to 3 measures 3 and
    // not 2.
    EXPECT_FLOAT_EQ(m->GetMaxSushiHeight({sushi}), 3) << "the box grows from the origin";
    EXPECT_FLOAT_EQ(m->GetMaxSushiHeight({tall}), 3) << "cached for the visit";
    m->ResetMaxSushiHeight();
    EXPECT_FLOAT_EQ(m->GetMaxSushiHeight({sushi, tall}), 5);

    m->ResetMaxSushiHeight();
    // An object without a renderer adds nothing to the starting bounds, which leaves 0. The next
    // call measures again because only a height above 0 is reused.
    EXPECT_FLOAT_EQ(m->GetMaxSushiHeight({nothing}), 0);
    EXPECT_FLOAT_EQ(m->GetMaxSushiHeight({tall}), 5) << "0 is no cache";

    m->ResetMaxSushiHeight();
    tall->GetComponent<rt::MeshRenderer>()->set_enabled(false);
    // This child would reach 7 if it counted, and the tall box 5. With the one inactive and the
    // other's renderer off, only the 3 of the first box is left.
    auto* child = Box(meshes, {1, 1, 1}, 6);
    child->transform()->SetParent(sushi->transform());
    child->SetActive(false);
    EXPECT_FLOAT_EQ(m->GetMaxSushiHeight({sushi, tall}), 3) << "switched-off renderers and objects do not count";
}

// The kitchens stand at different places in the world (the nigiri and gunkan ones high up):
// the same plate measures the same in each, from the kitchen's floor.
TEST(KitchenBaseManager, MeasuresTheHeightFromTheKitchensFloorWhereverTheKitchenStands) {
    struct Case {
        const char* name;
        rt::Vec3 kitchenAt;
        float sushiHeight;  // rice and toppings, standing on the floor
        float expected;
    };
    const Case cases[] = {
        {"a kitchen at the origin", {0, 0, 0}, 0.6f, 0.6f},
        {"the same plate 100 up", {0, 100, 0}, 0.6f, 0.6f},
        {"the same plate 200 across", {200, 0, 0}, 0.6f, 0.6f},
        {"a tall stack 100 up", {0, 100, 0}, 7.5f, 7.5f},
        {"a kitchen below the origin", {0, -40, 5}, 0.6f, 0.6f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rt::testing::World world;
        std::vector<std::unique_ptr<rt::Mesh>> meshes;
        auto* m = NigiriManager::Instance();
        rt::Transform* kitchen = At("Kitchen", c.kitchenAt);
        rt::Transform* table = At("Turntable", c.kitchenAt + rt::Vec3{0, -0.05f, 0});
        table->SetParent(kitchen);
        rt::GameObject* sushi = Box(meshes, {1, c.sushiHeight, 1}, 0);
        sushi->transform()->SetParent(table, false);
        // Lifts the box by the 0.05 the turntable sits below the kitchen, so it stands on the
        // kitchen's floor. For the kitchen at 100 the table is at 99.95, the centre at 100.3 and
        // the top at 100.6, which must measure 0.6.
        sushi->transform()->set_localPosition({0.2f, 0.05f + c.sushiHeight / 2, 0});
        m->SetTurntable(table);
        // A height kept from an earlier measurement would be returned without looking at this
        // sushi.
        m->ResetMaxSushiHeight();
        EXPECT_NEAR(m->GetMaxSushiHeight({sushi}), c.expected, 1e-4f);
        m->SetTurntable(nullptr);
    }
}

TEST(KitchenBaseManager, CountsToppingsAndPlatesSeeTheLiveCounter) {
    rt::testing::World world;
    auto* m = GunkanManager::Instance();
    EXPECT_EQ(m->GetNetaCount(2001), 0) << "the counter exists before the first clear";
    EXPECT_TRUE(m->GetAllNetaAndCount().empty());

    m->ClearNetaCounter();
    m->AddNetaCount(2001, 3);
    m->AddNetaCount(2001, 5);
    m->AddNetaCount(2004, 1);
    m->OnNetaAndCountUpdated();
    EXPECT_EQ(m->GetNetaCount(2001), 8);
    EXPECT_EQ(m->GetNetaCount(2002), 0);

    auto* plate = rt::GameObject::Create("Plate")->AddComponent<SushiPlateInfo>();
    // The assignment shares the manager's counter instead of copying its entries, so clearing the
    // counter later empties the plate's record as well. Code that needs the numbers beyond the
    // visit has to copy the map, as the next lines do.
    plate->netaAndCount = m->GetAllNetaAndCount();
    EXPECT_EQ(plate->netaAndCount.map(), (std::map<int, int>{{2001, 8}, {2004, 1}}));
    const std::map<int, int> kept = plate->netaAndCount;  // what a reader that copies keeps

    m->ClearNetaCounter();  // the next visit starts
    EXPECT_TRUE(plate->netaAndCount.empty()) << "the plate reads the live counter";
    EXPECT_EQ(kept.size(), 2u);
    // Clearing empties the counter in place; a new one would leave the plate attached to the old.
    EXPECT_TRUE(plate->netaAndCount.SameCounter(m->GetAllNetaAndCount()));
}

TEST(KitchenBaseManager, CombinesMeshesUnderTheRiceButNotMarkedOnes) {
    rt::testing::World world;
    std::vector<std::unique_ptr<rt::Mesh>> meshes;
    auto* m = BareManager::Instance();
    rt::GameObject* root = Box(meshes, {1, 1, 1}, 0, "Syari");
    rt::Material tuna("Standard"), egg("Standard");
    tuna.set_name("Tuna");
    egg.set_name("Egg");
    for (int i = 0; i < 3; ++i) {
        auto* piece = Box(meshes, {0.2f, 0.2f, 0.2f}, 1.0f + i, "Piece");
        piece->transform()->SetParent(root->transform());
        // The materials run tuna, egg, tuna, so the merge has to bring the first and third pieces
        // together under one material.
        piece->GetComponent<rt::MeshRenderer>()->set_sharedMaterial(i == 1 ? &egg : &tuna);
    }
    auto* kept = Box(meshes, {0.2f, 0.2f, 0.2f}, 5, "Kept");
    kept->AddComponent<ExcludeCombinedToMesh>();
    kept->transform()->SetParent(root->transform());

    // The root is left out of its own merge although it has a mesh, and so is an object with the
    // exclude component.
    EXPECT_FALSE(BareManager::IncludeCombinedToMeshCondition(root, root->transform()));
    EXPECT_FALSE(BareManager::IncludeCombinedToMeshCondition(kept, root->transform()));
    m->CombineNetaMeshesUnder(root->transform());
    world.Step();

    std::vector<std::string> children;
    for (rt::Transform* c : root->transform()->children()) children.push_back(c->gameObject()->name());
    EXPECT_EQ(children, (std::vector<std::string>{"Kept", "CombinedNeta"}));
    rt::Transform* combined = root->transform()->Find("CombinedNeta");
    ASSERT_NE(combined, nullptr);
    // The first mesh in the list is the rice's, so index 1 is a piece. Exactly three pieces' worth
    // of vertices shows that neither the rice nor the kept box went in.
    EXPECT_EQ(combined->GetComponent<rt::MeshFilter>()->sharedMesh()->vertexCount(), 3 * meshes[1]->vertexCount());
    auto materials = combined->GetComponent<rt::MeshRenderer>()->sharedMaterials();
    EXPECT_EQ(materials, (std::vector<rt::Material*>{&tuna, &egg})) << "one material per name, in order";
    // The highest merged piece starts at 3 and is 0.2 tall, which gives 3.2. The kept box reaches
    // 5.2 and would show here if it had been merged.
    EXPECT_NEAR(combined->GetComponent<rt::MeshRenderer>()->bounds().max().y, 3.2f, 1e-4f)
        << "vertices moved into place";
}

TEST(KitchenBaseManager, CombiningEndsWhenAMeshCanNeverFit) {
    rt::testing::World world;
    auto* root = rt::GameObject::Create("Syari");
    auto huge = std::make_unique<rt::Mesh>();
    // One mesh with this many vertices is too big for a combined mesh by itself, so putting it off
    // to a later batch would never help.
    huge->set_vertices(std::vector<rt::Vec3>(70000));
    auto* piece = rt::GameObject::Create("Huge");
    piece->transform()->SetParent(root->transform());
    piece->AddComponent<rt::MeshFilter>()->set_sharedMesh(huge.get());
    piece->AddComponent<rt::MeshRenderer>();
    // That this call returns at all is part of the test: the merge must give up on the piece
    // instead of trying it again for ever.
    BareManager::Instance()->CombineNetaMeshesUnder(root->transform());
    EXPECT_TRUE(piece->activeSelf()) << "left as it was";
    EXPECT_EQ(root->transform()->Find("CombinedNeta"), nullptr);
}

}  // namespace
}  // namespace sushi
