/*
 * Builds the small scenes that the physics tests share and records the messages those scenes
 * cause. The Make functions create a named object, place it and give it a collider; only MakeBall
 * adds a Rigidbody, so ground and boxes have none until a test adds one. A Recorder attached to an
 * object turns each message into a string in order of arrival, which Count and Sequence then
 * condense. The mesh builders fix vertex order and winding, so a test can predict which triangle
 * and side a ray meets.
 */
#pragma once
#include <string>
#include <vector>

#include "runtime/core/Behaviour.h"
#include "runtime/core/GameObject.h"
#include "runtime/physics/BoxCollider.h"
#include "runtime/physics/Collider.h"
#include "runtime/physics/Collision.h"
#include "runtime/physics/MeshCollider.h"
#include "runtime/physics/Rigidbody.h"
#include "runtime/physics/SphereCollider.h"

namespace physics_test {

// Writes every physics message it hears as "Kind:OtherName".
class Recorder : public rt::Behaviour {
public:
    std::vector<std::string> events;
    std::vector<rt::Collision> collisions;
    // Stays -1 until a joint breaks; a second break overwrites the first force.
    float brokenForce = -1;

    int Count(const std::string& e) const {
        int n = 0;
        for (auto& x : events) n += x == e;
        return n;
    }
    // Events without the repeated stays.
    std::vector<std::string> Sequence() const {
        // Only a stay equal to the entry just before it is dropped, so a doubled enter or exit
        // still shows. Enter, Stay, Stay, Exit for one object gives three entries, but stays of
        // two objects that alternate are all kept.
        std::vector<std::string> out;
        for (auto& e : events)
            if (out.empty() || out.back() != e || e.find("Stay") == std::string::npos) out.push_back(e);
        return out;
    }

protected:
    void OnTriggerEnter(rt::Collider* o) override { events.push_back("TriggerEnter:" + o->gameObject()->name()); }
    void OnTriggerStay(rt::Collider* o) override { events.push_back("TriggerStay:" + o->gameObject()->name()); }
    void OnTriggerExit(rt::Collider* o) override { events.push_back("TriggerExit:" + o->gameObject()->name()); }
    void OnCollisionEnter(const rt::Collision& c) override {
        events.push_back("CollisionEnter:" + c.gameObject->name());
        // Only enters are stored here, so collisions[i] belongs to the i-th CollisionEnter and not
        // to events[i].
        collisions.push_back(c);
    }
    void OnCollisionStay(const rt::Collision& c) override { events.push_back("CollisionStay:" + c.gameObject->name()); }
    void OnCollisionExit(const rt::Collision& c) override { events.push_back("CollisionExit:" + c.gameObject->name()); }
    void OnJointBreak(float force) override {
        events.push_back("JointBreak");
        brokenForce = force;
    }
};

inline rt::GameObject* MakeGround(const char* name = "Ground") {
    auto* go = rt::GameObject::Create(name);
    // Half the height of 1 below the origin puts the top face at y = 0.
    go->transform()->set_position({0, -0.5f, 0});
    go->AddComponent<rt::BoxCollider>()->set_size({20, 1, 20});
    return go;
}

inline rt::GameObject* MakeBall(const char* name, const rt::Vec3& at, float radius = 0.5f) {
    auto* go = rt::GameObject::Create(name);
    go->transform()->set_position(at);
    go->AddComponent<rt::Rigidbody>();
    go->AddComponent<rt::SphereCollider>()->set_radius(radius);
    return go;
}

inline rt::GameObject* MakeBox(const char* name, const rt::Vec3& at, const rt::Vec3& size = {1, 1, 1}) {
    auto* go = rt::GameObject::Create(name);
    go->transform()->set_position(at);
    go->AddComponent<rt::BoxCollider>()->set_size(size);
    return go;
}

// A unit quad in the XZ plane facing +Y, uv0 across it and uv1 at half scale.
inline std::shared_ptr<rt::PhysicsMesh> QuadMesh() {
    auto m = std::make_shared<rt::PhysicsMesh>();
    m->positions = {{-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}};
    // Triangle 0 covers the half where x > z and triangle 1 the half where x < z; the mesh raycast
    // test relies on this order.
    m->indices = {0, 2, 1, 0, 3, 2};  // cross(b - a, c - a) points up
    m->uv0 = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    m->uv1 = {{0, 0}, {0.5f, 0}, {0.5f, 0.5f}, {0, 0.5f}};
    return m;
}

// A closed unit cube with outward faces.
inline std::shared_ptr<rt::PhysicsMesh> CubeMesh() {
    auto m = std::make_shared<rt::PhysicsMesh>();
    // The bits of i choose the signs of x, y and z: corner 5 is binary 101, so (0.5, -0.5, 0.5).
    for (int i = 0; i < 8; ++i) m->positions.push_back({(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f});
    // Each face as two triangles, wound outwards.
    const uint32_t faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    for (auto& f : faces) {
        uint32_t tri[6] = {f[0], f[1], f[2], f[0], f[2], f[3]};
        m->indices.insert(m->indices.end(), tri, tri + 6);
    }
    return m;
}

}  // namespace physics_test
