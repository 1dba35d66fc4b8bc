#pragma once
#include <vector>

#include "runtime/anim/Timeline.h"
#include "runtime/core/Behaviour.h"
#include "runtime/core/Fields.h"
#include "runtime/core/Math.h"
#include "runtime/core/Ref.h"

namespace sushi {

// Moves a part of a cut-scene along the cut-scene's timeline: through key positions (local,
// eased between keys), hopping and swinging as it goes, so a character built from shapes can
// run across without an animation clip. Without a timeline it keeps its own clock from its first
// frame.
class CutSceneMotion : public rt::Behaviour {
public:
    struct Key {
        float time = 0;
        rt::Vec3 position{0, 0, 0};

        static void Describe(rt::StructFields<Key>& f) { f.Field("time", &Key::time).Field("position", &Key::position); }
    };

    rt::Ref<rt::Timeline> timeline;  // serialized
    std::vector<Key> keys;           // serialized: by time; none keeps the authored position
    float hopHeight = 0;             // serialized: up and down twice a stride
    float swingDegrees = 0;          // serialized: to and fro about the local x axis
    float swingAxisY = 0;            // serialized: 1 swings about the local y axis instead
    float stridesPerSecond = 2;      // serialized
    float phase = 0;                 // serialized: fraction of a stride, so legs and arms alternate
    float spinPerSecond = 0;         // serialized: degrees a second about the local y axis

    static void Describe(rt::Fields<CutSceneMotion>& f) {
        f.Field("timeline", &CutSceneMotion::timeline)
            .Field("keys", &CutSceneMotion::keys)
            .Field("hopHeight", &CutSceneMotion::hopHeight)
            .Field("swingDegrees", &CutSceneMotion::swingDegrees)
            .Field("swingAxisY", &CutSceneMotion::swingAxisY)
            .Field("stridesPerSecond", &CutSceneMotion::stridesPerSecond)
            .Field("phase", &CutSceneMotion::phase)
            .Field("spinPerSecond", &CutSceneMotion::spinPerSecond);
    }

    // The local position the keys give at `t` seconds (the first key's before it, the last's after).
    rt::Vec3 PositionAt(float t) const;

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    float _ownClock = 0;
    rt::Vec3 _restPosition{0, 0, 0};
    rt::Quat _restRotation{1, 0, 0, 0};
};

}  // namespace sushi
