#pragma once
#include <cstdint>
#include <vector>

#include "runtime/core/Component.h"
#include "runtime/core/Routine.h"

namespace rt {

class Collider;
struct Collision;

// A component with per-frame hooks and timed routines.
class Behaviour : public Component {
public:
    ~Behaviour() override;

    // Starts a routine owned by this behaviour; it runs at once until its first wait.
    // Refused (empty handle, a warning) while the behaviour is not active and enabled.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle& handle);
    void StopAllRoutines();
    bool IsRoutineRunning(RoutineHandle handle) const;

    // Calls `fn` after `seconds` of game time unless the behaviour stops first.
    RoutineHandle Invoke(std::function<void()> fn, float seconds);

protected:
    friend class Engine;
    friend class BehaviourMessages;

    virtual void Start() {}
    // The defaults mark the behaviour as not defining that update, so the frame loop calls it
    // once and skips it from then on: an update mask that no class has to declare.
    virtual void Update() { _noUpdate |= 1u << 1; }
    virtual void FixedUpdate() { _noUpdate |= 1u << 0; }
    virtual void LateUpdate() { _noUpdate |= 1u << 2; }

    virtual void OnApplicationPause(bool paused) { (void)paused; }
    virtual void OnApplicationQuit() {}

    virtual void OnTriggerEnter(Collider* other) { (void)other; }
    virtual void OnTriggerStay(Collider* other) { (void)other; }
    virtual void OnTriggerExit(Collider* other) { (void)other; }
    virtual void OnCollisionEnter(const Collision& c) { (void)c; }
    virtual void OnCollisionStay(const Collision& c) { (void)c; }
    virtual void OnCollisionExit(const Collision& c) { (void)c; }
    virtual void OnJointBreak(float force) { (void)force; }

    virtual void OnBecameVisible() {}
    virtual void OnBecameInvisible() {}

    void OnLiveChanged(bool live) override;

private:
    friend struct RoutineRecord;
    friend class Routines;
    std::vector<uint64_t> _routines;
    bool _started = false;
    uint8_t _noUpdate = 0;  // bit 0 FixedUpdate, 1 Update, 2 LateUpdate: the class leaves it out
    bool _startQueued = false;
    int _updateIndex = -1;
};

// Delivers the engine's messages (physics, visibility, pause) to every live behaviour of an object.
class BehaviourMessages {
public:
    static void TriggerEnter(GameObject* go, Collider* other);
    static void TriggerStay(GameObject* go, Collider* other);
    static void TriggerExit(GameObject* go, Collider* other);
    static void CollisionEnter(GameObject* go, const Collision& c);
    static void CollisionStay(GameObject* go, const Collision& c);
    static void CollisionExit(GameObject* go, const Collision& c);
    static void JointBreak(GameObject* go, float force);
    static void BecameVisible(GameObject* go);
    static void BecameInvisible(GameObject* go);
    static void ApplicationPause(Behaviour* b, bool paused);
    static void ApplicationQuit(Behaviour* b);
};

}  // namespace rt
