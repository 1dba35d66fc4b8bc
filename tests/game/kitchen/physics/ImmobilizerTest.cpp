/*
 * Steps a small simulated world and checks how kitchen pieces come to rest, freeze in place or
 * disappear once they have fallen away. The helpers build a floor, a falling box with a chosen
 * immobilizer, and a soft topping under a particle solver. A freeze is started by a contact, by
 * stillness or by a direct Immobilize call, and is then judged by what it leaves: the immobilizer
 * gone, a kinematic body, a new parent, or soft components replaced by a static mesh. Because
 * components vanish that way, the tests hold on to the game object and ask it again for its
 * components.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/kitchen/nigiri/NigiriManager.h"
#include "game/kitchen/physics/BaseImmobilizer.h"
#include "game/kitchen/physics/FallOutDestroyer.h"
#include "game/kitchen/physics/KitchenImmobilizers.h"
#include "game/kitchen/physics/PositionStayDetector.h"
#include "game/kitchen/physics/RigidbodyImmobilizer.h"
#include "game/kitchen/physics/SoftbodyImmobilizer.h"
#include "game/kitchen/physics/SoftbodyPhaseSetter.h"
#include "runtime/core/GameObject.h"
#include "runtime/core/Time.h"
#include "runtime/geometry/PhysicsMeshFrom.h"
#include "runtime/particles/ParticleColliderLink.h"
#include "runtime/particles/ParticleRigidbodyLink.h"
#include "runtime/particles/ParticleSkinner.h"
#include "runtime/particles/ParticleSolver.h"
#include "runtime/particles/SoftBody.h"
#include "runtime/physics/BoxCollider.h"
#include "runtime/physics/MeshCollider.h"
#include "runtime/physics/SpringBone.h"
#include "runtime/render/MeshFilter.h"
#include "runtime/render/MeshRenderer.h"
#include "runtime/render/Primitives.h"
#include "runtime/render/SkinnedMeshRenderer.h"
#include "tests/support/World.h"

namespace sushi {
namespace {

// A static floor whose top is at y = 0; with `linked`, the soft bodies see it.
rt::GameObject* Floor(bool linked, const char* name = "Floor") {
    auto* go = rt::GameObject::Create(name);
    // The box is 1 high, so a centre at -0.5 puts its top at -0.5 + 0.5 = 0.
    go->transform()->set_position({0, -0.5f, 0});
    go->AddComponent<rt::BoxCollider>()->set_size({10, 1, 10});
    if (linked) go->AddComponent<rt::ParticleColliderLink>();
    return go;
}

// A falling box carrying `T`, set up before it wakes.
template <typename T>
T* Piece(rt::Vec3 at, float probability = 0, const char* name = "Piece") {
    auto* go = rt::GameObject::Create(name);
    go->SetActive(false);
    go->transform()->set_position(at);
    // Half the height is 0.1, so a piece placed at y = 0.3 has 0.2 to fall before it touches a
    // surface at y = 0.
    go->AddComponent<rt::BoxCollider>()->set_size({0.2f, 0.2f, 0.2f});
    go->AddComponent<rt::Rigidbody>();
    // T comes after the collider and the body, and its probability is written before
    // SetActive(true), so whatever it reads on waking is already in place.
    T* t = go->AddComponent<T>();
    t->ProbabilityOfImmobilizedOnParticleCollision = probability;
    go->SetActive(true);
    return t;
}

// Reports freezes through an int that belongs to the test, because the component is removed once
// frozen and a count kept inside it would go too.
class Counting : public RigidbodyImmobilizer {
public:
    int immobilized = 0;
    int* out = nullptr;

protected:
    // The pointer is not checked, so out has to be set before anything can freeze the piece.
    void OnImmobilized() override { ++*out; }
};

// Pieces here have no body and stay where they are put, so their position alone decides whether
// they are removed.
TEST(FallOutDestroyer, RemovesPiecesThatLeftTheTableOnceASecond) {
    rt::testing::World world;
    struct Case {
        const char* what;
        rt::Vec3 at;
        bool removed;
    };
    // The far piece is sqrt(25² + 20²), about 32, from the origin although neither coordinate
    // reaches 29.9, the distance at which the last piece survives. Its removal therefore depends
    // on both axes together.
    const Case cases[] = {
        {"on the table", {0, 0.5f, 0}, false},
        {"below the floor", {0, -2.1f, 0}, true},
        {"far away", {25, 0, 20}, true},
        {"just within reach", {0, 0, 29.9f}, false},
    };
    // A Ref turns false when its object is destroyed, which is what lets the loops below ask about
    // removed pieces.
    std::vector<rt::Ref<rt::GameObject>> pieces;
    for (const Case& c : cases) {
        auto* go = rt::GameObject::Create(c.what);
        go->transform()->set_position(c.at);
        go->AddComponent<FallOutDestroyer>()->StartCheckFallOut();
        pieces.push_back(go);
    }
    // At y = -5 it lies deeper than the piece at -2.1 that is removed, so its survival can only
    // come from the switch.
    auto* off = rt::GameObject::Create("switched off");
    off->transform()->set_position({0, -5, 0});
    auto* offChecker = off->AddComponent<FallOutDestroyer>();
    offChecker->StartCheckFallOut();
    offChecker->SetEnableFallOutChecking(false);
    EXPECT_FALSE(offChecker->IsFallOutChecking());
    offChecker->StartCheckFallOut();
    EXPECT_FALSE(offChecker->IsFallOutChecking()) << "not while switched off";

    // A frame is 1/60 s: 59 frames stop just short of the first check and two more, 61 in all,
    // take the world past it.
    world.Step(59);
    for (auto& go : pieces) EXPECT_TRUE(go) << "first check after a second";
    world.Step(2);
    for (size_t i = 0; i < pieces.size(); ++i) EXPECT_EQ(!pieces[i], cases[i].removed) << cases[i].what;
    EXPECT_TRUE(rt::Ref<rt::GameObject>(off));
}

// Keeps the frame number at which rest was detected; -1 stands for never.
class StayProbe : public PositionStayDetector {
public:
    int detectedAtFrame = -1;

protected:
    void OnPositionStayDetected() override { detectedAtFrame = static_cast<int>(rt::Time::frameCount()); }
};

TEST(PositionStayDetector, APieceRestsAfterAboutSixTenthsOfASecondOfStillness) {
    rt::testing::World world;
    // Neither probe has a collider or a body, so nothing but the Translate call below moves them.
    auto* still = rt::GameObject::Create("Still")->AddComponent<StayProbe>();
    auto* drifting = rt::GameObject::Create("Drifting")->AddComponent<StayProbe>();
    world.Step();
    // Read in the same frame in which both checks start, so the differences below count frames
    // from that start.
    const int start = static_cast<int>(rt::Time::frameCount());
    still->StartCheckPositionStay();
    drifting->StartCheckPositionStay();
    EXPECT_TRUE(still->IsCheckingPositionStay());
    for (int i = 0; i < 120; ++i) {
        drifting->transform()->Translate({0.006f, 0, 0});  // 0.012 between checks
        world.Step();
    }
    // Every second frame adds one frame's time: 0.3 s gathered after 19 checks, 38 frames.
    EXPECT_GE(still->detectedAtFrame - start, 36);
    // The window leaves one check, two frames, on either side of 38, since 18 checks already
    // gather 18/60 = 0.3 s and rounding may decide which one counts. A probe that never fired
    // would give -1 - start and fail the lower bound.
    EXPECT_LE(still->detectedAtFrame - start, 40);
    EXPECT_FALSE(still->IsCheckingPositionStay());
    EXPECT_EQ(drifting->detectedAtFrame, -1) << "a piece that keeps drifting never rests";

    drifting->CancelCheckPositionStay();
    EXPECT_FALSE(drifting->IsCheckingPositionStay());
}

// The first case meets both conditions, a certain chance and a linked surface; the other two each
// take one of them away and expect no freeze.
TEST(Immobilizer, OnSoftSurfacesFreezesByItsDrawnChance) {
    struct Case {
        const char* what;
        float probability;
        bool linkedFloor;
        bool frozen;
    };
    const Case cases[] = {
        {"probability 1 on a soft-body surface", 1, true, true},
        {"probability 0 on a soft-body surface", 0, true, false},
        {"probability 1 on a plain floor", 1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rt::testing::World world;
        Floor(c.linkedFloor);
        int calls = 0;
        auto* piece = Piece<Counting>({0, 0.3f, 0}, c.probability);
        // Piece returns an object that is already awake, but no step has run yet, so the pointer
        // is set before the first contact.
        piece->out = &calls;
        // Fetched now because the component is gone after a freeze and could no longer lead to its
        // object.
        rt::GameObject* go = piece->gameObject();
        // With gravity near 9.81 a fall of 0.2 takes about 0.2 s, or 12 frames, so 30 frames
        // include the landing while a freeze by stillness is still out of reach.
        world.Step(30);  // lands well within the rest check's first second
        EXPECT_EQ(calls, c.frozen ? 1 : 0);
        EXPECT_EQ(go->GetComponent<RigidbodyImmobilizer>() == nullptr, c.frozen) << "the immobilizer goes once frozen";
        EXPECT_EQ(go->GetComponent<rt::Rigidbody>()->isKinematic(), c.frozen);
    }
}

TEST(Immobilizer, FreezesOnceWhenSeveralSoftContactsArriveInOneStep) {
    rt::testing::World world;
    // The slabs are 0.2 wide and centred at -0.1 and 0.1, so they cover -0.2 to 0 and 0 to 0.2.
    // The piece spans -0.1 to 0.1 and comes down on both at once.
    for (float x : {-0.1f, 0.1f}) {  // two linked slabs under one piece
        auto* slab = rt::GameObject::Create("Slab");
        slab->transform()->set_position({x, -0.5f, 0});
        slab->AddComponent<rt::BoxCollider>()->set_size({0.2f, 1, 1});
        slab->AddComponent<rt::ParticleColliderLink>();
    }
    int calls = 0;
    // With probability 1 either contact would be enough to freeze it, so a count of 1 shows that
    // the second had no further effect.
    auto* piece = Piece<Counting>({0, 0.3f, 0}, 1);
    piece->out = &calls;
    world.Step(40);
    EXPECT_EQ(calls, 1);

    // And by hand: a second Immobilize in the same frame only cancels the rest check.
    auto* other = Piece<Counting>({3, 2, 0});
    other->out = &calls;
    // Gives Immobilize a running rest check to cancel; without it the later IsCheckingPositionStay
    // expectation would prove nothing.
    other->StartCheckingStay();
    other->Immobilize();
    other->Immobilize();
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(other->IsCheckingPositionStay());
    EXPECT_FALSE(other->IsFallOutChecking());
}

// The floor is not linked and the boxes have probability 0, so the freeze has to come from lying
// still, not from touching a soft surface.
TEST(Immobilizer, ARestingNigiriToppingFreezesAndJoinsTheRice) {
    rt::testing::World world;
    Floor(false);
    auto* rice = rt::GameObject::Create("Syari");
    rice->transform()->set_position({0, 0.1f, 0});
    auto* table = rt::GameObject::Create("Turntable");
    // Both transforms are registered before any piece can freeze: the rice becomes the parent, and
    // the distance from the turntable decides whether a piece joins it.
    NigiriManager::Instance()->SetSyari(rice->transform());
    NigiriManager::Instance()->SetTurntable(table->transform());

    // At x = 0.3 this one lies near the turntable at the origin, while the next, at x = 2.0, lies
    // outside its reach.
    auto* onRice = Piece<NigiriRigidbodyImmobilizer>({0.3f, 0.5f, 0}, 0, "OnRice");
    auto* offTable = Piece<NigiriRigidbodyImmobilizer>({2.0f, 0.5f, 0}, 0, "Beside");
    auto* meshPiece = rt::GameObject::Create("MeshPiece");
    meshPiece->SetActive(false);
    auto box = rt::Primitives::Box({0.2f, 0.2f, 0.2f});
    meshPiece->transform()->set_position({-0.3f, 0.5f, 0});
    auto* mc = meshPiece->AddComponent<rt::MeshCollider>();
    mc->set_sharedMesh(rt::PhysicsMeshFrom(*box));
    // Starts out convex so that the check at the end can show that freezing switched it off.
    mc->set_convex(true);
    meshPiece->AddComponent<rt::Rigidbody>();
    // The collider link is expected to survive the freeze and to point at the mesh collider; the
    // rigidbody link added next is expected to go.
    auto* link = meshPiece->AddComponent<rt::ParticleColliderLink>();
    meshPiece->AddComponent<rt::ParticleRigidbodyLink>();
    meshPiece->AddComponent<NigiriRigidbodyImmobilizer>();
    meshPiece->SetActive(true);

    rt::GameObject* a = onRice->gameObject();
    rt::GameObject* b = offTable->gameObject();
    ASSERT_NE(a->GetComponent<NigiriRigidbodyImmobilizer>(), nullptr);
    // Waits for the immobilizer to disappear, up to 180 frames or 3 s. The mesh piece gets 600,
    // and its height is printed if it never settles.
    ASSERT_TRUE(world.RunUntil([&] { return !a->GetComponent<NigiriRigidbodyImmobilizer>(); }, 180));
    ASSERT_TRUE(world.RunUntil([&] { return !meshPiece->GetComponent<NigiriRigidbodyImmobilizer>(); }, 600))
        << meshPiece->transform()->position().y;
    // Nothing waits for the piece beside the table. It fell from the same height as the first, and
    // these frames give it more time to rest, so that a null parent means it was left alone.
    world.Step(30);
    EXPECT_EQ(a->transform()->parent(), rice->transform());
    EXPECT_EQ(b->transform()->parent(), nullptr) << "beyond the turntable: left where it is";
    EXPECT_TRUE(a->GetComponent<rt::Rigidbody>()->isKinematic());
    EXPECT_EQ(meshPiece->transform()->parent(), rice->transform());
    EXPECT_FALSE(mc->convex()) << "later pieces land on its real shape";
    EXPECT_EQ(link->sourceCollider(), mc);
    EXPECT_EQ(meshPiece->GetComponent<rt::ParticleRigidbodyLink>(), nullptr);
}

// There is no floor here, so the freeze is started by hand. The bone's body sits on a child, which
// means the clean-up has to reach below the piece itself.
TEST(Immobilizer, SpringBonePiecesLoseTheirGlueAndSprings) {
    rt::testing::World world;
    auto* rice = rt::GameObject::Create("Syari");
    NigiriManager::Instance()->SetSyari(rice->transform());
    auto* piece = rt::GameObject::Create("Roe");
    piece->transform()->set_position({0.2f, 0.3f, 0});
    auto* child = rt::GameObject::Create("Bone");
    child->transform()->SetParent(piece->transform(), false);
    child->AddComponent<rt::BoxCollider>();
    child->AddComponent<rt::Rigidbody>()->set_isKinematic(true);
    piece->AddComponent<rt::SpringBone>();
    piece->AddComponent<JointOnCollision>();
    auto* immobilizer = piece->AddComponent<NigiriSpringBoneImmobilizer>();
    world.Step();
    immobilizer->Immobilize();
    // The removals are checked after a step, once destroyed components have gone.
    world.Step();
    EXPECT_EQ(piece->GetComponent<rt::SpringBone>(), nullptr);
    EXPECT_EQ(piece->GetComponent<JointOnCollision>(), nullptr);
    EXPECT_TRUE(piece->GetComponentsInChildren<rt::Rigidbody>(true).empty());
    EXPECT_EQ(piece->transform()->parent(), rice->transform());
}

// A soft topping: a soft body skinned to a box under a solver, with the collider link it will
// stand for once frozen.
struct SoftTopping {
    // The solver is made first and the topping is parented to it before activation, since a soft
    // body with no solver above it belongs to none.
    explicit SoftTopping(rt::Vec3 at) {
        solver = rt::GameObject::Create("Solver")->AddComponent<rt::ParticleSolver>();
        go = rt::GameObject::Create("Salmon");
        go->SetActive(false);
        go->transform()->SetParent(solver->transform(), false);
        go->transform()->set_position(at);
        mesh = rt::Primitives::Box({0.4f, 0.2f, 0.4f});
        skinned = go->AddComponent<rt::SkinnedMeshRenderer>();
        skinned->set_sharedMesh(mesh.get());
        skinned->set_sharedMaterial(&material);
        body = go->AddComponent<rt::SoftBody>();
        body->particleSpacing = 0.1f;
        body->particleRadius = 0.05f;
        go->AddComponent<rt::ParticleSkinner>();
        go->AddComponent<rt::ParticleColliderLink>()->set_enabled(false);  // switched on when frozen
        // A value the test looks for later on the collider link, to show that the phase was handed
        // over before the setter was removed.
        go->AddComponent<SoftbodyPhaseSetter>()->initialPhase = 3;
        immobilizer = go->AddComponent<GunkanSoftbodyImmobilizer>();
        go->SetActive(true);
    }
    rt::ParticleSolver* solver = nullptr;
    rt::GameObject* go = nullptr;
    // The struct owns the mesh and the material while the renderer gets plain pointers to them, so
    // it has to stay in scope for as long as the world steps.
    std::unique_ptr<rt::Mesh> mesh;
    rt::Material material{"Standard"};
    rt::SkinnedMeshRenderer* skinned = nullptr;
    rt::SoftBody* body = nullptr;
    GunkanSoftbodyImmobilizer* immobilizer = nullptr;
};

TEST(Immobilizer, ASoftPieceFreezesIntoAStaticMeshTheSolverStillSees) {
    rt::testing::World world;
    Floor(true);
    SoftTopping t({0, 0.3f, 0});
    auto* rice = rt::GameObject::Create("Syari");
    // Has to come before Immobilize, because the frozen topping is hung under this transform.
    GunkanManager::Instance()->SetSyari(rice->transform());
    world.Step(20);
    // Stops here if the body never entered the solver, as there would then be no simulated shape
    // to freeze.
    ASSERT_TRUE(t.body->isInSolver());
    t.immobilizer->Immobilize();
    world.Step();

    EXPECT_EQ(t.go->GetComponent<rt::SoftBody>(), nullptr);
    EXPECT_EQ(t.go->GetComponent<rt::SkinnedMeshRenderer>(), nullptr);
    EXPECT_EQ(t.go->GetComponent<rt::ParticleSkinner>(), nullptr);
    EXPECT_EQ(t.go->GetComponent<SoftbodyPhaseSetter>(), nullptr);
    auto* filter = t.go->GetComponent<rt::MeshFilter>();
    ASSERT_NE(filter, nullptr);
    ASSERT_NE(filter->sharedMesh(), nullptr);
    EXPECT_GT(filter->sharedMesh()->vertexCount(), 0);
    EXPECT_NE(filter->sharedMesh(), t.mesh.get()) << "the shape it had, not its rest mesh";
    EXPECT_EQ(t.go->GetComponent<rt::MeshRenderer>()->sharedMaterial(), &t.material);
    // SoftTopping adds no mesh collider, so one found here was made by the freeze.
    auto* collider = t.go->GetComponent<rt::MeshCollider>();
    ASSERT_NE(collider, nullptr);
    ASSERT_NE(collider->sharedMesh(), nullptr);
    EXPECT_GT(collider->sharedMesh()->triangleCount(), 0);
    auto* link = t.go->GetComponent<rt::ParticleColliderLink>();
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->sourceCollider(), collider);
    EXPECT_EQ(link->phase(), 3) << "the phase setter applied its phase before it went";
    EXPECT_EQ(t.go->transform()->parent(), rice->transform());
}

TEST(Immobilizer, ASoftPieceWhoseBakeMakesNothingKeepsItsRestShape) {
    rt::testing::World world;
    SoftTopping t({0, 0.3f, 0});
    world.Step(2);
    auto empty = std::make_unique<rt::Mesh>();  // a renderer with nothing to bake
    t.go->GetComponent<rt::ParticleSkinner>()->Detach();
    t.skinned->set_sharedMesh(empty.get());
    // The renderer ends up without any mesh, so the rest mesh expected below cannot have been read
    // from it at the moment of freezing.
    rt::Mesh* rest = t.mesh.get();
    t.skinned->set_sharedMesh(nullptr);
    t.immobilizer->Immobilize();
    world.Step();
    auto* filter = t.go->GetComponent<rt::MeshFilter>();
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(filter->sharedMesh(), rest) << "the mesh it was skinned from stands in";
    EXPECT_GT(t.go->GetComponent<rt::MeshCollider>()->sharedMesh()->triangleCount(), 0);
    // The fallback has to leave a trace in the log, so that a failed bake does not go unnoticed.
    EXPECT_TRUE(world.log().Contains(rt::LogLevel::Warning, "baked no shape"));
}

}  // namespace
}  // namespace sushi
