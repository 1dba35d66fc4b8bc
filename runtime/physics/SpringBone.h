#pragma once
#include <vector>

#include "runtime/core/Component.h"
#include "runtime/core/Fields.h"
#include "runtime/core/Ref.h"
#include "runtime/core/Transform.h"
#include "runtime/physics/Collider.h"

namespace rt {

class Collider;

// Secondary motion for a chain of bones: each bone's tip lags behind when its parent moves and
// springs back to the rest direction (`stiffness`), losing speed to `drag`, pulled by `gravity`,
// and kept `hitRadius` away from the listed colliders. The chain starts at `rootBone` (this
// object when unset) and follows every descendant. Runs each frame after the animators, so it
// adds to what they posed. Destroying the component leaves the bones where they are.
class SpringBone : public Component {
public:
    Ref<Transform> rootBone;               // serialized
    float stiffness = 8.0f;                // serialized: pull back towards rest, per second
    float drag = 0.4f;                     // serialized: 0..1, speed lost per frame at 60 Hz
    Vec3 gravity{0, 0, 0};                 // serialized: world acceleration on the tips
    float hitRadius = 0.02f;               // serialized
    std::vector<Ref<Collider>> colliders;  // serialized

    static void Describe(Fields<SpringBone>& f) {
        f.Field("rootBone", &SpringBone::rootBone)
            .Field("stiffness", &SpringBone::stiffness)
            .Field("drag", &SpringBone::drag)
            .Field("gravity", &SpringBone::gravity)
            .Field("hitRadius", &SpringBone::hitRadius)
            .Field("colliders", &SpringBone::colliders);
    }

    // The bones moved, parents first (empty until the first update).
    int boneCount() const { return static_cast<int>(_joints.size()); }
    // Where a bone's tip is now (world).
    Vec3 TipPosition(int i) const { return _joints[i].tip; }
    // Forgets the motion: tips return to rest at once (after a teleport).
    void ResetPose();

    void UpdateBones(float dt);

protected:
    void OnLiveChanged(bool live) override;

private:
    struct Joint {
        Ref<Transform> bone;
        Ref<Transform> child;
        Quat restLocal{1, 0, 0, 0};
        Vec3 restTipLocal{0, 1, 0};  // child's local position at rest (bone space)
        float length = 0;
        Vec3 tip{0, 0, 0}, prevTip{0, 0, 0};
    };
    void Build();

    std::vector<Joint> _joints;
    bool _built = false;
};

}  // namespace rt
