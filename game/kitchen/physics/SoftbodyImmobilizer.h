#pragma once
#include "game/kitchen/physics/BaseImmobilizer.h"
#include "runtime/particles/SoftBody.h"

namespace sushi {

// A soft piece: freezing bakes its current shape into a static mesh with a mesh collider that
// the soft bodies still see, and takes the soft body away.
class SoftbodyImmobilizer : public BaseImmobilizer {
public:
    static void Describe(rt::Fields<SoftbodyImmobilizer>& f) {
        auto base = f.template As<BaseImmobilizer>();
        BaseImmobilizer::Describe(base);
    }

protected:
    void Awake() override;
    void RemoveComponentsOnImmobilized() override;
    // A soft body's particles move, not its object: the rest check follows their centre.
    rt::Vec3 CheckedPosition() const override;

    rt::Ref<rt::SoftBody> _softbody;
};

}  // namespace sushi
