#pragma once
#include "game/kitchen/physics/BaseImmobilizer.h"
#include "game/kitchen/physics/RigidbodyImmobilizer.h"

namespace sushi {

// Freezes a kept maki slice once it stands still on the turntable: its body goes, and its mesh
// collider turns solid so that ray hits on it report texture coordinates for painting.
class MakiNetaImmobilizer : public BaseImmobilizer {
public:
    static void Describe(rt::Fields<MakiNetaImmobilizer>& f) {
        auto base = f.template As<BaseImmobilizer>();
        BaseImmobilizer::Describe(base);
    }

protected:
    void Awake() override;
    void Start() override;
    void RemoveComponentsOnImmobilized() override;
};

// A rigid maki piece; freezing it does what the rigid-body immobilizer does.
class MakiRigidbodyImmobilizer : public RigidbodyImmobilizer {
public:
    static void Describe(rt::Fields<MakiRigidbodyImmobilizer>& f) {
        auto base = f.template As<RigidbodyImmobilizer>();
        RigidbodyImmobilizer::Describe(base);
    }
};

}  // namespace sushi
