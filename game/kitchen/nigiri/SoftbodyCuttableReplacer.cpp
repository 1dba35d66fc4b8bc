/*
 * Polls a soft body's particle speed in a routine until it settles, then swaps the object for a
 * cuttable one and runs the kitchen's callback.
 */
#include "game/kitchen/nigiri/SoftbodyCuttableReplacer.h"

#include "game/kitchen/nigiri/CuttableReplacer.h"
#include "runtime/core/ComponentType.h"
#include "runtime/core/Engine.h"

namespace sushi {

void SoftbodyCuttableReplacer::Awake() {
    SoftbodyActorUtilBase::Awake();
    _skinnedMeshRenderer = GetComponent<rt::SkinnedMeshRenderer>();
}

void SoftbodyCuttableReplacer::Start() { StartRoutine(ReplaceWhenResting()); }

rt::Routine SoftbodyCuttableReplacer::ReplaceWhenResting() {
    co_await rt::Seconds(kFirstCheckDelay);
    while (!_isReplaced) {
        // A reading of 0.5 or more puts the swap off by another 0.3 seconds.
        if (GetParticleMaxVelocity() < kRestVelocity) {
            Replace();
            co_return;
        }
        co_await rt::Seconds(kCheckInterval);
    }
}

bool SoftbodyCuttableReplacer::Replace() {
    if (_isReplaced) return false;
    // Set before the work, so a call made from inside the callback returns false at once.
    _isReplaced = true;
    rt::GameObject* cuttable =
        CuttableReplacer::CreateCuttable(CuttablePrefab.get(), transform(), _skinnedMeshRenderer.get());
    // Told like the rigid fish's replacer, so the kitchen goes on to cutting.
    std::function<void()> callback = OnReplaceCompleteCallback;
    // The callback was copied first because the member goes with this object. Without a cuttable
    // this object is kept.
    if (cuttable) rt::Destroy(gameObject());
    if (callback) callback();
    return cuttable != nullptr;
}

RT_REGISTER_COMPONENT(SoftbodyCuttableReplacer);

}  // namespace sushi
