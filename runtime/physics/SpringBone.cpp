/*
 * Swings chains of bones by moving their tips and turning each bone towards its tip. A frame hook
 * calls UpdateBones on the live components; the first call builds the joint list, with parents
 * ahead of children. Speed is not stored but is the gap between a joint's last two tips, so
 * stopping a tip means setting both to the same point.
 */
#include "runtime/physics/SpringBone.h"

#include <algorithm>
#include <cmath>

#include <glm/gtx/quaternion.hpp>

#include "runtime/core/ComponentType.h"
#include "runtime/core/GameObject.h"
#include "runtime/core/LiveRegistry.h"
#include "runtime/core/Time.h"
#include "runtime/physics/ColliderGeometry.h"

namespace rt {

namespace {

// Runs every live spring bone after the animators posed the frame.
class SpringBones : public EngineService {
public:
    SpringBones() {
        _hook = Engine::Current().AddHook(Phase::PreLateUpdate, [] {
            float dt = Time::deltaTime();
            for (SpringBone* s : LiveRegistry<SpringBone>::All()) s->UpdateBones(dt);
        }, 50);
    }
    ~SpringBones() override {
        // The engine may already be gone when the service is destroyed.
        if (Engine::HasCurrent()) Engine::Current().RemoveHook(_hook);
    }

private:
    int _hook = 0;
};

void InstallSpringBones(Engine& e) { (void)e.Service<SpringBones>(); }

// Shortest rotation from one unit vector to another. Opposite vectors have no unique axis, so one
// perpendicular to a is chosen: for a along X the first cross product vanishes and Y is tried
// instead.
Quat FromTo(const Vec3& a, const Vec3& b) {
    float d = glm::dot(a, b);
    if (d > 0.999999f) return Quat(1, 0, 0, 0);
    if (d < -0.999999f) {
        Vec3 axis = glm::cross(Vec3(1, 0, 0), a);
        if (glm::length(axis) < 1e-4f) axis = glm::cross(Vec3(0, 1, 0), a);
        return glm::angleAxis(3.14159265f, glm::normalize(axis));
    }
    return glm::rotation(a, b);
}

}  // namespace

RT_ENGINE_MODULE("spring-bones", InstallSpringBones);

void SpringBone::OnLiveChanged(bool live) {
    LiveRegistry<SpringBone>::Set(this, live);
    // Going live again rebuilds the list at the next update, taking the pose found then as rest.
    if (live) _built = false;
}

void SpringBone::Build() {
    _joints.clear();
    Transform* root = rootBone.get();
    if (!root) root = transform();
    std::vector<Transform*> stack{root};
    while (!stack.empty()) {
        Transform* b = stack.back();
        stack.pop_back();
        if (b->childCount() == 0) continue;
        Transform* c = b->GetChild(0);
        Joint j;
        j.bone = b;
        j.child = c;
        j.restLocal = b->localRotation();
        j.restTipLocal = c->localPosition();
        j.length = glm::length(c->position() - b->position());
        j.tip = j.prevTip = c->position();
        // Zero-length bones have no direction to normalize and get no joint, but their children
        // are still visited.
        if (j.length > 1e-6f && glm::length(j.restTipLocal) > 1e-6f) _joints.push_back(j);
        // Pushed in reverse so child 0 is popped first. Any parent precedes its descendants, which
        // UpdateBones needs because turning a parent moves the bones below it.
        for (int i = b->childCount() - 1; i >= 0; --i) stack.push_back(b->GetChild(i));
    }
    _built = true;
}

void SpringBone::ResetPose() {
    for (Joint& j : _joints)
        if (Transform* c = j.child.get()) {
            if (Transform* b = j.bone.get()) b->set_localRotation(j.restLocal);
            // Read after the rotation is restored; equal tips leave no speed.
            j.tip = j.prevTip = c->position();
        }
}

void SpringBone::UpdateBones(float dt) {
    if (!_built) Build();
    if (!(dt > 0)) return;
    thread_local std::vector<ColliderGeometry> shapes;
    shapes.clear();
    for (auto& ref : colliders)
        if (Collider* c = ref.get(); c && c->isActiveAndEnabled()) {
            ColliderGeometry g;
            if (ColliderGeometry::Capture(*c, g)) shapes.push_back(g);
        }
    const float keep = 1.0f - std::clamp(drag, 0.0f, 1.0f);
    // At stiffness 8 and a dt of 0.02, each update closes 0.16 of the gap to rest. The clamp at 1
    // prevents overshoot on long frames.
    const float pull = std::clamp(stiffness * dt, 0.0f, 1.0f);
    for (Joint& j : _joints) {
        Transform* b = j.bone.get();
        if (!b || !j.child) continue;
        Transform* parent = b->parent();
        Quat parentRot = parent ? parent->rotation() : Quat(1, 0, 0, 0);
        Quat restWorld = parentRot * j.restLocal;
        const Vec3 origin = b->position();
        Vec3 restDir = glm::normalize(restWorld * j.restTipLocal);
        Vec3 restTip = origin + restDir * j.length;
        Vec3 next = j.tip + (j.tip - j.prevTip) * keep + (restTip - j.tip) * pull + gravity * (dt * dt);
        Vec3 dir = next - origin;
        float len = glm::length(dir);
        // The step may stretch the bone, so the tip is put back at bone length. A tip landing on
        // the origin has no direction and takes the rest position.
        next = len > 1e-7f ? origin + dir * (j.length / len) : restTip;
        for (const ColliderGeometry& g : shapes) {
            SurfacePoint sp;
            if (g.Closest(next, hitRadius, sp) && sp.distance < hitRadius) {
                next = sp.point + sp.normal * hitRadius;
                Vec3 d2 = next - origin;
                float l2 = glm::length(d2);
                // Pushing out of a collider changes the length, so it is restored before the next
                // shape is tested.
                if (l2 > 1e-7f) next = origin + d2 * (j.length / l2);
            }
        }
        j.prevTip = j.tip;
        j.tip = next;
        Vec3 to = glm::normalize(next - origin);
        // Built from the rest rotation, not the current one, so errors and twist do not pile up
        // over frames.
        b->set_rotation(FromTo(restDir, to) * restWorld);
    }
}

RT_REGISTER_COMPONENT(SpringBone);

}  // namespace rt
