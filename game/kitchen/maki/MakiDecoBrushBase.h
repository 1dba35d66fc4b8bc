#pragma once
#include <memory>
#include <vector>

#include "game/audio/SEPlayer.h"
#include "game/data/SushiConfig.h"
#include "runtime/audio/AudioClip.h"
#include "runtime/audio/AudioSource.h"
#include "runtime/core/Behaviour.h"
#include "runtime/core/Fields.h"
#include "runtime/core/GameObject.h"
#include "runtime/core/Ref.h"
#include "runtime/core/Transform.h"
#include "runtime/physics/Collider.h"
#include "runtime/physics/Physics.h"
#include "runtime/render/Camera.h"

namespace sushi {

// What the object-making decoration tools share: a hit test under the finger at the press and
// then every `interval` while it is held, which skips the interface, the plate, untagged
// objects and (while held) the object this tool has just made.
class MakiDecoBrushBase : public rt::Behaviour {
public:
    static constexpr float kMaxRayDistance = 30.0f;

    std::vector<rt::Ref<rt::GameObject>> brushPrefabs;                      // serialized
    SushiConfig::MakiDecoType decoType = SushiConfig::MakiDecoType::None;   // serialized
    rt::Ref<rt::Camera> targetCamera;                                       // serialized
    rt::Ref<rt::Transform> brushParent;                                     // serialized
    float interval = 0.3f;                                                  // serialized
    float minDistance = 0;                                                  // serialized; no step reads it
    rt::Ref<rt::AudioSource> seAudioSource;                                 // serialized

    template <typename T>
    static void DescribeBase(rt::Fields<T>& f) {
        f.Field("brushPrefabs", &T::brushPrefabs)
            .Field("decoType", &T::decoType)
            .Field("targetCamera", &T::targetCamera)
            .Field("brushParent", &T::brushParent)
            .Field("interval", &T::interval)
            .Field("minDistance", &T::minDistance)
            .Field("seAudioSource", &T::seAudioSource);
    }

    // Puts the clip on the sound source when it differs.
    void SetAudioClip(rt::AudioClip* clip);
    // The collider of the object this tool made last (null before the first).
    const rt::Collider* LastDecoCollider() const { return _lastDecoCollider.get(); }

protected:
    void Awake() override;
    void Update() override;

    virtual void OnTouchHit(const rt::RaycastHit& hit) = 0;
    virtual void OnMouseButtonUp() {}

    SEPlayer* SE() const { return _sePlayer.get(); }
    void RememberLastDecoCollider(rt::GameObject* made);

private:
    void HitTest();

    float _elapsedTimeForInterval = 0;
    bool _isMouseDown = false;  // the press is fresh: no interval has passed since it began
    rt::Ref<rt::Collider> _lastDecoCollider;
    std::unique_ptr<SEPlayer> _sePlayer;
};

}  // namespace sushi
