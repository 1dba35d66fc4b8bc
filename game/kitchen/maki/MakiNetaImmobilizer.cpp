#include "game/kitchen/maki/MakiNetaImmobilizer.h"

#include "game/paint/DynamicCanvas.h"
#include "runtime/core/ComponentType.h"
#include "runtime/core/Engine.h"
#include "runtime/physics/MeshCollider.h"
#include "runtime/physics/Rigidbody.h"

namespace sushi {

void MakiNetaImmobilizer::Awake() {
    BaseImmobilizer::Awake();
    // A slice stands on the turntable; it cannot fall out.
    SetEnableFallOutChecking(false);
}

void MakiNetaImmobilizer::Start() {
    BaseImmobilizer::Start();
    StartCheckingStay();
}

void MakiNetaImmobilizer::RemoveComponentsOnImmobilized() {
    if (auto* body = GetComponent<rt::Rigidbody>()) {
        body->set_isKinematic(true);
        rt::Destroy(body);
    }
    if (auto* mesh = GetComponent<rt::MeshCollider>()) mesh->set_convex(false);
    // Paint only lands on a slice that no longer moves.
    if (auto* canvas = GetComponent<DynamicCanvas>()) canvas->set_enabled(true);
}

RT_REGISTER_COMPONENT(MakiNetaImmobilizer);
RT_REGISTER_COMPONENT(MakiRigidbodyImmobilizer);

}  // namespace sushi
