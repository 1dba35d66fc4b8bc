/*
 * Each collision callback with another body either creates a fixed joint to it or strengthens the
 * one already there. The map of records, keyed by the partner's instance id, decides which, and
 * its size limits how many partners this piece glues itself to. Records of destroyed partners are
 * dropped before the map is consulted.
 */
#include "game/kitchen/physics/JointOnCollision.h"

#include <cmath>

#include "runtime/core/GameObject.h"
#include "runtime/core/Random.h"
#include "runtime/physics/Collision.h"

namespace sushi {

void JointOnCollision::Awake() { _rigidbody = GetComponent<rt::Rigidbody>(); }

// Null for a body without a record, and also for one whose joint has broken.
rt::FixedJoint* JointOnCollision::JointTo(const rt::Rigidbody* body) const {
    if (!body) return nullptr;
    auto it = _jointedRigidbodyList.find(body->GetInstanceID());
    return it == _jointedRigidbodyList.end() ? nullptr : it->second.joint.get();
}

float JointOnCollision::Tilt(const rt::Transform* t) {
    // Rounding can push the dot product just past 1, where acos gives NaN, hence the clamp below.
    // An upright piece gives 0 degrees, one on its side 90.
    const float c = glm::dot(glm::normalize(t->up()), rt::Vec3(0, 1, 0));
    return glm::degrees(std::acos(std::clamp(c, -1.0f, 1.0f)));
}

void JointOnCollision::DropRecordsOfDestroyedBodies() {
    // A partner that is gone can never touch again: its record would hold a place for ever.
    for (auto it = _jointedRigidbodyList.begin(); it != _jointedRigidbodyList.end();)
        it = it->second.body ? std::next(it) : _jointedRigidbodyList.erase(it);
}

void JointOnCollision::OnCollisionStay(const rt::Collision& c) {
    rt::Rigidbody* other = c.rigidbody;
    if (!other || other->IsDestroyed()) return;
    if (exceptKinematic && other->isKinematic()) return;
    DropRecordsOfDestroyedBodies();

    auto it = _jointedRigidbodyList.find(other->GetInstanceID());
    if (it != _jointedRigidbodyList.end()) {
        rt::FixedJoint* joint = it->second.joint.get();
        if (!joint) {  // it broke: the record goes now that the pieces touch again
            _jointedRigidbodyList.erase(it);
            return;
        }
        // Each callback adds 10 times the multiplier until the limit is reached. With multiplier
        // 1, a force of 9995 still grows, to 10005, and then stays.
        if (joint->breakForce() < kMaxBreak) joint->set_breakForce(joint->breakForce() + jointForceMultiplier * 10);
        if (joint->breakTorque() < kMaxBreak) joint->set_breakTorque(joint->breakTorque() + jointForceMultiplier * 10);
        return;
    }
    // Records of broken joints count towards the limit too.
    if (static_cast<int>(_jointedRigidbodyList.size()) > kMaxJoints - 1) return;
    // Both pieces must be within the limit; a negative limit skips the test.
    if (maxAngleYToJoint >= 0 && (Tilt(transform()) > maxAngleYToJoint || Tilt(other->transform()) > maxAngleYToJoint))
        return;
    auto* joint = gameObject()->AddComponent<rt::FixedJoint>();
    joint->set_connectedBody(other);
    joint->set_breakForce(rt::Random::Range(10.0f, 20.0f) * jointForceMultiplier);
    joint->set_breakTorque(rt::Random::Range(10.0f, 20.0f) * jointForceMultiplier);
    _jointedRigidbodyList[other->GetInstanceID()] = Record{other, joint};
}

RT_REGISTER_COMPONENT(JointOnCollision);

}  // namespace sushi
