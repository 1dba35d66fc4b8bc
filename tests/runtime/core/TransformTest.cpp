/*
 * Pins down the rotation convention and the behaviour of the transform hierarchy. Euler angles are
 * checked through the vectors they turn and by a round trip; the fixture's tests then build small
 * parent and child trees in a fresh world and compare local with world poses, sibling order and
 * active state. A refused reparenting is checked by the state it leaves and by the log.
 */
#include <gtest/gtest.h>

#include "runtime/core/Engine.h"
#include "runtime/core/Math.h"
#include "tests/support/World.h"

namespace {

void ExpectVec(const rt::Vec3& a, const rt::Vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class TransformTest : public ::testing::Test {
protected:
    rt::testing::World world;
    rt::Transform* Make(const char* name) { return rt::GameObject::Create(name)->transform(); }
};

}  // namespace

TEST(EulerConvention, AxesTurnLeftHandedAndApplyZThenXThenY) {
    struct Case { const char* what; rt::Vec3 euler; rt::Vec3 forward; rt::Vec3 up; };
    const Case cases[] = {
        {"yaw 90 turns forward to the right", {0, 90, 0}, {1, 0, 0}, {0, 1, 0}},
        {"pitch 90 turns forward down", {90, 0, 0}, {0, -1, 0}, {0, 0, 1}},
        {"roll 90 turns up to the left", {0, 0, 90}, {0, 0, 1}, {-1, 0, 0}},
        // Z first (up → left), then X (forward → down), then Y (left → forward; down stays).
        {"roll, then pitch, then yaw", {90, 90, 90}, {0, -1, 0}, {0, 0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        rt::Quat q = rt::math::Euler(c.euler);
        // Turning +Z and +Y fixes the whole rotation, as the third axis follows from these two.
        ExpectVec(q * rt::Vec3(0, 0, 1), c.forward);
        ExpectVec(q * rt::Vec3(0, 1, 0), c.up);
    }
}

TEST(EulerConvention, EulerAnglesRoundTripInZeroTo360) {
    const rt::Vec3 samples[] = {{10, 20, 30}, {-30, 45, 200}, {80, -170, 5}, {0, 0, 0}, {0, 359, 0}};
    for (const auto& e : samples) {
        rt::Vec3 back = rt::math::EulerAngles(rt::math::Euler(e));
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
        rt::Quat a = rt::math::Euler(e), b = rt::math::Euler(back);
        // The angles may differ from the input, as -30 can come back as 330, so the rotations are
        // compared. q and -q are the same rotation, hence the absolute value of the dot product.
        EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-4f) << e.x << "," << e.y << "," << e.z;
    }
}

TEST_F(TransformTest, WorldPoseComposesThroughParents) {
    auto* p = Make("p");
    p->set_position({1, 2, 3});
    p->set_localEulerAngles({0, 90, 0});
    p->set_localScale({2, 2, 2});
    auto* c = Make("c");
    c->SetParent(p, false);
    c->set_localPosition({0, 0, 1});
    // (0, 0, 1) scales to (0, 0, 2), turns to (2, 0, 0) and moves by (1, 2, 3).
    ExpectVec(c->position(), {3, 2, 3});  // forward of the parent is +X, scaled by 2
    ExpectVec(c->forward(), {1, 0, 0});
    ExpectVec(c->lossyScale(), {2, 2, 2});
    ExpectVec(p->InverseTransformPoint(c->position()), {0, 0, 1});
    // A direction ignores the parent's scale, while the vector below takes it along; neither adds
    // the position.
    ExpectVec(p->TransformDirection({0, 0, 1}), {1, 0, 0});
    ExpectVec(p->TransformVector({0, 0, 1}), {2, 0, 0});

    p->set_position({0, 0, 0});  // children follow a moving parent
    ExpectVec(c->position(), {2, 0, 0});
}

TEST_F(TransformTest, SetParentKeepsOrResetsTheWorldPose) {
    auto* p = Make("p");
    p->set_position({5, 0, 0});
    p->set_localEulerAngles({0, 180, 0});
    auto* keep = Make("keep");
    keep->set_position({1, 1, 1});
    keep->SetParent(p, true);
    ExpectVec(keep->position(), {1, 1, 1});
    // Seen from the parent's position, (1, 1, 1) is (-4, 1, 1); undoing the half turn flips x and
    // z to (4, 1, -1).
    ExpectVec(keep->localPosition(), {4, 1, -1});

    auto* local = Make("local");
    local->set_position({1, 1, 1});
    local->SetParent(p, false);
    ExpectVec(local->localPosition(), {1, 1, 1});
    // The local pose stays, so the world one moves: the half turn gives (-1, 1, -1), plus 5 in x.
    ExpectVec(local->position(), {4, 1, -1});

    keep->SetParent(nullptr, true);
    ExpectVec(keep->position(), {1, 1, 1});
    EXPECT_EQ(p->childCount(), 1);
}

TEST_F(TransformTest, RotateAroundMovesAndTurns) {
    auto* t = Make("t");
    t->set_position({1, 0, 0});
    t->RotateAround({0, 0, 0}, {0, 1, 0}, 90);
    // A quarter turn about Y takes +X to -Z, and the object's own forward turns with it from +Z to
    // +X.
    ExpectVec(t->position(), {0, 0, -1});
    ExpectVec(t->forward(), {1, 0, 0});
}

TEST_F(TransformTest, ReparentingUnderADescendantIsRefused) {
    auto* a = Make("a");
    auto* b = Make("b");
    b->SetParent(a);
    // This would close a loop of parents, so a stays a root.
    a->SetParent(b);
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_TRUE(world.log().Contains(rt::LogLevel::Error, "descendant"));
}

TEST_F(TransformTest, FindByPathAndSiblingOrder) {
    auto* lane = Make("Lane");
    auto* entry = Make("EntryPoint");
    entry->SetParent(lane);
    auto* exit = Make("ExitPoint");
    exit->SetParent(lane);
    EXPECT_EQ(lane->Find("EntryPoint"), entry);
    EXPECT_EQ(lane->Find("Missing"), nullptr);
    auto* deep = Make("Deep");
    deep->SetParent(exit);
    EXPECT_EQ(lane->Find("ExitPoint/Deep"), deep);
    exit->SetAsFirstSibling();
    EXPECT_EQ(lane->GetChild(0), exit);
    EXPECT_EQ(entry->GetSiblingIndex(), 1);
}

TEST_F(TransformTest, ParentingUnderAnInactiveObjectDeactivates) {
    auto* off = rt::GameObject::Create("off");
    off->SetActive(false);
    auto* go = rt::GameObject::Create("go");
    EXPECT_TRUE(go->activeInHierarchy());
    go->transform()->SetParent(off->transform());
    // The object's own flag stays on; the effective state follows the inactive parent.
    EXPECT_FALSE(go->activeInHierarchy());
    EXPECT_TRUE(go->activeSelf());
}
