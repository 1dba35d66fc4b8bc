/*
 * Builds objects from template files, on their own, inside scenes and inside other templates, and
 * checks where each reference ends up. A template is loaded as a document, turned into one
 * detached tree on request, and copied from that tree for each instance. The tests follow
 * overrides, nested templates, the remapping of references in copies, and the clean-up after a
 * refused file. The last one goes through the scene manager, where a scene file becomes a builder
 * that runs when the scene is loaded.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "runtime/core/Engine.h"
#include "runtime/scene/SceneManager.h"
#include "runtime/scenefile/AssetSource.h"
#include "runtime/scenefile/SceneFile.h"
#include "runtime/scenefile/Template.h"
#include "tests/runtime/scene/TestTypes.h"
#include "tests/support/World.h"

using namespace scenetest;
using rt::GameObject;
using rt::SceneFile;

namespace {

// Written the way the saver writes, so it also checks saving a template.
const char* kCustomerCat = R"({
  "name": "Cat", "tag": "Customer",
  "components": [{"type": "AllKinds", "fields": {"count": 1, "label": "cat", "other": "Head",
                                                 "marker": {"object": "Head", "component": "Marker"}}}],
  "children": [
    {"name": "Head", "transform": {"position": [0, 1, 0]},
     "components": [{"type": "Marker", "fields": {"id": 2}}],
     "children": [{"name": "Ear", "components": [{"type": "Marker", "fields": {"id": 3}}]}]}
  ]
})";

// The instance is renamed, so Booth refers to its head as Seat/Head, not Cat/Head. The override
// path starts below the instance, and changes the ear's id from 3 to 99 for this use alone.
const char* kBooth = R"({
  "name": "Booth",
  "components": [{"type": "AllKinds", "fields": {"other": "Seat/Head"}}],
  "children": [{"template": "templates/customer_cat", "name": "Seat",
                "overrides": [{"path": "Head/Ear", "component": "Marker", "field": "id", "value": 99}]}]
})";

struct Assets : rt::MemoryAssetSource {
    Assets() {
        Add("templates/customer_cat.json", kCustomerCat);
        Add("templates/booth.json", kBooth);
    }
};

// The path starts below the given object, so Head/Ear is asked of the cat itself. Gives null when
// nothing lies there.
GameObject* Child(GameObject* go, const char* path) {
    rt::Transform* t = go->transform()->Find(path);
    return t ? t->gameObject() : nullptr;
}

}  // namespace

// Tama changes five fields and Mike none, so Mike shows that overrides stay with their own
// instance. An empty path and a left-out path both mean the instance's root. A reference given as
// an override is looked up in the scene, which is how Counter can be found, while references from
// the template stay inside the instance.
TEST(Template, InstancesTakeOverridesAndKeepTheirOwnReferences) {
    rt::testing::World world;
    Assets assets;
    std::vector<GameObject*> roots;
    ASSERT_TRUE(SceneFile::LoadScene(R"({"children": [
      {"name": "Counter"},
      {"template": "templates/customer_cat", "name": "Tama", "transform": {"position": [5, 0, 0]},
       "overrides": [
         {"path": "", "component": "AllKinds", "field": "count", "value": 7},
         {"component": "AllKinds", "field": "other", "value": "Counter"},
         {"component": "AllKinds", "field": "marker", "value": null},
         {"path": "Head/Ear", "component": "Marker", "field": "id", "value": 30},
         {"path": "Head", "component": "Marker", "field": "buddy", "value": "Counter"}
       ]},
      {"template": "templates/customer_cat", "name": "Mike"}
    ]})",
                                     "scenes/Counter.json", &assets, &roots));
    GameObject* counter = Root(roots, "Counter");
    GameObject* tama = Root(roots, "Tama");
    GameObject* mike = Root(roots, "Mike");
    ASSERT_TRUE(counter && tama && mike);

    auto* t = tama->GetComponent<AllKinds>();
    EXPECT_EQ(tama->tag(), "Customer");
    EXPECT_EQ(tama->transform()->localPosition(), rt::Vec3(5, 0, 0));
    // The position in the scene replaces that of the root alone; children keep the local positions
    // the template gave them.
    EXPECT_EQ(Child(tama, "Head")->transform()->localPosition(), rt::Vec3(0, 1, 0));
    EXPECT_EQ(t->count, 7);
    EXPECT_EQ(t->label, "cat");
    EXPECT_FLOAT_EQ(t->speed, 1.5f);
    EXPECT_EQ(t->other.get(), counter) << "the override replaces the template's reference";
    EXPECT_EQ(t->marker.get(), nullptr) << "a null override clears the template's reference";
    EXPECT_EQ(Child(tama, "Head/Ear")->GetComponent<Marker>()->id, 30);
    EXPECT_EQ(Child(tama, "Head")->GetComponent<Marker>()->buddy.get(), counter);

    auto* m = mike->GetComponent<AllKinds>();
    EXPECT_EQ(m->count, 1);
    EXPECT_EQ(m->other.get(), Child(mike, "Head")) << "each instance refers to its own objects";
    EXPECT_EQ(m->marker.get(), Child(mike, "Head")->GetComponent<Marker>());
    EXPECT_EQ(Child(mike, "Head/Ear")->GetComponent<Marker>()->id, 3);
    EXPECT_TRUE(Child(mike, "Head/Ear")->GetComponent<Marker>()->awake);
}

// The inner override must already be applied when the outer template is built, and each level
// keeps its references: Booth finds the head through Seat, and Seat finds the same head by its own
// shorter path.
TEST(Template, TemplatesNestWithTheirOwnOverrides) {
    rt::testing::World world;
    Assets assets;
    std::vector<GameObject*> roots;
    ASSERT_TRUE(SceneFile::LoadScene(R"({"children": [{"template": "templates/booth"}]})", "scenes/B.json", &assets,
                                     &roots));
    GameObject* booth = roots.at(0);
    EXPECT_EQ(booth->name(), "Booth");
    EXPECT_EQ(booth->GetComponent<AllKinds>()->other.get(), Child(booth, "Seat/Head"));
    EXPECT_EQ(Child(booth, "Seat/Head/Ear")->GetComponent<Marker>()->id, 99);
    EXPECT_EQ(Child(booth, "Seat")->GetComponent<AllKinds>()->other.get(), Child(booth, "Seat/Head"));
}

// The loaded tree is a pattern that belongs to no scene. Both ways of copying it must point
// references at the copy's own objects; if they were merely copied, all instances would share the
// pattern's head, which never wakes.
TEST(Template, InstantiatingALoadedTemplateRemapsItsReferences) {
    rt::testing::World world;
    Assets assets;
    auto* tmpl = assets.Load<rt::Template>("templates/customer_cat");
    ASSERT_NE(tmpl, nullptr);
    GameObject* root = tmpl->Root();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->scene(), nullptr);
    EXPECT_FALSE(Child(root, "Head")->GetComponent<Marker>()->awake) << "the template itself never wakes";
    EXPECT_EQ(assets.Load<GameObject>("templates/customer_cat"), root) << "one tree per template";

    GameObject* a = tmpl->Instantiate();
    GameObject* b = rt::Instantiate(root);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->name(), "Cat");
    for (GameObject* copy : {a, b}) {
        auto* k = copy->GetComponent<AllKinds>();
        EXPECT_EQ(k->other.get(), Child(copy, "Head"));
        EXPECT_EQ(k->marker.get(), Child(copy, "Head")->GetComponent<Marker>());
        EXPECT_TRUE(Child(copy, "Head")->GetComponent<Marker>()->awake);
    }
    EXPECT_NE(a->GetComponent<AllKinds>()->other.get(), b->GetComponent<AllKinds>()->other.get());

    // Saved after the copies were made, so a match also shows that instantiating left the original
    // tree as it was.
    auto saved = nlohmann::json::parse(SceneFile::SaveTemplate(root));
    EXPECT_EQ(saved, nlohmann::json::parse(kCustomerCat)) << saved.dump(2);
}

// The bad reference is noticed after Bad and C have been made, so the refusal has to destroy
// objects that no scene holds.
TEST(Template, ARefusedTemplateLeavesNoDetachedObjects) {
    rt::testing::World world;
    Assets assets;
    assets.Add("templates/bad.json", R"({"name": "Bad", "children": [{"name": "C", "components": [{"type": "Marker", "fields": {"buddy": "Nope"}}]}]})");
    const size_t before = world.engine().Objects().size();
    auto* tmpl = assets.Load<rt::Template>("templates/bad");
    ASSERT_NE(tmpl, nullptr) << "the document is JSON; the tree is refused when built";
    EXPECT_EQ(tmpl->Root(), nullptr);
    world.engine().ProcessDestroys();
    EXPECT_EQ(world.engine().Objects().size(), before);
    EXPECT_TRUE(world.log().Contains(rt::LogLevel::Error, "templates/bad.json: /children/0/components/0/fields/buddy: no object at 'Nope'"));
}

TEST(Template, SceneFilesLoadThroughTheSceneManager) {
    rt::testing::World world;
    Assets assets;
    auto& scenes = world.engine().Scenes();
    scenes.RegisterBuiltIn(0, "Counter",
                           rt::FromSceneFile(R"({"name": "Counter", "children": [{"template": "templates/customer_cat"}]})",
                                             "scenes/Counter.json", assets));
    // Asked for scenes by a name that is not built in; an empty builder means the name is unknown
    // here.
    scenes.SetProvider([&](const std::string& name) -> rt::SceneBuilder {
        // X is valid and comes before the fault, so there is something to clean up when the number
        // given as a name is refused.
        if (name == "Broken") return rt::FromSceneFile(R"({"children": [{"name": "X"}, {"name": 3}]})", "Broken.json", assets);
        return {};
    });
    world.Boot();
    rt::Scene* counter = rt::SceneManager::GetActiveScene();
    ASSERT_EQ(counter->name(), "Counter");
    ASSERT_EQ(counter->rootCount(), 1);
    EXPECT_TRUE(Child(counter->roots()[0], "Head")->GetComponent<Marker>()->awake);

    const size_t before = world.engine().Objects().size();
    auto op = rt::SceneManager::LoadSceneAsync("Broken", rt::LoadSceneMode::Additive);
    world.Step(2);
    // A failed load is finished as well, so isDone alone does not tell success from failure. The
    // scene and object counts below must be as they were.
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(op->failed());
    EXPECT_EQ(world.engine().Objects().size(), before);
    EXPECT_EQ(rt::SceneManager::sceneCount(), 1);
    EXPECT_TRUE(world.log().Contains(rt::LogLevel::Error, "Broken.json: /children/1/name: expected a string"));
}
