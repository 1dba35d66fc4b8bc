/*
 * Loads scene files from text, compares the objects they build with what the text says, and saves
 * them again to compare the result with the source. Text goes through SceneFile::LoadScene, which
 * hands back the root objects, and assets come from an in-memory source where a test needs one.
 * The middle tests pin down defaults, enumerations, wiring before waking and references the saver
 * drops. The last part feeds in faulty files and checks the logged path of the fault, that no
 * objects remain, and that objects made later still wake.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "runtime/core/Engine.h"
#include "runtime/scenefile/AssetSource.h"
#include "runtime/scenefile/SceneFile.h"
#include "tests/runtime/scene/TestTypes.h"
#include "tests/support/World.h"

using namespace scenetest;
using rt::GameObject;
using rt::SceneFile;

namespace {

// Written the way the saver writes: saving what this builds must give it back.
const char* kEveryKind = R"({
  "name": "Kinds",
  "children": [
    {
      "name": "Lane", "tag": "Respawn", "layer": 3,
      "transform": {"position": [1, 2, 3], "rotation": [10, 20, 30], "scale": [2, 2, 2]},
      "components": [{"type": "Marker", "fields": {"id": 7}}],
      "children": [
        {"name": "EntryPoint", "active": false, "transform": {"position": [0, 0, 1.5]},
         "components": [{"type": "Marker", "enabled": false, "fields": {"id": 8, "buddy": "Lane"}}]}
      ]
    },
    {
      "name": "Kinds",
      "components": [{"type": "AllKinds", "fields": {
        "flag": true, "count": -42, "big": 9007199254740993, "speed": 0.1, "precise": 0.1,
        "label": "maguro", "v2": [1, 2], "v3": [1, 2, 3], "v4": [1, 2, 3, 4], "turn": [0, 90, 0],
        "tint": "#FF8000CC", "flavour": "Egg", "numbers": [1, 2, 3], "flavours": ["Tuna", "Salmon"],
        "slots": [{"label": "a", "count": 1, "target": "Lane/EntryPoint"}, {"label": "b", "count": 0, "target": null}],
        "main": {"label": "", "count": 2, "target": null},
        "other": "Lane/EntryPoint",
        "otherTransform": {"object": "Lane", "component": "Transform"},
        "marker": {"object": "Lane/EntryPoint", "component": "Marker"},
        "list": ["Lane", "Kinds", null],
        "mesh": "meshes/plate.fake",
        "prefab": {"asset": "templates/cat"}
      }}]
    }
  ]
})";

// References inside a template are paths that start below its root: the buddy is Head, not
// Cat/Head. In a scene file the first segment is the name of a root object instead, as in
// Lane/EntryPoint.
const char* kCat = R"({
  "name": "Cat",
  "components": [{"type": "Marker", "fields": {"id": 1, "buddy": "Head"}}],
  "children": [{"name": "Head", "components": [{"type": "Marker", "fields": {"id": 2}}]}]
})";

// The FakeMesh loader is put in place before a test can ask for a mesh. The broken mesh is present
// but refused by that loader, which lets the refusal cases tell a bad asset from an absent one.
// References may name these entries without the extension, as templates/cat does.
struct Assets : rt::MemoryAssetSource {
    Assets() {
        EnsureFakeMeshLoader();
        Add("meshes/plate.fake", "vertices");
        Add("meshes/broken.fake", "bad");
        Add("templates/cat.json", kCat);
    }
};

}  // namespace

// Takes one file with every field kind through both directions. The checks in the middle find a
// misread value; the comparison at the end finds anything the saver loses, adds or writes in
// another form.
TEST(SceneFile, EveryFieldKindReadsAndWritesBackTheSameFile) {
    rt::testing::World world;
    Assets assets;
    std::vector<GameObject*> roots;
    ASSERT_TRUE(SceneFile::LoadScene(kEveryKind, "scenes/Kinds.json", &assets, &roots));
    // The scene object itself is not a root: the outer Kinds names the scene, and its two
    // children, Lane and an object also called Kinds, are the roots.
    ASSERT_EQ(roots.size(), 2u);

    GameObject* lane = Root(roots, "Lane");
    GameObject* entry = lane->transform()->Find("EntryPoint")->gameObject();
    auto* k = Root(roots, "Kinds")->GetComponent<AllKinds>();
    ASSERT_NE(k, nullptr);

    EXPECT_EQ(lane->tag(), "Respawn");
    EXPECT_EQ(lane->layer(), 3);
    EXPECT_FALSE(entry->activeSelf());
    EXPECT_FALSE(entry->GetComponent<Marker>()->enabled());
    EXPECT_EQ(lane->transform()->localScale(), rt::Vec3(2));
    EXPECT_NEAR(lane->transform()->localEulerAngles().y, 20.0f, 1e-3);

    EXPECT_TRUE(k->flag);
    EXPECT_EQ(k->count, -42);
    // This is 2^53 + 1, the first whole number a double cannot hold. Had it passed through a
    // double, it would come back as 9007199254740992.
    EXPECT_EQ(k->big, 9007199254740993LL);
    // The same text, 0.1, goes into a float and a double. The float widened to double is about
    // 0.100000001, so the saver has to write the short form for speed or the final comparison
    // fails.
    EXPECT_FLOAT_EQ(k->speed, 0.1f);
    EXPECT_DOUBLE_EQ(k->precise, 0.1);
    EXPECT_EQ(k->label, "maguro");
    EXPECT_EQ(k->v4, rt::Vec4(1, 2, 3, 4));
    // For unit quaternions a dot product of 1 means the same rotation, which avoids comparing four
    // rounded parts one by one.
    EXPECT_NEAR(glm::dot(k->turn, rt::math::Euler(0, 90, 0)), 1.0f, 1e-5);
    // Two hex digits a channel, with alpha last: FF is 255 / 255 = 1, 80 is 128 / 255, 00 is 0 and
    // CC is 204 / 255.
    EXPECT_EQ(k->tint, (rt::Color{1, 128 / 255.0f, 0, 204 / 255.0f}));
    EXPECT_EQ(k->flavour, Flavour::Egg);
    EXPECT_EQ(k->numbers, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(k->flavours, (std::vector<Flavour>{Flavour::Tuna, Flavour::Salmon}));
    ASSERT_EQ(k->slots.size(), 2u);
    // References inside a list of structs are resolved as well, not just those held directly by
    // the component.
    EXPECT_EQ(k->slots[0].target.get(), entry);
    EXPECT_EQ(k->main.count, 2);

    EXPECT_EQ(k->other.get(), entry);
    // These two use the long form, which names an object and one of its components. The Transform
    // can be referred to this way even though a file may not list it among the components.
    EXPECT_EQ(k->otherTransform.get(), lane->transform());
    EXPECT_EQ(k->marker.get(), entry->GetComponent<Marker>());
    ASSERT_EQ(k->list.size(), 3u);
    EXPECT_EQ(k->list[0].get(), lane);
    // Kinds is here the root object that holds this very component, so an object may refer to
    // itself. The null after it keeps its place in the list and is not skipped.
    EXPECT_EQ(k->list[1].get(), k->gameObject());
    EXPECT_EQ(k->list[2].get(), nullptr);
    ASSERT_NE(k->mesh.get(), nullptr);
    EXPECT_EQ(k->mesh->bytes, "vertices");
    ASSERT_NE(k->prefab.get(), nullptr);
    EXPECT_EQ(k->prefab->scene(), nullptr) << "a template reference points at the detached template";
    // The path starts at the top of the file, not at the object holding the field: EntryPoint is a
    // child of Lane and still names its parent simply as Lane.
    EXPECT_EQ(entry->GetComponent<Marker>()->buddy.get(), lane);

    // Both sides are parsed first, so spacing and key order do not count, while list order does.
    // There is no tolerance: the rotation must come back as exactly 10, 20, 30 although it was
    // read above only to within 0.001. Values equal to their defaults must stay out too, such as
    // the scale of EntryPoint, which the source does not mention.
    auto saved = nlohmann::json::parse(SceneFile::SaveScene(roots, "Kinds"));
    EXPECT_EQ(saved, nlohmann::json::parse(kEveryKind)) << saved.dump(2);
}

// A field the file does not name keeps the value the component was constructed with, and the same
// goes for the enabled flag and the transform. No asset source is passed, which is fine for a file
// that names no asset or template.
TEST(SceneFile, FieldsLeftOutKeepTheirDefaults) {
    rt::testing::World world;
    std::vector<GameObject*> roots;
    ASSERT_TRUE(SceneFile::LoadScene(
        R"({"children": [{"name": "A", "components": [{"type": "AllKinds", "fields": {"count": 9}}]}]})",
        "scenes/A.json", nullptr, &roots));
    auto* k = roots.at(0)->GetComponent<AllKinds>();
    EXPECT_EQ(k->count, 9);
    EXPECT_FLOAT_EQ(k->speed, 1.5f);
    EXPECT_EQ(k->label, "default");
    EXPECT_EQ(k->tint, rt::Color::White());
    EXPECT_EQ(k->flavour, Flavour::Salmon);
    EXPECT_TRUE(k->enabled());
    EXPECT_EQ(roots[0]->transform()->localScale(), rt::Vec3(1));

    // And a saved default writes nothing for it.
    auto saved = nlohmann::json::parse(SceneFile::SaveScene(roots, "A"));
    EXPECT_EQ(saved["children"][0]["components"][0]["fields"], nlohmann::json({{"count", 9}}));
}

// Names and numbers may be mixed, even inside one list. The number is the enumerator's value: 2
// reads as Tuna, and in the list the name Egg is followed by 1, which reads as Salmon. The object
// also has no name, which the reader accepts.
TEST(SceneFile, EnumsReadByNameOrNumber) {
    rt::testing::World world;
    std::vector<GameObject*> roots;
    ASSERT_TRUE(SceneFile::LoadScene(
        R"({"children": [{"components": [{"type": "AllKinds", "fields": {"flavour": 2, "flavours": ["Egg", 1]}}]}]})",
        "scenes/E.json", nullptr, &roots));
    auto* k = roots.at(0)->GetComponent<AllKinds>();
    EXPECT_EQ(k->flavour, Flavour::Tuna);
    EXPECT_EQ(k->flavours, (std::vector<Flavour>{Flavour::Egg, Flavour::Salmon}));
}

// Loading has to build all objects, set their fields and wire the references before the first
// Awake. Waking each object as soon as it was made would let A run with no buddy, or with a B
// whose id was not yet set.
TEST(SceneFile, ReferencesAreWiredBeforeAnyObjectWakes) {
    rt::testing::World world;
    std::vector<GameObject*> roots;
    // A refers to B, which the file makes later; B's own fields are set by the time A wakes.
    ASSERT_TRUE(SceneFile::LoadScene(R"({"children": [
        {"name": "A", "components": [{"type": "Marker", "fields": {"id": 1, "buddy": "B"}}]},
        {"name": "B", "components": [{"type": "Marker", "fields": {"id": 2}}]},
        {"name": "Off", "active": false, "components": [{"type": "Marker"}]},
        {"name": "Disabled", "components": [{"type": "Marker", "enabled": false}]}
    ]})",
                                     "scenes/Order.json", nullptr, &roots));
    auto* a = Root(roots, "A")->GetComponent<Marker>();
    EXPECT_TRUE(a->awake);
    EXPECT_TRUE(a->buddyWiredAtAwake);
    // The id as A saw it while waking, not as it is now, so 2 proves that B was already filled in
    // at that moment.
    EXPECT_EQ(a->buddyIdAtAwake, 2);
    // Two different switches. An inactive object does not wake at all, while a disabled component
    // on an active object does wake but is never enabled.
    EXPECT_FALSE(Root(roots, "Off")->GetComponent<Marker>()->awake);
    auto* disabled = Root(roots, "Disabled")->GetComponent<Marker>();
    EXPECT_TRUE(disabled->awake);
    EXPECT_FALSE(disabled->enabledOnce);
}

// With a bare path the type of the field picks the component: marker takes the Marker found on
// Lane/Entry, and otherTransform takes the transform of Lane. K stands before Lane in the file, so
// this lookup also has to wait until all objects exist.
TEST(SceneFile, ComponentFieldTakesTheFirstMatchingComponentOfAPath) {
    rt::testing::World world;
    std::vector<GameObject*> roots;
    ASSERT_TRUE(SceneFile::LoadScene(R"({"children": [
        {"name": "K", "components": [{"type": "AllKinds", "fields": {"marker": "Lane/Entry", "otherTransform": "Lane"}}]},
        {"name": "Lane", "children": [{"name": "Entry", "components": [{"type": "Marker", "fields": {"id": 5}}]}]}
    ]})",
                                     "scenes/C.json", nullptr, &roots));
    auto* k = Root(roots, "K")->GetComponent<AllKinds>();
    ASSERT_NE(k->marker.get(), nullptr);
    EXPECT_EQ(k->marker->id, 5);
    EXPECT_EQ(k->otherTransform.get(), Root(roots, "Lane")->transform());
}

// Only Kept is handed to the saver, so a path to Outside would name nothing in the written file
// and make it unloadable. The saver drops the reference with a warning. As no other field differs
// from its default, the component has no fields key at all.
TEST(SceneFile, SavingLeavesOutReferencesToObjectsItDoesNotWrite) {
    rt::testing::World world;
    GameObject* outside = GameObject::Create("Outside");
    GameObject* kept = GameObject::Create("Kept");
    kept->AddComponent<AllKinds>()->other = outside;
    auto saved = nlohmann::json::parse(SceneFile::SaveScene({kept}, "S"));
    EXPECT_FALSE(saved["children"][0]["components"][0].contains("fields"));
    EXPECT_TRUE(world.log().Contains(rt::LogLevel::Warning, "neither written here nor an asset"));
}

// ---------------------------------------------------------------- refusals

TEST(SceneFile, RefusesBadFilesNamingTheFileAndThePathAndLeavesNothing) {
    struct Case {
        const char* what;
        const char* text;
        const char* log;  // what the error line must hold after "scenes/Bad.json: " or the template's name
    };
    // Every case makes a good root object first, so leaving nothing behind is shown.
    const Case cases[] = {
        {"malformed JSON", R"({"children": [)", "scenes/Bad.json: /: malformed JSON"},
        {"not a scene", R"([1, 2])", "scenes/Bad.json: /: expected a scene"},
        {"unknown key of an object", R"({"children": [{"name": "Good"}, {"colour": 1}]})",
         "scenes/Bad.json: /children/1/colour: unknown key 'colour'"},
        {"unknown component", R"({"children": [{"name": "Good"}, {"components": [{"type": "Nope"}]}]})",
         "scenes/Bad.json: /children/1/components/0/type: unknown component 'Nope'"},
        {"the transform as a component", R"({"children": [{"name": "Good", "components": [{"type": "Transform"}]}]})",
         "scenes/Bad.json: /children/0/components/0/type: the transform is set by"},
        {"unknown field", R"({"children": [{"name": "Good"}, {"components": [{"type": "AllKinds", "fields": {"sped": 1}}]}]})",
         "scenes/Bad.json: /children/1/components/0/fields/sped: unknown field 'sped' of AllKinds"},
        {"a number expected",
         R"({"children": [{"name": "Good"}, {"name": "Bad"}, {"components": [{"type": "AllKinds", "fields": {"speed": "fast"}}]}]})",
         "scenes/Bad.json: /children/2/components/0/fields/speed: expected a number"},
        {"a whole number expected", R"({"children": [{"name": "Good", "components": [{"type": "AllKinds", "fields": {"count": 1.5}}]}]})",
         "/children/0/components/0/fields/count: expected a whole number"},
        {"a 32-bit number too big", R"({"children": [{"name": "Good", "components": [{"type": "AllKinds", "fields": {"count": 4294967296}}]}]})",
         "/fields/count: expected a whole number"},
        {"true or false expected", R"({"children": [{"name": "Good", "components": [{"type": "AllKinds", "fields": {"flag": 1}}]}]})",
         "/fields/flag: expected true or false"},
        {"a vector of the wrong size", R"({"children": [{"name": "Good", "components": [{"type": "AllKinds", "fields": {"v3": [1, 2]}}]}]})",
         "/fields/v3: expected a list of 3 numbers"},
        {"a colour with bad digits", R"({"children": [{"name": "Good", "components": [{"type": "AllKinds", "fields": {"tint": "#GG0000FF"}}]}]})",
         "/fields/tint: expected a colour"},
        {"an unknown enumeration name", R"({"children": [{"name": "Good", "components": [{"type": "AllKinds", "fields": {"flavour": "Uni"}}]}]})",
         "/fields/flavour: 'Uni' is not a value of this enumeration"},
        {"an enumeration number without a name", R"({"children": [{"name": "Good", "components": [{"type": "AllKinds", "fields": {"flavour": 3}}]}]})",
         "/fields/flavour: 3 is not a value of this enumeration"},
        {"a bad list element", R"({"children": [{"name": "Good", "components": [{"type": "AllKinds", "fields": {"numbers": [1, 2, "x"]}}]}]})",
         "/components/0/fields/numbers/2: expected a whole number"},
        {"an unknown struct field", R"({"children": [{"name": "Good", "components": [{"type": "AllKinds", "fields": {"slots": [{"colour": 1}]}}]}]})",
         "/fields/slots/0/colour: unknown field 'colour'"},
        {"a layer out of range", R"({"children": [{"name": "Good", "layer": 32}]})", "/children/0/layer: expected a layer number 0-31"},
        {"a missing object", R"({"children": [{"name": "Good", "components": [{"type": "AllKinds", "fields": {"other": "Lane/Nowhere"}}]}]})",
         "scenes/Bad.json: /children/0/components/0/fields/other: no object at 'Lane/Nowhere' in this file"},
        {"a missing object inside a list", R"({"children": [{"name": "Good", "components": [{"type": "AllKinds", "fields": {"list": ["Good", "Gone"]}}]}]})",
         "/fields/list/1: no object at 'Gone'"},
        {"a missing object inside a struct", R"({"children": [{"name": "Good", "components": [{"type": "AllKinds", "fields": {"main": {"target": "Gone"}}}]}]})",
         "/fields/main/target: no object at 'Gone'"},
        {"a missing component", R"({"children": [{"name": "Good", "components": [{"type": "AllKinds", "fields": {"marker": "Good"}}]}]})",
         "/fields/marker: 'Good' has no component Marker"},
        {"a component of the wrong type", R"({"children": [{"name": "Good", "components": [{"type": "AllKinds", "fields": {"marker": {"object": "Good", "component": "AllKinds"}}}]}]})",
         "/fields/marker: AllKinds of 'Good' is not a Marker"},
        {"an object path in an asset field", R"({"children": [{"name": "Good", "components": [{"type": "AllKinds", "fields": {"mesh": {"object": "Good"}}}]}]})",
         "/fields/mesh: 'Good' names an object"},
        {"a missing asset", R"({"children": [{"name": "Good", "components": [{"type": "AllKinds", "fields": {"mesh": "meshes/none.fake"}}]}]})",
         "/fields/mesh: asset 'meshes/none.fake' (FakeMesh) is missing or unreadable"},
        {"an asset its loader refuses", R"({"children": [{"name": "Good", "components": [{"type": "AllKinds", "fields": {"mesh": "meshes/broken"}}]}]})",
         "/fields/mesh: asset 'meshes/broken' (FakeMesh) is missing or unreadable"},
        {"an asset path leaving the source", R"({"children": [{"name": "Good", "components": [{"type": "AllKinds", "fields": {"mesh": "../plate.fake"}}]}]})",
         "/fields/mesh: asset '../plate.fake'"},
        {"a missing template", R"({"children": [{"name": "Good"}, {"template": "templates/dog"}]})",
         "scenes/Bad.json: /children/1/template: template 'templates/dog' is missing or unreadable"},
        {"a template that contains itself", R"({"children": [{"name": "Good"}, {"template": "templates/loop"}]})",
         "templates/loop.json: /children/0/template: template 'templates/loop' contains itself"},
        {"a fault inside a template names the template's file", R"({"children": [{"name": "Good"}, {"template": "templates/wrong"}]})",
         "templates/wrong.json: /components/0/fields/speed: expected a number"},
        {"an override of a missing object", R"({"children": [{"template": "templates/cat", "overrides": [{"path": "Tail", "component": "Marker", "field": "id", "value": 1}]}]})",
         "scenes/Bad.json: /children/0/overrides/0/path: the template has no object at 'Tail'"},
        {"an override of a missing field", R"({"children": [{"template": "templates/cat", "overrides": [{"path": "Head", "component": "Marker", "field": "idd", "value": 1}]}]})",
         "/children/0/overrides/0/field: unknown field 'idd' of Marker"},
        {"a number outside double range", R"({"children": [{"name": "Good", "transform": {"position": [8E888, 0, 0]}}]})",
         "scenes/Bad.json: /: unreadable JSON"},
        {"a number outside double range inside a template", R"({"children": [{"name": "Good"}, {"template": "templates/huge"}]})",
         "templates/huge.json: /: unreadable JSON"},
        {"an override of the wrong type", R"({"children": [{"template": "templates/cat", "overrides": [{"path": "Head", "component": "Marker", "field": "id", "value": "x"}]}]})",
         "/children/0/overrides/0/value: expected a whole number"},
    };
    // The expected text is a path into the document, with list positions counted from 0: in a file
    // with Good first and the faulty object second, the fault lies under /children/1. Some cases
    // give just the tail of the path, since the log check accepts a part of a line. The number
    // 4294967296 is 2^32, one more than 32 bits can hold, so it must be refused and not wrap to 0.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new world and asset source for each case, so the counts and log lines checked below
        // belong to this case alone.
        rt::testing::World world;
        Assets assets;
        // Building this template asks for itself again and would go on without end if the loader
        // did not notice that it is already inside it. The error is reported at the inner use, in
        // the template's own file.
        assets.Add("templates/loop.json", R"({"name": "Loop", "children": [{"template": "templates/loop"}]})");
        // A boolean is not accepted as a number. The fault is logged against this file and its own
        // path, not against the scene that uses the template.
        assets.Add("templates/wrong.json", R"({"name": "W", "components": [{"type": "AllKinds", "fields": {"speed": true}}]})");
        // The number 8E888 is beyond the largest double, about 1.8E308. The text fails while it is
        // being read, before any object is built, which is why the logged path is just the top of
        // the document.
        assets.Add("templates/huge.json", R"({"name": "H", "transform": {"scale": [1, 8E888, 1]}})");
        // An object that was there beforehand must survive the refusal. Pending destroys are
        // carried out before counting, so that the number can only change through the load below.
        GameObject::Create("Before");
        world.engine().ProcessDestroys();
        const size_t before = world.engine().Objects().size();

        EXPECT_FALSE(SceneFile::LoadScene(c.text, "scenes/Bad.json", &assets));
        // Destroyed objects stay in the table until this runs, so without it the count could still
        // include the ones the refusal has already given up.
        world.engine().ProcessDestroys();
        EXPECT_EQ(world.engine().Objects().size(), before) << "objects of the refused file remain";
        // On a failure this prints all logged lines, since the wording that was really logged is
        // what one needs to see.
        EXPECT_TRUE(world.log().Contains(rt::LogLevel::Error, c.log)) << [&] {
            std::string all;
            for (auto& l : world.log().Lines()) all += l.text + "\n";
            return all;
        }();
        world.Step(2);  // nothing half-built wakes up later either
        EXPECT_EQ(world.engine().Objects().size(), before);
        // ...and what is made afterwards still wakes: the refusal ended the deferred activation.
        auto* after = GameObject::Create("After")->AddComponent<Marker>();
        EXPECT_TRUE(after->awake);
    }
}
