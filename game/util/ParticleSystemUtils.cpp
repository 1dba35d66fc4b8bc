/*
 * Flips the emission switch on the particle systems of an object tree; a null or destroyed object
 * is ignored.
 */
#include "game/util/ParticleSystemUtils.h"

#include "runtime/core/GameObject.h"
#include "runtime/particles/ParticleSystem.h"

namespace sushi {

void ParticleSystemUtils::SetEmissionEnabled(rt::GameObject* particleSystemObject, bool enabled, std::string_view exceptTag) {
    if (!particleSystemObject || particleSystemObject->IsDestroyed()) return;
    for (rt::ParticleSystem* ps : particleSystemObject->GetComponentsInChildren<rt::ParticleSystem>()) {
        // Skips this system alone: those below it are still switched unless they carry the tag
        // themselves.
        if (!exceptTag.empty() && ps->gameObject()->CompareTag(exceptTag)) continue;
        ps->emission.enabled = enabled;
    }
}

}  // namespace sushi
