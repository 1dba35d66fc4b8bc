#pragma once
#include <memory>

#include "game/kitchen/physics/AutoRotation.h"
#include "game/kitchen/physics/SoftbodyActorUtilBase.h"
#include "runtime/particles/ParticleColliderLink.h"
#include "runtime/particles/SoftBody.h"
#include "runtime/physics/MeshCollider.h"
#include "runtime/physics/Rigidbody.h"
#include "runtime/render/SkinnedMeshRenderer.h"

namespace sushi {

// Settles a landed topping slice: once it has stopped wobbling (or five seconds after landing)
// it becomes a static mesh on the rice that later slices pile onto, and the solver no longer
// simulates it. While it lands, its shape is baked into its colliders ten times a second.
class SoftbodySleeper : public SoftbodyActorUtilBase {
public:
    float stiffnessAtSleeping = 0.1f;  // serialized

    static void Describe(rt::Fields<SoftbodySleeper>& f) {
        f.Field("stiffnessAtSleeping", &SoftbodySleeper::stiffnessAtSleeping);
    }

    static constexpr float kSoftenDelay = 0.2f;
    static constexpr float kSleepTimeout = 5.0f;
    static constexpr float kBakeInterval = 0.1f;
    static constexpr float kSleepVelocityTurning = 0.65f;
    static constexpr float kSleepVelocityStanding = 0.2f;
    static constexpr float kStayDistance = 0.01f;
    static constexpr float kStayDuration = 0.5f;

    // Settles now (the kitchen does this for every slice when the piece is done).
    void Sleep() { SleepInternal(); }
    // Withdraws a scheduled settling: the player took the slice again.
    void Cancel();

    bool IsSleepScheduled() const { return _isSleepScheduled; }
    bool IsSleepDone() const { return _isSleepDone; }
    bool IsCheckingPositionStay() const { return _isCheckingPositionStaty; }
    // The one mesh every bake of this slice writes into.
    const rt::Mesh* BakedMesh() const { return _bakedMesh.get(); }
    int BakeCount() const { return _bakeCount; }

protected:
    void Awake() override;
    void LateUpdate() override;
    void OnCollisionEnter(const rt::Collision& c) override { OnContact(c); }
    void OnCollisionStay(const rt::Collision& c) override { OnContact(c); }
    void OnCollisionExit(const rt::Collision& c) override;

private:
    void OnContact(const rt::Collision& c);
    void ScheduleSleep();
    void StartPositionCheck();
    void StopPositionCheck();
    void BakeMeshAndUpdateColliders();
    rt::Routine BakeEvery();
    void SleepInternal();
    float SleepVelocityThreshold();

    bool _isSleepScheduled = false;
    bool _isSleepDone = false;
    bool _isCheckingPositionStaty = false;
    bool _bakeMeshCoroutineOn = false;
    float _elapsedTimeForCheckingPositionStay = 0;
    rt::Vec3 _checkingStartPosition{0, 0, 0};

    rt::Ref<rt::Rigidbody> _rigidbody;
    rt::Ref<rt::MeshCollider> _meshCollider;
    std::shared_ptr<const rt::PhysicsMesh> _originalMesh;
    rt::Ref<rt::SoftBody> _softbody;
    rt::Ref<rt::SkinnedMeshRenderer> _skinnedMeshRenderer;
    rt::Ref<rt::MeshCollider> _sourceMeshCollider;
    rt::Ref<rt::ParticleColliderLink> _colliderLink;
    rt::Ref<rt::Collider> _colliderTriggeredSleepSchedule;
    rt::Ref<AutoRotation> _autoRotation;
    bool _autoRotationLookedUp = false;
    rt::Ref<rt::Mesh> _bakedMesh;
    int _bakeCount = 0;

    rt::RoutineHandle _softenTimer, _sleepTimer, _bakeRoutine;
};

}  // namespace sushi
