/*
 * Records what a Marker can see at wake-up, and registers both components and the ".fake" loader
 * through static initialisation, before main starts the tests.
 */
#include "tests/runtime/scene/TestTypes.h"

#include "runtime/scenefile/AssetDatabase.h"

namespace scenetest {

void Marker::Awake() {
    awake = true;
    if (rt::GameObject* b = buddy.get()) {
        buddyWiredAtAwake = true;
        if (auto* m = b->GetComponent<Marker>()) buddyIdAtAwake = m->id;
    }
}

namespace {
const bool kLoader = rt::AssetDatabase::RegisterLoader<FakeMesh>(".fake", [](const rt::AssetLoadRequest& r) {
    // An empty pointer is the refusal; other text, even an empty file, loads.
    if (r.bytes == "bad") return std::unique_ptr<rt::Object>();
    auto m = std::make_unique<FakeMesh>();
    m->bytes = r.bytes;
    return std::unique_ptr<rt::Object>(std::move(m));
});
}  // namespace

void EnsureFakeMeshLoader() { (void)kLoader; }

}  // namespace scenetest

using scenetest::AllKinds;
using scenetest::Marker;
RT_REGISTER_COMPONENT(AllKinds);
RT_REGISTER_COMPONENT(Marker);
