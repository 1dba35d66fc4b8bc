#pragma once
#include <memory>

#include "runtime/anim/Animator.h"
#include "runtime/core/Behaviour.h"
#include "runtime/core/Fields.h"
#include "runtime/core/Ref.h"
#include "runtime/render/Mesh.h"

namespace sushi {

// The bamboo mat's slats, bent by its animator: flat in "Default" and "Done", wound round the
// roll as the closing clip plays (forward while it closes, backward while it opens). The near
// edge (lowest z) lifts and rolls away over the sheet toward +z, as a cook's hands would.
class MakisuShape : public rt::Behaviour {
public:
    rt::Ref<rt::Animator> animator;  // serialized; the one on this object when left empty
    int slatCount = 28;              // serialized
    float length = 9;                // serialized: along x
    float width = 7;                 // serialized: across, along z
    float thickness = 0.06f;         // serialized
    float gap = 0.03f;               // serialized: between slats
    // The radius the mat winds round for each roll size (small, medium, large).
    rt::Vec3 rollRadii{0.62f, 0.9f, 1.2f};  // serialized

    static void Describe(rt::Fields<MakisuShape>& f) {
        f.Field("animator", &MakisuShape::animator)
            .Field("slatCount", &MakisuShape::slatCount)
            .Field("length", &MakisuShape::length)
            .Field("width", &MakisuShape::width)
            .Field("thickness", &MakisuShape::thickness)
            .Field("gap", &MakisuShape::gap)
            .Field("rollRadii", &MakisuShape::rollRadii);
    }

    // 0 flat, 1 fully wound, from the animator's state.
    float Progress() const;
    // Rebuilds the slats for a progress and a roll radius.
    void Bend(float progress, float radius);
    // Where the wound roll's axis lies across the mat (local z) for a radius.
    float RollCentreZ(float radius) const;

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    std::unique_ptr<rt::Mesh> _mesh;
    float _shownProgress = -1;
    float _shownRadius = -1;
};

}  // namespace sushi
