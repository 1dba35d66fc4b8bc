#pragma once
#include "runtime/audio/AudioSource.h"
#include "runtime/core/Behaviour.h"
#include "runtime/core/Fields.h"
#include "runtime/core/Ref.h"

namespace sushi {

// A trigger under the cutting board: the thud when the fish first lands, then it removes itself
// once the sound has ended.
class NigiriFishDetector : public rt::Behaviour {
public:
    rt::Ref<rt::AudioSource> collisionSE;  // serialized

    static void Describe(rt::Fields<NigiriFishDetector>& f) {
        f.Field("collisionSE", &NigiriFishDetector::collisionSE);
    }

    static constexpr float kCheckInterval = 0.1f;

    bool IsSEPlayed() const { return _isSEPlayed; }

protected:
    void OnTriggerEnter(rt::Collider* other) override;

private:
    rt::Routine DestroyWhenSoundEnds();

    bool _isSEPlayed = false;
};

}  // namespace sushi
