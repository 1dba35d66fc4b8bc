#pragma once
#include "game/data/SushiConfig.h"
#include "runtime/core/Behaviour.h"
#include "runtime/core/Bounds.h"
#include "runtime/core/Fields.h"
#include "runtime/core/Ref.h"
#include "runtime/core/Transform.h"

namespace rt {
class Collider;
class Rigidbody;
}  // namespace rt

namespace sushi {

// One piece of filling dropped on the rice sheet: it joins the sheet's container when it lands
// on the rice (or on a piece already lying there), and is laid into the roll when the mat closes.
class MakiNeta : public rt::Behaviour {
public:
    SushiConfig::MakiNetaType netaType = SushiConfig::MakiNetaType::None;  // serialized; the spawner sets it
    rt::Ref<rt::Transform> NetaContainer;                                // where the piece goes when it lands
    bool IsUseChildCollider = false;                                     // keep the child collider objects
    float pivotOffsetY = 0;                                              // serialized: pivot above the mesh centre

    static void Describe(rt::Fields<MakiNeta>& f) {
        f.Field("netaType", &MakiNeta::netaType).Field("pivotOffsetY", &MakiNeta::pivotOffsetY);
    }

    // Settles the piece inside the roll: no body any more, its own collider on, child colliders gone.
    void StopForceToCenter();
    // Keeps only the turn about x of its local rotation.
    void AlignToAxisX();
    // The mesh's local bounds; scaled multiplies the size (not the centre) by the local scale.
    // A zero box without a mesh.
    rt::Bounds GetMeshBounds(bool scaled) const;
    rt::Vec3 GetMeshSize() const { return GetMeshBounds(true).size(); }
    float GetMeshSizeX() const { return GetMeshSize().x; }

protected:
    void Start() override;
    void OnCollisionEnter(const rt::Collision& c) override;

private:
    rt::Ref<rt::Rigidbody> _rigidbody;
    rt::Ref<rt::Collider> _collider;
};

}  // namespace sushi
