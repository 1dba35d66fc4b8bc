#include <gtest/gtest.h>

#include <vector>

#include "runtime/scenefile/SceneFile.h"
#include "tests/runtime/scene/TestTypes.h"
#include "tests/support/World.h"

using namespace scenetest;
using rt::GameObject;
using rt::SceneFile;

// Files are read where the parser leaves them; a key given twice reads as its last value, as
// it did when each file became a document first, and only that value is checked.
TEST(SceneFile, ARepeatedKeyReadsAsItsLastValue) {
    rt::testing::World world;
    std::vector<GameObject*> roots;
    ASSERT_TRUE(SceneFile::LoadScene(
        R"({"children": [{"name": "First", "name": "A", "components": [{"type": "AllKinds",
             "fields": {"count": "not a number", "count": 9, "label": "x", "label": "kept"}}]}]})",
        "scenes/A.json", nullptr, &roots));
    ASSERT_EQ(roots.size(), 1u);
    EXPECT_EQ(roots[0]->name(), "A");
    auto* k = roots[0]->GetComponent<AllKinds>();
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->count, 9);
    EXPECT_EQ(k->label, "kept");

    EXPECT_FALSE(SceneFile::LoadScene(
        R"({"children": [{"name": "B", "components": [{"type": "AllKinds", "fields": {"count": 9, "count": "x"}}]}]})",
        "scenes/B.json", nullptr, &roots));
    EXPECT_TRUE(world.log().Contains(rt::LogLevel::Error, "scenes/B.json: /children/0/components/0/fields/count"));
}
