/*
 * Plays a sound once when a collider belonging to a fish with either replacer enters the trigger,
 * then polls until the sound is over and destroys its own object. The flag set on that first entry
 * keeps later colliders from starting a second routine.
 */
#include "game/kitchen/nigiri/NigiriFishDetector.h"

#include "game/kitchen/nigiri/CuttableReplacer.h"
#include "game/kitchen/nigiri/SoftbodyCuttableReplacer.h"
#include "runtime/core/ComponentType.h"
#include "runtime/core/Engine.h"
#include "runtime/physics/Collider.h"

namespace sushi {

void NigiriFishDetector::OnTriggerEnter(rt::Collider* other) {
    if (_isSEPlayed || !other) return;
    if (!other->GetComponentInParent<CuttableReplacer>(true) && !other->GetComponentInParent<SoftbodyCuttableReplacer>(true))
        return;
    _isSEPlayed = true;
    if (rt::AudioSource* se = collisionSE.get(); se && !se->isPlaying()) se->Play();
    StartRoutine(DestroyWhenSoundEnds());
}

rt::Routine NigiriFishDetector::DestroyWhenSoundEnds() {
    while (true) {
        co_await rt::Seconds(kCheckInterval);
        rt::AudioSource* se = collisionSE.get();
        // A missing source counts as ended, so the object then goes at the first check, 0.1 s
        // after the hit.
        if (!se || !se->isPlaying()) {
            rt::Destroy(gameObject());
            co_return;
        }
    }
}

RT_REGISTER_COMPONENT(NigiriFishDetector);

}  // namespace sushi
