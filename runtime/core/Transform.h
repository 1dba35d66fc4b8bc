/*
 * Declares one node of the transform tree, with its pose readable and writable in local or world
 * terms. World getters are const but may refresh the caches of this node and its ancestors, so
 * reading a dirty tree from several threads at once needs outside locking. Changes must go through
 * the setters, because they also invalidate the descendants and raise the version.
 */
#pragma once
#include <string_view>
#include <vector>

#include "runtime/core/Component.h"
#include "runtime/core/Math.h"

namespace rt {

class MoveLog;

enum class Space { World, Self };

// Position, rotation and scale in a parent/child hierarchy. World values are cached and
// recomputed lazily when this transform or a parent changes.
class Transform final : public Component {
public:
    ~Transform() override;

    // Local pose.
    const Vec3& localPosition() const { return _localPosition; }
    void set_localPosition(const Vec3& p);
    const Quat& localRotation() const { return _localRotation; }
    void set_localRotation(const Quat& q);
    const Vec3& localScale() const { return _localScale; }
    void set_localScale(const Vec3& s);
    Vec3 localEulerAngles() const { return math::EulerAngles(_localRotation); }
    void set_localEulerAngles(const Vec3& e) { set_localRotation(math::Euler(e)); }

    // World pose.
    Vec3 position() const;
    void set_position(const Vec3& p);
    Quat rotation() const;
    void set_rotation(const Quat& q);
    Vec3 eulerAngles() const { return math::EulerAngles(rotation()); }
    void set_eulerAngles(const Vec3& e) { set_rotation(math::Euler(e)); }
    Vec3 lossyScale() const;
    void SetPositionAndRotation(const Vec3& p, const Quat& q);

    // Refers to the cache, so the contents change with a later recompute; copy the matrix to keep
    // an old pose.
    const Mat4& localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const;

    // The three axes come from rotation alone, so scale does not change their length.
    Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
    Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
    Vec3 up() const { return rotation() * Vec3(0, 1, 0); }
    void set_forward(const Vec3& f) { set_rotation(math::LookRotation(f, Vec3(0, 1, 0))); }

    Vec3 TransformPoint(const Vec3& p) const;
    Vec3 InverseTransformPoint(const Vec3& p) const;
    // Rotates only and keeps the length, whereas TransformVector applies scale too.
    Vec3 TransformDirection(const Vec3& d) const { return rotation() * d; }
    Vec3 InverseTransformDirection(const Vec3& d) const { return glm::inverse(rotation()) * d; }
    Vec3 TransformVector(const Vec3& v) const;
    Vec3 InverseTransformVector(const Vec3& v) const;

    void Translate(const Vec3& d, Space space = Space::Self);
    void Rotate(const Vec3& eulerDegrees, Space space = Space::Self);
    void Rotate(const Vec3& axis, float degrees, Space space = Space::Self);
    void RotateAround(const Vec3& point, const Vec3& axis, float degrees);
    void LookAt(const Vec3& target, const Vec3& up = Vec3(0, 1, 0));

    // Hierarchy.
    Transform* parent() const { return _parent; }
    void SetParent(Transform* parent, bool worldPositionStays = true);
    void set_parent(Transform* p) { SetParent(p, true); }
    Transform* root() const;
    int childCount() const { return static_cast<int>(_children.size()); }
    Transform* GetChild(int i) const;
    // The live list: do not reparent children while iterating over it.
    const std::vector<Transform*>& children() const { return _children; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    bool IsChildOf(const Transform* other) const;  // true for itself too
    // Finds a descendant by a path of names ("Lane/EntryPoint").
    Transform* Find(std::string_view path) const;
    void DetachChildren();

    // Bumped whenever the world pose changes; lets physics and renderers notice moves.
    uint64_t version() const;

private:
    friend class GameObject;
    friend class Engine;
    friend class MoveLog;
    // Needed after any direct write to the local pose or the parent, or cached world values go
    // stale.
    void MarkDirty();
    void Recompute() const;

    Vec3 _localPosition{0, 0, 0};
    // Written w first, so this is the identity rotation.
    Quat _localRotation{1, 0, 0, 0};
    Vec3 _localScale{1, 1, 1};
    Transform* _parent = nullptr;
    // SetParent keeps this list and each child's _parent in step.
    std::vector<Transform*> _children;

    // Mutable so that const getters can fill them; valid only while _dirty is false.
    mutable Mat4 _world{1.0f};
    mutable Quat _worldRotation{1, 0, 0, 0};
    mutable bool _dirty = true;
    // Starts at 1, so a watcher whose remembered version is 0 sees a change at its first look.
    uint64_t _version = 1;
    MoveLog* _moveLog = nullptr;  // a watcher's list of moved transforms, when one watches
    // Keeps this transform from being listed again while it is already in the log.
    bool _moveListed = false;
};

}  // namespace rt
