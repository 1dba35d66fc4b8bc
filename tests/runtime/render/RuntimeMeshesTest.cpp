/*
 * Checks that meshes made at run time through RuntimeMeshes are released once no object refers to
 * them, and not before. The first test goes back and forth between two scenes and watches the
 * count; the second calls ReleaseUnused() itself.
 */
#include <gtest/gtest.h>

#include "runtime/core/GameObject.h"
#include "runtime/render/MeshFilter.h"
#include "runtime/render/MeshRenderer.h"
#include "runtime/render/RuntimeMeshes.h"
#include "runtime/scene/SceneManager.h"
#include "tests/support/World.h"

using namespace rt;

namespace {

// A scene that bakes a mesh for each of its pieces when it opens, as a kitchen does; one piece
// hands its mesh to an object that outlives the scene (the plate).
void BuildKitchen(Scene& scene, GameObject* plate) {
    // A visit makes five meshes with a plate present: three for pieces, one scratch and one
    // topping. The new topping replaces the one the plate held from the visit before.
    for (int i = 0; i < 3; ++i) {
        auto* piece = GameObject::Create("piece", &scene);
        piece->AddComponent<MeshFilter>()->set_sharedMesh(RuntimeMeshes::Create("piece (Baked)"));
        piece->AddComponent<MeshRenderer>();
    }
    RuntimeMeshes::Create("scratch");  // made and dropped by its maker
    if (plate) plate->GetComponent<MeshFilter>()->set_sharedMesh(RuntimeMeshes::Create("topping (Baked)"));
}

}  // namespace

TEST(RuntimeMeshes, UnreferencedMeshesGoAfterEachSceneUnload) {
    rt::testing::World world;
    auto& scenes = world.engine().Scenes();
    GameObject* plate = nullptr;
    scenes.RegisterBuiltIn(0, "Counter", [](Scene&) { return true; });
    // The plate is captured by reference because it is only created after Boot(), so each later
    // build sees the pointer set by then.
    scenes.RegisterBuiltIn(1, "Kitchen", [&](Scene& s) {
        BuildKitchen(s, plate);
        return true;
    });
    world.Boot();
    plate = GameObject::Create("plate");
    plate->AddComponent<MeshFilter>();
    DontDestroyOnLoad(plate);

    size_t afterFirst = 0;
    for (int visit = 0; visit < 50; ++visit) {
        // The load is asynchronous, so frames have to run before the scene has changed and the old
        // one's meshes are gone.
        SceneManager::LoadSceneAsync(1, LoadSceneMode::Single);
        world.Step(3);
        SceneManager::LoadSceneAsync(0, LoadSceneMode::Single);
        world.Step(3);
        // The count after one round trip is the measure for the rest: if nothing were released, 50
        // visits would leave 250 meshes.
        if (visit == 0) afterFirst = RuntimeMeshes::Count();
    }
    EXPECT_EQ(RuntimeMeshes::Count(), afterFirst) << "every visit left its meshes behind";
    EXPECT_EQ(RuntimeMeshes::Count(), 1u) << "only the plate's mesh is still referred to";
    ASSERT_NE(plate->GetComponent<MeshFilter>()->sharedMesh(), nullptr);
    EXPECT_EQ(plate->GetComponent<MeshFilter>()->sharedMesh()->name(), "topping (Baked)");
}

TEST(RuntimeMeshes, ReleaseUnusedKeepsWhatIsReferredToAndWhatIsNew) {
    rt::testing::World world;
    auto* go = GameObject::Create("held");
    Mesh* held = RuntimeMeshes::Create("held");
    go->AddComponent<MeshFilter>()->set_sharedMesh(held);
    RuntimeMeshes::Create("loose");
    EXPECT_EQ(RuntimeMeshes::ReleaseUnused(), 0u) << "a mesh just made may not be handed on yet";
    world.Step(2);
    EXPECT_EQ(RuntimeMeshes::ReleaseUnused(), 1u);
    EXPECT_EQ(go->GetComponent<MeshFilter>()->sharedMesh(), held);
    // Destroying the object takes away the last reference, and the step lets that happen before
    // the next release.
    Destroy(go);
    world.Step();
    EXPECT_EQ(RuntimeMeshes::ReleaseUnused(), 1u);
    EXPECT_EQ(RuntimeMeshes::Count(), 0u);
}
