#pragma once
#include <map>

#include "runtime/core/Behaviour.h"
#include "runtime/physics/FixedJoint.h"
#include "runtime/physics/Rigidbody.h"

namespace sushi {

// Glues touching pieces together with breakable joints, at most five partners a piece, and
// strengthens a joint for as long as its pieces keep touching.
class JointOnCollision : public rt::Behaviour {
public:
    float maxAngleYToJoint = -1;      // serialized: greatest tilt (degrees) to glue; -1 any
    float jointForceMultiplier = 1;  // serialized
    bool exceptKinematic = false;    // serialized

    static void Describe(rt::Fields<JointOnCollision>& f) {
        f.Field("maxAngleYToJoint", &JointOnCollision::maxAngleYToJoint)
            .Field("jointForceMultiplier", &JointOnCollision::jointForceMultiplier)
            .Field("exceptKinematic", &JointOnCollision::exceptKinematic);
    }

    static constexpr int kMaxJoints = 5;
    static constexpr float kMaxBreak = 10000;

    // Partners recorded now (a broken joint's partner stays until it touches again).
    int RecordedJointCount() const { return static_cast<int>(_jointedRigidbodyList.size()); }
    rt::FixedJoint* JointTo(const rt::Rigidbody* body) const;

protected:
    void Awake() override;
    void OnCollisionStay(const rt::Collision& c) override;

private:
    struct Record {
        rt::Ref<rt::Rigidbody> body;
        rt::Ref<rt::FixedJoint> joint;
    };
    static float Tilt(const rt::Transform* t);
    void DropRecordsOfDestroyedBodies();

    bool _isJointed = false;  // kept as the pieces' content expects; never set
    std::map<int, Record> _jointedRigidbodyList;  // by the partner body's instance id
    rt::Ref<rt::Rigidbody> _rigidbody;
};

}  // namespace sushi
