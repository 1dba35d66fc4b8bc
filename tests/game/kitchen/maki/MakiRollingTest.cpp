/*
 * Checks the way from loose fillings to a packed roll, first as geometry and then with physics.
 * The MakiRolling tests call static functions of MakiNetaSpawner directly: sweep velocity, layout
 * in rows on a spiral, sorting and fitting into the body. The MakiFillings tests run a spawner on
 * a rice sheet, where a piece counts as landed once it has become a child of the container, and
 * where OnRollStart moves that container into the body held by MakiManager. The last test feeds
 * the mat's animation events by hand, which create that body and announce the turning points of
 * the movement.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/app/AppConst.h"
#include "game/events/EventManager.h"
#include "game/kitchen/maki/MakiManager.h"
#include "game/kitchen/maki/MakiNeta.h"
#include "game/kitchen/maki/MakiNetaConfig.h"
#include "game/kitchen/maki/MakiNetaSpawner.h"
#include "game/kitchen/maki/MakisuAnimationEventHandler.h"
#include "runtime/anim/AnimatorController.h"
#include "runtime/core/Engine.h"
#include "runtime/core/Time.h"
#include "runtime/physics/Physics.h"
#include "tests/game/kitchen/maki/MakiFixture.h"
#include "tests/support/World.h"

namespace sushi {
namespace {

using maki_test::Block;
using maki_test::Piece;
using Size = MakiManager::MakiBaseSize;

TEST(MakiRolling, SweepMovesPiecesTowardTheRoll) {
    struct Case { const char* what; rt::Vec3 p; rt::Vec3 v; };
    // The mat's lower z edge at -3: within 4.2 of it means z < 1.2.
    const Case cases[] = {
        {"behind the mat: never moved", {0, 5, -5}, {0, 0, 0}},
        {"high near the edge: toward +z and down", {0, 5, 0}, {0, -10, 40}},
        {"low near the edge: toward +z and up", {0, 1, 0}, {0, 10, 40}},
        {"middle height near the edge: toward +z", {0, 3, 0}, {0, 0, 40}},
        {"high beyond the edge: down", {0, 5, 2}, {0, -10, 0}},
        {"low beyond the edge: left alone", {0, 1, 2}, {0, 0, 0}},
    };
    // Depth and height are judged separately. At z 0 a piece is inside the 4.2 reach and gets 40
    // along z, and its height then adds -10, 0 or +10 along y. At z 2 it is out of reach, so only
    // a high piece is still pressed down. Behind the edge at z -5 nothing applies.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const rt::Vec3 v = MakiNetaSpawner::SweepVelocity(c.p, -3);
        EXPECT_EQ(v, c.v);
    }
}

TEST(MakiRolling, ShortPiecesOfOneRowLieOnTheAxisCentred) {
    rt::testing::World world;
    auto* container = rt::GameObject::Create("Container")->transform();
    std::vector<MakiNeta*> list;
    for (int i = 0; i < 5; ++i) list.push_back(Piece({1, 0.4f, 0.4f}, container));
    // The layout empties the list it is given, so the pieces are remembered here to look at their
    // places afterwards.
    const std::vector<MakiNeta*> pieces = list;
    const rt::Bounds all = MakiNetaSpawner::LayoutMakiNeta(list);
    EXPECT_TRUE(list.empty());
    float minX = 1e9f, maxX = -1e9f;
    for (const MakiNeta* n : pieces) {
        const rt::Vec3 p = n->transform()->localPosition();
        EXPECT_FLOAT_EQ(p.y, 0);
        EXPECT_FLOAT_EQ(p.z, 0);
        EXPECT_EQ(n->transform()->localRotation(), rt::Quat(1, 0, 0, 0));
        // Each piece is 1 wide, so its ends lie half a unit either side of its position.
        minX = std::min(minX, p.x - 0.5f);
        maxX = std::max(maxX, p.x + 0.5f);
    }
    // Five pieces of width 1 laid end to end span 5. The tolerance is far below the jitter of 0.2,
    // so the jitter has to shift the row as a whole and may not open gaps between pieces.
    EXPECT_NEAR(maxX - minX, 5, 1e-4f);
    EXPECT_NEAR((minX + maxX) / 2, 0, 0.2f + 1e-4f) << "centred within the jitter";
    // The returned box gets a slack of 0.4, twice the largest shift, because a row moved off
    // centre may widen it.
    EXPECT_NEAR(all.size().x, 5, 0.4f + 1e-3f);
}

TEST(MakiRolling, ALongPieceTakesARowOfItsOwn) {
    rt::testing::World world;
    auto* container = rt::GameObject::Create("Container")->transform();
    MakiNeta* shortA = Piece({1, 0.3f, 0.3f}, container);
    MakiNeta* longOne = Piece({9, 0.3f, 0.3f}, container);
    MakiNeta* shortB = Piece({1, 0.3f, 0.3f}, container);
    // The long piece stands between the short ones, so the layout has to look past it to fill the
    // first row.
    std::vector<MakiNeta*> list{shortA, longOne, shortB};
    MakiNetaSpawner::LayoutMakiNeta(list);
    // The short ones share the first row (skipping the long one), the long one lies alone on
    // the next ring, off the axis.
    const rt::Vec3 a = shortA->transform()->localPosition(), b = shortB->transform()->localPosition();
    const rt::Vec3 l = longOne->transform()->localPosition();
    EXPECT_FLOAT_EQ(a.y, b.y);
    EXPECT_FLOAT_EQ(a.z, b.z);
    // Centres one unit apart mean the two pieces of width 1 touch, with no room left for the long
    // one between them.
    EXPECT_NEAR(std::abs(b.x - a.x), 1, 1e-4f);
    EXPECT_NEAR(l.x, 0, 0.2f + 1e-4f) << "alone in its row, centred";
    // A ring may share either y or z with the axis, so being different in one of the two is
    // enough.
    EXPECT_FALSE(std::abs(l.y - a.y) < 1e-5f && std::abs(l.z - a.z) < 1e-5f) << "on another ring";
}

TEST(MakiRolling, SpiralRadiusHasAFloorAndKeepsItsSign) {
    rt::testing::World world;
    auto* container = rt::GameObject::Create("Container")->transform();
    struct Case { const char* what; rt::Vec3 first; };
    // h - d / pi: 0 for a piece pi times deeper than tall, negative when deeper still.
    const Case cases[] = {{"zero radius", {1, 0.5f, 0.5f * 3.14159265f}}, {"negative radius", {1, 0.2f, 2.0f}},
                          {"flat piece", {1, 0, 0}}};
    // The first case gives 0.5 - 0.5 = 0 and the second 0.2 - 2 / 3.14, about -0.44. Dividing by
    // such a radius, or by one close to zero, is what the floor has to prevent.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<MakiNeta*> list;
        list.push_back(Piece(c.first, container));
        // Sixty units of further pieces cannot share one row, so the layout has to go on around
        // the spiral after the odd first piece.
        for (int i = 0; i < 20; ++i) list.push_back(Piece({3, 0.4f, 0.4f}, container));
        const std::vector<MakiNeta*> pieces = list;
        const rt::Bounds all = MakiNetaSpawner::LayoutMakiNeta(list);
        for (const MakiNeta* n : pieces) {
            const rt::Vec3 p = n->transform()->localPosition();
            // Infinity and NaN would both come out of a division by a zero radius, and either one
            // fails here.
            EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
        }
        EXPECT_TRUE(std::isfinite(all.size().y) && std::isfinite(all.size().z));
        // A radius that is tiny but not zero would still give finite numbers, only huge ones, so
        // the size of the box is checked as well.
        EXPECT_LT(all.size().y, 100.0f) << "no ring flung far away";
    }
}

TEST(MakiRolling, SortsByCrossSectionSmallestFirstKeepingTies) {
    rt::testing::World world;
    MakiNeta* big = Piece({1, 1, 1});
    MakiNeta* smallA = Piece({5, 0.2f, 0.2f});
    MakiNeta* mid = Piece({1, 0.5f, 0.5f});
    MakiNeta* smallB = Piece({2, 0.2f, 0.2f});
    // Areas in y and z are 1, 0.04, 0.25 and 0.04. Length plays no part: smallA is the longest
    // piece and still belongs among the smallest.
    std::vector<MakiNeta*> list{big, smallA, mid, smallB};
    MakiNetaSpawner::SortByCrossSection(list);
    // An equal area goes before the one already sorted.
    EXPECT_EQ(list, (std::vector<MakiNeta*>{smallB, smallA, mid, big}));
}

TEST(MakiRolling, FitsTheFillingsIntoTheBody) {
    struct Case { const char* what; rt::Vec3 neta; bool large; rt::Vec3 container; rt::Vec3 body; };
    const rt::Vec3 one{1, 1, 1};
    // A filling too big in one axis is scaled by the inverse of its share in both: 1 / 4 = 0.25
    // and 1 / 0.5 = 2. In a large roll the body shrinks instead to twice the filling's share, at
    // most 1: a share of 0.2 gives 0.4, while 0.8 stays at 1. The container gets the inverse, 1 /
    // 0.4 = 2.5, so below the body the two scales cancel out. The x axis keeps its scale
    // throughout.
    const Case cases[] = {
        {"too tall: squeezed in both", {1, 4, 0.5f}, false, {1, 0.25f, 2}, one},
        {"fits: left alone", {1, 0.8f, 0.8f}, false, one, one},
        {"large, thin in y: thinned per axis", {1, 0.2f, 0.8f}, true, {1, 2.5f, 1}, {1, 0.4f, 1}},
        {"large, thin in both", {1, 0.4f, 0.3f}, true, {1, 1.25f, 1 / 0.6f}, {1, 0.8f, 0.6f}},
        {"medium, thin: left alone", {1, 0.4f, 0.6f}, false, one, one},
        {"empty fillings' box: left alone", {0, 0, 0}, true, one, one},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        rt::testing::World world;
        auto* body = rt::GameObject::Create("Body")->transform();
        auto* container = rt::GameObject::Create("Container")->transform();
        // The body's box uses 2 on each axis and the fillings' box is doubled too, so the numbers
        // in the table read directly as shares of the body.
        MakiNetaSpawner::FitIntoBody(body, container, rt::Bounds({0, 0, 0}, {2, 2, 2}), rt::Bounds({0, 0, 0}, c.neta * 2.0f), c.large);
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(container->localScale()[k], c.container[k], 1e-5f) << "container axis " << k;
            EXPECT_NEAR(body->localScale()[k], c.body[k], 1e-5f) << "body axis " << k;
        }
    }
    rt::testing::World world;
    auto* body = rt::GameObject::Create("Body")->transform();
    auto* container = rt::GameObject::Create("Container")->transform();
    // The share in y would be a division by the body's height of 0, so both scales have to stay as
    // they are.
    MakiNetaSpawner::FitIntoBody(body, container, rt::Bounds({0, 0, 0}, {2, 0, 2}), rt::Bounds({0, 0, 0}, {1, 1, 1}), true);
    EXPECT_EQ(container->localScale(), rt::Vec3(1, 1, 1)) << "a body without height fits nothing";
}

// The spawner on a rice sheet with a config per type; pieces dropped from above.
struct Sheet {
    // Declared first, so the world is already running when the constructor's body creates its
    // objects.
    rt::testing::World world;
    rt::GameObject* rice = nullptr;
    rt::Transform* container = nullptr;
    MakiNetaSpawner* spawner = nullptr;
    rt::GameObject* prefab = nullptr;

    // Only salmon gets a config. It is the default selection, so Drop works without choosing
    // anything, while any other filling has no piece to drop.
    Sheet() {
        rice = Block("Syari", {10, 0.2f, 6}, {0, 0, 0});
        rice->set_tag(AppConst::TAG_SYARI);
        container = rt::GameObject::Create("NetaContainer")->transform();
        prefab = Block("PiecePrefab", {1, 0.3f, 0.3f});
        prefab->set_tag(AppConst::TAG_NETA);
        prefab->AddComponent<rt::Rigidbody>();
        prefab->AddComponent<MakiNeta>();
        // The template is inactive so that it does not fall or collide itself. The tests switch on
        // each spawned piece when they want it to move.
        prefab->SetActive(false);
        auto* config = rt::GameObject::Create("Config")->AddComponent<MakiNetaConfig>();
        config->itemType = SushiConfig::MakiNetaType::Salmon;
        config->netaPrefab = prefab;
        auto* point = rt::GameObject::Create("CreationPoint")->transform();
        point->set_position({0, 2, 0});
        auto* go = rt::GameObject::Create("Spawner");
        // The spawner's object stays inactive until configs, container and creation point are set,
        // so the component never runs with empty fields.
        go->SetActive(false);
        spawner = go->AddComponent<MakiNetaSpawner>();
        spawner->netaConfigs = {config};
        spawner->netaContainer = container;
        spawner->creationPoint = point;
        go->SetActive(true);
    }
    // Drops at the creation point and returns the newest piece, or null when the spawner refuses.
    // Tests that need another place call Spawn themselves and move the piece before activating it.
    rt::GameObject* Drop() {
        if (!spawner->Spawn()) return nullptr;
        rt::GameObject* piece = spawner->CreatedList().back().get();
        piece->SetActive(true);
        return piece;
    }
};

TEST(MakiFillings, DroppedPiecesLandOnTheRiceAndTheSixtyFirstDropsNothing) {
    Sheet sheet;
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(sheet.Drop());
    EXPECT_EQ(sheet.spawner->NetaCount(), 3);
    // Spawning and landing are counted apart: NetaCount is 3 at once, while OnSyariNetaCount gets
    // there only after the pieces have fallen.
    EXPECT_TRUE(sheet.world.RunUntil([&] { return sheet.spawner->OnSyariNetaCount() == 3; }, 240));
    EXPECT_TRUE(sheet.spawner->IsNetaOnSyari());
    // These 57 pieces are not switched on by the test, yet they bring the total to 60: the limit
    // is about pieces spawned, landed or not.
    for (int i = 3; i < 60; ++i) sheet.spawner->Spawn();
    EXPECT_TRUE(sheet.spawner->IsGetMaxNumberOfSpawnedNeta());
    EXPECT_FALSE(sheet.spawner->Spawn());
    EXPECT_EQ(sheet.spawner->NetaCount(), 60);
}

TEST(MakiFillings, APieceWithoutAConfigIsNotDroppedAndLogged) {
    Sheet sheet;
    MakiManager::Instance()->SetSelectedNetaType(SushiConfig::MakiNetaType::Eel);
    // Cleared after the set-up, so the message found below can only come from this one refused
    // drop.
    sheet.world.log().Clear();
    EXPECT_FALSE(sheet.spawner->Spawn());
    EXPECT_EQ(sheet.spawner->NetaCount(), 0);
    EXPECT_TRUE(sheet.world.log().Contains("has no piece to drop"));
}

TEST(MakiFillings, APieceLandsOnlyOnRiceOrOnAPieceLyingThere) {
    Sheet sheet;
    // The rice is 10 wide around the origin, so at x 20 there is no rice below. The piece has the
    // right tag and component and is missing only its place in the container.
    rt::GameObject* loose = Block("Loose", {1, 0.3f, 0.3f}, {20, 0, 0});
    loose->set_tag(AppConst::TAG_NETA);
    loose->AddComponent<MakiNeta>();
    // A piece that falls onto a loose piece stays loose.
    sheet.prefab->SetActive(false);
    ASSERT_TRUE(sheet.spawner->Spawn());
    rt::GameObject* onLoose = sheet.spawner->CreatedList().back().get();
    onLoose->transform()->set_position({20, 1, 0});
    onLoose->SetActive(true);
    // A landing that must not happen cannot be waited for, so the piece gets a fixed 90 frames to
    // fall and touch.
    sheet.world.Step(90);
    EXPECT_EQ(onLoose->transform()->parent(), nullptr);

    // A piece that falls onto a piece lying on the rice joins the container.
    ASSERT_TRUE(sheet.spawner->Spawn());
    rt::GameObject* first = sheet.spawner->CreatedList().back().get();
    first->transform()->set_position({0, 0.4f, 0});
    first->SetActive(true);
    // The lower piece must already belong to the container when the second one touches it,
    // otherwise both would count as loose.
    ASSERT_TRUE(sheet.world.RunUntil([&] { return first->transform()->parent() == sheet.container; }, 120));
    ASSERT_TRUE(sheet.spawner->Spawn());
    rt::GameObject* second = sheet.spawner->CreatedList().back().get();
    second->transform()->set_position({0, 1.5f, 0});
    // The rotation is set too, so the piece falls flat whatever rotation it was spawned with.
    second->transform()->set_rotation(rt::Quat(1, 0, 0, 0));
    second->SetActive(true);
    EXPECT_TRUE(sheet.world.RunUntil([&] { return second->transform()->parent() == sheet.container; }, 120));
}

TEST(MakiFillings, PackingDestroysLoosePiecesAndIgnoresTheBodysCollisions) {
    Sheet sheet;
    rt::GameObject* landed = sheet.Drop();
    rt::GameObject* bounced = sheet.Drop();
    ASSERT_TRUE(landed && bounced);
    // The raw pointer says nothing once the piece is destroyed; the ref turns false and can be
    // tested.
    const rt::Ref<rt::GameObject> bouncedRef(bounced);
    bounced->transform()->set_position({40, 5, 0});  // off the sheet: it never lands
    ASSERT_TRUE(sheet.world.RunUntil([&] { return landed->transform()->parent() == sheet.container; }, 240));
    rt::GameObject* body = Block("MakiBase", {9, 2, 2}, {0, -15, 0});
    // The body and the size have to be in the manager before OnRollStart, which attaches the
    // container to that body.
    MakiManager::Instance()->SetMakiBase(body);
    MakiManager::Instance()->SetMakiBaseSizeWithNumberOfNeta(1);
    sheet.spawner->OnRollStart();
    sheet.world.Step();
    EXPECT_EQ(sheet.spawner->NetaCount(), 1) << "the loose piece is no longer counted";
    EXPECT_FALSE(bouncedRef) << "destroyed";
    EXPECT_EQ(sheet.container->parent(), body->transform());
    // The landed piece now lies inside the body, so the two colliders would push each other apart
    // if the pair were not ignored.
    EXPECT_TRUE(rt::Physics::GetIgnoreCollision(body->GetComponent<rt::Collider>(), landed->GetComponent<rt::Collider>()));
    EXPECT_EQ(landed->GetComponent<rt::Rigidbody>(), nullptr) << "settled into the roll";
    sheet.spawner->OnRollEnd();
}

TEST(MakisuAnimationEvents, CreateTheBodyAndAnnounceTheTurningPointsOneWayOnly) {
    rt::testing::World world;
    auto* table = rt::GameObject::Create("Table");
    auto* mat = rt::GameObject::Create("Makisu");
    // The handler sits on the mat, but the body it creates has to hang on the mat's parent, the
    // table.
    mat->transform()->SetParent(table->transform(), false);
    auto* sheet = rt::GameObject::Create("Syari");
    auto* nori = rt::GameObject::Create("Nori");
    auto* handler = mat->AddComponent<MakisuAnimationEventHandler>();
    handler->syari = sheet;
    handler->nori = nori;
    // The x and z of this position have to reach the created body unchanged, while its y of 3 is
    // replaced by -15.
    auto* template_ = Block("BodyTemplate", {8, 1.5f, 1.5f}, {2, 3, 4});
    template_->SetActive(false);

    int up = 0, out = 0;
    EventManager::Instance()->StartListening(AppConst::EVENT_ON_MAKISU_GET_MAX_HEIGHT_WHILE_ROLL_UP, [&] { ++up; });
    EventManager::Instance()->StartListening(AppConst::EVENT_ON_MAKISU_GET_MAX_HEIGHT_WHILE_ROLL_OUT, [&] { ++out; });
    // Builds the event as the animator would send it. The sign of the speed tells the direction:
    // positive is the mat playing forward, negative the same clip run backward.
    auto event = [](const char* fn, float speed, rt::Object* object = nullptr) {
        rt::AnimationEvent e;
        e.functionName = fn;
        e.animatorStateInfo.speed = speed;
        e.objectReferenceParameter = object;
        return e;
    };
    // The backward event comes first, while no body exists yet, so a body created by mistake would
    // show as a non-null MakiBase.
    handler->OnAnimationEvent(event("OnAnimationStart", -1, template_));
    EXPECT_EQ(MakiManager::Instance()->MakiBase(), nullptr) << "backward: nothing";
    handler->OnAnimationEvent(event("OnAnimationStart", 1, template_));
    rt::GameObject* body = MakiManager::Instance()->MakiBase();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->transform()->parent(), table->transform());
    EXPECT_EQ(body->transform()->localPosition(), rt::Vec3(2, -15, 4));

    // Both events are sent once in each direction. Four calls may lead to just one announcement of
    // each kind, so half of them have to stay silent.
    handler->OnAnimationEvent(event("OnMakisuHeightGetMax", -1));
    handler->OnAnimationEvent(event("OnMakisuHeightGetMax", 1));
    handler->OnAnimationEvent(event("OnMakisuWillOpened", 1));
    handler->OnAnimationEvent(event("OnMakisuWillOpened", -1));
    EXPECT_EQ(up, 1);
    EXPECT_EQ(out, 1);
    // Running backward to the end must leave the rice sheet visible; only the forward end hides
    // rice and nori, whose place the body has taken.
    handler->OnAnimationEvent(event("OnAnimationEnd", -1));
    EXPECT_TRUE(sheet->activeSelf());
    handler->OnAnimationEvent(event("OnAnimationEnd", 1));
    EXPECT_FALSE(sheet->activeSelf());
    EXPECT_FALSE(nori->activeSelf());
}

}  // namespace
}  // namespace sushi
