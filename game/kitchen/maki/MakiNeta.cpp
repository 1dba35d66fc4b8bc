/*
 * Takes a piece of filling from loose to lying on the roll. Having no parent is what marks it as
 * loose: a collision with the rice, or with a piece that already has a parent, moves it under
 * NetaContainer. StopForceToCenter then ends its physics and leaves its own collider on.
 */
#include "game/kitchen/maki/MakiNeta.h"

#include "game/app/AppConst.h"
#include "runtime/core/ComponentType.h"
#include "runtime/core/Engine.h"
#include "runtime/core/GameObject.h"
#include "runtime/physics/Collider.h"
#include "runtime/physics/Collision.h"
#include "runtime/physics/Rigidbody.h"
#include "runtime/render/Mesh.h"
#include "runtime/render/MeshFilter.h"

namespace sushi {

namespace {

// The direct children that carry a collider (the piece's own object excluded).
std::vector<rt::GameObject*> ChildColliderObjects(rt::Transform* t) {
    // Gathered into a list first, so callers can destroy the children without disturbing a loop
    // over them.
    std::vector<rt::GameObject*> out;
    for (int i = 0; i < t->childCount(); ++i)
        if (rt::GameObject* child = t->GetChild(i)->gameObject(); child->GetComponent<rt::Collider>()) out.push_back(child);
    return out;
}

}  // namespace

void MakiNeta::Start() {
    _rigidbody = GetComponent<rt::Rigidbody>();
    _collider = GetComponent<rt::Collider>();
    if (!IsUseChildCollider)
        for (rt::GameObject* child : ChildColliderObjects(transform())) rt::Destroy(child);
}

void MakiNeta::OnCollisionEnter(const rt::Collision& c) {
    if (transform()->parent() || !c.collider) return;
    const rt::GameObject* other = c.collider->gameObject();
    bool lands = other->CompareTag(AppConst::TAG_SYARI);
    if (!lands && other->CompareTag(AppConst::TAG_NETA)) {
        // Only a piece that lies on the rice already holds this one: a loose one does not.
        const auto* otherNeta = other->GetComponent<MakiNeta>();
        // The collider that was hit may sit on a child object, so the piece is also looked for
        // among its parents.
        if (!otherNeta) otherNeta = other->GetComponentInParent<MakiNeta>();
        lands = otherNeta && otherNeta->transform()->parent();
    }
    if (!lands) return;
    // The world pose is kept, so the piece does not jump. Without a container it stays loose, and
    // a later contact tries again.
    if (rt::Transform* container = NetaContainer.get()) transform()->SetParent(container, true);
}

void MakiNeta::StopForceToCenter() {
    if (rt::Rigidbody* body = GetComponent<rt::Rigidbody>()) rt::Destroy(body);
    // The handle is filled in Start; the lookup covers a call made before that.
    if (rt::Collider* own = _collider ? _collider.get() : GetComponent<rt::Collider>()) own->set_enabled(true);
    for (rt::GameObject* child : ChildColliderObjects(transform())) rt::Destroy(child);
}

void MakiNeta::AlignToAxisX() {
    rt::Quat q = transform()->localRotation();
    q.y = 0;
    q.z = 0;
    // Dropping y and z leaves the turn about x, but no longer at unit length. With all four parts
    // 0.5, n is about 0.707 and the result is w = x = 0.707, a quarter turn. When n is almost zero
    // there is nothing to divide by, so no rotation is used.
    const float n = std::sqrt(q.x * q.x + q.w * q.w);
    transform()->set_localRotation(n > 1e-6f ? rt::Quat(q.w / n, q.x / n, 0, 0) : rt::Quat(1, 0, 0, 0));
}

rt::Bounds MakiNeta::GetMeshBounds(bool scaled) const {
    const auto* filter = GetComponent<rt::MeshFilter>();
    const rt::Mesh* mesh = filter ? filter->sharedMesh() : nullptr;
    // A piece without a mesh gives default bounds, not an error.
    if (!mesh) return {};
    rt::Bounds b = mesh->bounds();
    if (scaled) b.extents *= transform()->localScale();
    return b;
}

RT_REGISTER_COMPONENT(MakiNeta);

}  // namespace sushi
