#pragma once
#include <vector>

#include "runtime/core/Math.h"

namespace rt {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

// One point of a contact, as seen by the object receiving the message: the normal points from
// the other collider towards this one.
struct ContactPoint {
    Vec3 point{0, 0, 0};
    Vec3 normal{0, 0, 0};
    float separation = 0;  // negative while the two overlap
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// What a collision message tells one of the two objects about the other.
struct Collision {
    Collider* collider = nullptr;    // the other collider
    Rigidbody* rigidbody = nullptr;  // the other collider's body, if it has one
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;
    // The other body's velocity minus this one's, before the step that found the contact.
    Vec3 relativeVelocity{0, 0, 0};
    std::vector<ContactPoint> contacts;

    int contactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint& GetContact(int i) const { return contacts.at(static_cast<size_t>(i)); }
};

}  // namespace rt
