/*
 * Stores each pose in local terms and derives world values on demand. The setters change local
 * values and call MarkDirty, which marks the whole subtree; the next world read goes through
 * Recompute, which brings the parent up to date first. World setters convert through the parent,
 * so they end in local values too. SetParent relinks parent, children and scene roots together,
 * and only at its end switches the subtree on or off if its active state has changed.
 */
#include "runtime/core/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "runtime/core/Engine.h"
#include "runtime/core/GameObject.h"
#include "runtime/core/Log.h"
#include "runtime/core/MoveLog.h"
#include "runtime/scene/Scene.h"

namespace rt {

Transform::~Transform() {
    // The log keeps a raw pointer to a listed transform, so it must let go before this one is
    // gone.
    if (_moveLog) _moveLog->Drop(this);
}

// Does not stop at a transform that is already dirty: versions must rise and moves must be listed
// for the whole subtree on each change, even when nobody has read the pose in between.
void Transform::MarkDirty() {
    _dirty = true;
    ++_version;
    if (_moveLog && !_moveListed) {
        _moveListed = true;
        _moveLog->Listed(this);
    }
    for (Transform* c : _children) c->MarkDirty();
}

uint64_t Transform::version() const { return _version; }

// MarkDirty reaches all descendants, so a clean flag here also means that no ancestor has changed.
// The order is scale, then rotation, then translation, then the parent. World rotation is
// multiplied up separately, because a matrix with uneven scales can shear and no longer yields a
// clear rotation.
void Transform::Recompute() const {
    if (!_dirty) return;
    Mat4 local = glm::translate(Mat4(1.0f), _localPosition) * glm::mat4_cast(_localRotation) *
                 glm::scale(Mat4(1.0f), _localScale);
    if (_parent) {
        _world = _parent->localToWorldMatrix() * local;
        _worldRotation = glm::normalize(_parent->rotation() * _localRotation);
    } else {
        _world = local;
        _worldRotation = _localRotation;
    }
    _dirty = false;
}

void Transform::set_localPosition(const Vec3& p) {
    _localPosition = p;
    MarkDirty();
}
void Transform::set_localRotation(const Quat& q) {
    _localRotation = glm::normalize(q);
    MarkDirty();
}
void Transform::set_localScale(const Vec3& s) {
    _localScale = s;
    MarkDirty();
}

const Mat4& Transform::localToWorldMatrix() const {
    Recompute();
    return _world;
}

Mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

Vec3 Transform::position() const { return Vec3(localToWorldMatrix()[3]); }

// Takes the point into the parent's space: under an unrotated parent at x = 10 with scale 2, world
// x = 14 is stored as local x = 2. The parent's matrix must be invertible, so no scale above may
// be zero.
void Transform::set_position(const Vec3& p) {
    _localPosition = _parent ? Vec3(_parent->worldToLocalMatrix() * Vec4(p, 1.0f)) : p;
    MarkDirty();
}

Quat Transform::rotation() const {
    Recompute();
    return _worldRotation;
}

void Transform::set_rotation(const Quat& q) {
    // Solves parent * local = q for local, so that Recompute arrives back at q.
    _localRotation = glm::normalize(_parent ? glm::inverse(_parent->rotation()) * q : q);
    MarkDirty();
}

// The order does not matter, since both steps depend only on the parent. The version rises twice.
void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
    set_position(p);
    set_rotation(q);
}

// Multiplies the scales axis by axis and ignores rotation, so under a rotated child with an uneven
// parent scale it is only an approximation of the real stretch.
Vec3 Transform::lossyScale() const { return _parent ? _parent->lossyScale() * _localScale : _localScale; }

Vec3 Transform::TransformPoint(const Vec3& p) const { return Vec3(localToWorldMatrix() * Vec4(p, 1.0f)); }
Vec3 Transform::InverseTransformPoint(const Vec3& p) const { return Vec3(worldToLocalMatrix() * Vec4(p, 1.0f)); }
// A fourth component of 0 leaves out the translation, where points use 1; scale still applies.
Vec3 Transform::TransformVector(const Vec3& v) const { return Vec3(localToWorldMatrix() * Vec4(v, 0.0f)); }
Vec3 Transform::InverseTransformVector(const Vec3& v) const { return Vec3(worldToLocalMatrix() * Vec4(v, 0.0f)); }

// In Self space the offset is rotated but not scaled, so a step of 1 is one world unit even below
// a parent of scale 2.
void Transform::Translate(const Vec3& d, Space space) {
    set_position(position() + (space == Space::Self ? TransformDirection(d) : d));
}

// Multiplying on the right turns about the transform's own axes, on the left about the world's.
void Transform::Rotate(const Vec3& e, Space space) {
    Quat q = math::Euler(e);
    if (space == Space::Self)
        set_localRotation(_localRotation * q);
    else
        set_rotation(q * rotation());
}

void Transform::Rotate(const Vec3& axis, float degrees, Space space) {
    if (space == Space::Self)
        set_localRotation(_localRotation * math::AngleAxis(degrees, axis));
    else
        set_rotation(math::AngleAxis(degrees, axis) * rotation());
}

