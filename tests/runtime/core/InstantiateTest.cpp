/*
 * Checks weak references and the cloning of object trees. A test component with described fields,
 * one undescribed counter and a probe in Awake sits on an original; the original is cloned, and
 * the clone's fields, hierarchy and wake-up are compared with it. Each test builds its World
 * before it creates an object, and the objects then join it without being handed it.
 */
#include <gtest/gtest.h>

#include "runtime/core/Behaviour.h"
#include "runtime/core/Engine.h"
#include "tests/support/World.h"

namespace {

class Spinner : public rt::Behaviour {
public:
    float speed = 1;
    std::string label = "x";
    rt::Ref<rt::Transform> pivot;
    rt::Ref<rt::GameObject> outside;
    std::vector<rt::Ref<rt::GameObject>> parts;
    int runtimeOnly = 0;  // not serialized: a copy starts from the default
    // Stays -1 until Awake runs, then holds the size of parts at that moment, so "never woken" can
    // be told from "woken with an empty list" (0).
    int awakeSeenParts = -1;

    // Only the fields listed here are carried into a clone. awakeSeenParts is left out too, so a
    // copy starts at -1 and can't inherit the original's value.
    static void Describe(rt::Fields<Spinner>& f) {
        f.Field("speed", &Spinner::speed)
            .Field("label", &Spinner::label)
            .Field("pivot", &Spinner::pivot)
            .Field("outside", &Spinner::outside)
            .Field("parts", &Spinner::parts);
    }

protected:
    void Awake() override { awakeSeenParts = static_cast<int>(parts.size()); }
};

}  // namespace

TEST(Ref, ReadsNullOnceItsTargetIsDestroyedAndNeverAliasesANewObject) {
    rt::testing::World world;
    auto* a = rt::GameObject::Create("a");
    rt::Ref<rt::GameObject> ref(a);
    EXPECT_EQ(ref.get(), a);
    rt::Destroy(a);
    EXPECT_EQ(ref.get(), nullptr);
    world.Step();
    auto* b = rt::GameObject::Create("b");  // may reuse a's slot
    // If b did take a's slot, a lookup by slot alone would return b here; null shows that the
    // reference also tells the old occupant from the new one.
    EXPECT_EQ(ref.get(), nullptr);
    EXPECT_NE(rt::Ref<rt::GameObject>(b).get(), nullptr);
    rt::Ref<rt::GameObject> empty;
    EXPECT_FALSE(empty);
}

TEST(Instantiate, CopiesTheTreeAndItsSerializedStateAndRemapsInnerReferences) {
    rt::testing::World world;
    auto* outside = rt::GameObject::Create("Outside");
    auto* root = rt::GameObject::Create("Root");
    root->set_tag("Plate");
    root->set_layer(3);
    root->transform()->set_position({1, 2, 3});
    auto* pivot = rt::GameObject::Create("Pivot");
    pivot->transform()->SetParent(root->transform(), false);
    pivot->transform()->set_localPosition({0, 1, 0});
    auto* s = root->AddComponent<Spinner>();
    s->speed = 4;
    s->label = "fast";
    s->pivot = pivot->transform();
    s->outside = outside;
    // One entry inside the cloned tree and one outside it, so the list has to be remapped entry by
    // entry.
    s->parts = {pivot, outside};
    // Differs from the default, so the 0 expected in the copy shows that the field was not copied.
    s->runtimeOnly = 9;

    auto* copy = rt::Instantiate(root);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "Root(Clone)");
    EXPECT_EQ(copy->tag(), "Plate");
    EXPECT_EQ(copy->layer(), 3);
    EXPECT_EQ(copy->transform()->position(), rt::Vec3(1, 2, 3));
    auto* cs = copy->GetComponent<Spinner>();
    ASSERT_NE(cs, nullptr);
    EXPECT_FLOAT_EQ(cs->speed, 4);
    EXPECT_EQ(cs->label, "fast");
    EXPECT_EQ(cs->runtimeOnly, 0);
    rt::Transform* copiedPivot = copy->transform()->Find("Pivot");
    ASSERT_NE(copiedPivot, nullptr);
    EXPECT_EQ(cs->pivot.get(), copiedPivot) << "a reference inside the tree points at the copy";
    EXPECT_EQ(cs->outside.get(), outside) << "a reference outside the tree stays";
    ASSERT_EQ(cs->parts.size(), 2u);
    EXPECT_EQ(cs->parts[0].get(), copiedPivot->gameObject());
    EXPECT_EQ(cs->parts[1].get(), outside);
    // The original's Awake ran inside AddComponent, while parts was still empty, and recorded 0.
    // The 2 can only come from the copy's own Awake, run after its fields were filled.
    EXPECT_EQ(cs->awakeSeenParts, 2) << "Awake runs after the whole copy is wired";
}

TEST(Instantiate, UnderAParentKeepsLocalValuesOrWorldPose) {
    rt::testing::World world;
    auto* parent = rt::GameObject::Create("Parent");
    parent->transform()->set_position({10, 0, 0});
    auto* original = rt::GameObject::Create("Orig");
    original->transform()->set_position({1, 0, 0});
    // With false the original's local position is reused under the new parent: 10 + 1 = 11 in
    // world x.
    auto* local = rt::Instantiate(original, parent->transform(), false);
    EXPECT_EQ(local->transform()->localPosition(), rt::Vec3(1, 0, 0));
    EXPECT_EQ(local->transform()->position(), rt::Vec3(11, 0, 0));
    // With true the world position is kept, so under a parent at x = 10 the local x has to become
    // about -9.
    auto* world_ = rt::Instantiate(original, parent->transform(), true);
    EXPECT_NEAR(world_->transform()->position().x, 1, 1e-5);
}

TEST(Instantiate, FromADetachedTemplateWakesOnlyTheCopy) {
    rt::testing::World world;
    auto* tmpl = rt::GameObject::CreateDetached("Template");
    auto* s = tmpl->AddComponent<Spinner>();
    EXPECT_FALSE(tmpl->activeInHierarchy());
    EXPECT_EQ(s->awakeSeenParts, -1);
    auto* copy = rt::Instantiate(tmpl);
    EXPECT_TRUE(copy->activeInHierarchy());
    // 0 rather than -1: the copy did wake, with the template's empty list.
    EXPECT_EQ(copy->GetComponent<Spinner>()->awakeSeenParts, 0);
    EXPECT_EQ(rt::FindObjectOfType<Spinner>(), copy->GetComponent<Spinner>());
}

TEST(Instantiate, DestroyedOriginalIsRefused) {
    rt::testing::World world;
    auto* o = rt::GameObject::Create("o");
    // No step follows, so the refusal rests on the destroyed mark and not on the object having
    // been freed.
    rt::Destroy(o);
    EXPECT_EQ(rt::Instantiate(o), nullptr);
    EXPECT_TRUE(world.log().Contains(rt::LogLevel::Error, "Instantiate"));
}