// Swings the offset from the point and turns the transform by the same rotation, so its distance
// and its facing relative to the point are kept.
void Transform::RotateAround(const Vec3& point, const Vec3& axis, float degrees) {
    Quat q = math::AngleAxis(degrees, axis);
    Vec3 p = position();
    set_position(point + q * (p - point));
    set_rotation(q * rotation());
}

void Transform::LookAt(const Vec3& target, const Vec3& up) {
    Vec3 d = target - position();
    // With the target at this position there is no direction to look in, so the rotation stays as
    // it is.
    if (glm::length(d) < 1e-6f) return;
    set_rotation(math::LookRotation(d, up));
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->_parent) t = t->_parent;
    return const_cast<Transform*>(t);
}

Transform* Transform::GetChild(int i) const {
    if (i < 0 || i >= childCount()) {
        Log::Error("Transform.GetChild: index {} out of range on {}", i, name());
        return nullptr;
    }
    return _children[static_cast<size_t>(i)];
}

// A root has its place in the scene's root list, and gets 0 when it has no scene or is not listed.
// For a child, list is a copy of the parent's children, used only for the search.
int Transform::GetSiblingIndex() const {
    const auto& list = _parent ? _parent->_children : std::vector<Transform*>{};
    if (!_parent) {
        Scene* s = gameObject()->scene();
        if (!s) return 0;
        auto& roots = s->_roots;
        auto it = std::find(roots.begin(), roots.end(), gameObject());
        return it == roots.end() ? 0 : static_cast<int>(it - roots.begin());
    }
    auto it = std::find(list.begin(), list.end(), this);
    return static_cast<int>(it - list.begin());
}

// The index counts places after this transform is taken out: in A, B, C, moving A to 1 leaves B, C
// and gives B, A, C. Values out of range are clamped to the ends. Roots are left where they are.
void Transform::SetSiblingIndex(int index) {
    if (!_parent) return;
    auto& list = _parent->_children;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
}

// The child count is one too high once this transform is taken out, and the clamp turns it into
// the end of the list.
void Transform::SetAsLastSibling() { SetSiblingIndex(_parent ? _parent->childCount() : 0); }

bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->_parent)
        if (t == other) return true;
    return false;
}

// Walks one name at a time and takes the first live child that matches, without going back: with
// two children named Lane, only the first is searched further. An empty path gives this transform
// itself.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->_children)
            if (!c->gameObject()->IsDestroyed() && c->gameObject()->name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Transform*>(cur);
}

void Transform::DetachChildren() {
    // A copy, because SetParent removes each child from _children.
    auto kids = _children;
    for (Transform* c : kids) c->SetParent(nullptr, true);
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent) return;
    // IsChildOf is true for the transform itself, so this refuses self-parenting as well as
    // cycles, which would make the upward and downward walks endless.
    if (parent && parent->IsChildOf(this)) {
        Log::Error("Transform.SetParent: {} cannot become a child of its own descendant", name());
        return;
    }
    GameObject* go = gameObject();
    // The active state and world pose are read before any link changes, as they depend on the old
    // parent.
    bool wasActive = go->activeInHierarchy();
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = lossyScale();

    if (_parent) {
        auto& siblings = _parent->_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    } else if (Scene* s = go->_scene) {
        auto& roots = s->_roots;
        roots.erase(std::remove(roots.begin(), roots.end(), go), roots.end());
    }
    _parent = parent;
    // A transform that becomes a root stays in the scene it was in.
    Scene* newScene = parent ? parent->gameObject()->_scene : go->_scene;
    if (parent) {
        parent->_children.push_back(this);
    } else if (newScene) {
        newScene->_roots.push_back(go);
    }
    // The subtree joins the parent's scene.
    std::vector<Transform*> stack{this};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        t->gameObject()->_scene = newScene;
        for (Transform* c : t->_children) stack.push_back(c);
    }

    // Otherwise the local values stay, and the world pose follows the new parent.
    if (worldPositionStays) {
        if (parent) {
            _localPosition = Vec3(parent->worldToLocalMatrix() * Vec4(wp, 1.0f));
            _localRotation = glm::normalize(glm::inverse(parent->rotation()) * wr);
            Vec3 ps = parent->lossyScale();
            // A world scale of 6 under a parent of 2 becomes 3. An axis on which the parent has
            // zero scale gets 0 instead of a division by zero.
            _localScale = Vec3(ps.x != 0 ? ws.x / ps.x : 0, ps.y != 0 ? ws.y / ps.y : 0, ps.z != 0 ? ws.z / ps.z : 0);
        } else {
            _localPosition = wp;
            _localRotation = wr;
            _localScale = ws;
        }
    }
    MarkDirty();

    // Done last, so that whatever the engine runs for the switch finds links, scene and pose
    // complete.
    bool nowActive = go->activeInHierarchy();
    if (wasActive != nowActive) {
        if (nowActive)
            Engine::Current().ActivateTree(go);
        else
            Engine::Current().DeactivateTree(go);
    }
}

}  // namespace rt
