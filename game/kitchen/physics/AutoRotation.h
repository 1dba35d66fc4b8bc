#pragma once
#include "runtime/audio/AudioClip.h"
#include "runtime/audio/AudioSource.h"
#include "runtime/core/Behaviour.h"
#include "runtime/core/Ref.h"
#include "runtime/core/Transform.h"

namespace sushi {

// Turns the kitchen's turntable by itself to the scene music; the music's playback speed
// follows the turntable, so a fast spin plays it fast and a standing turntable silences it.
class AutoRotation : public rt::Behaviour {
public:
    enum class RotationDirection : int { Clockwise = 0, Anticlockwise = 1 };

    float accel = 1;          // serialized: the speed now, degrees per second
    float dampingRate = 0;    // serialized: how fast a raised speed falls back
    bool PlayOnAwake = false;  // serialized
    rt::Ref<rt::Transform> targetObject;  // serialized: the turntable
    rt::Ref<rt::AudioSource> audioSource;  // serialized: the music

    static void Describe(rt::Fields<AutoRotation>& f) {
        f.Field("accel", &AutoRotation::accel)
            .Field("dampingRate", &AutoRotation::dampingRate)
            .Field("PlayOnAwake", &AutoRotation::PlayOnAwake)
            .Field("targetObject", &AutoRotation::targetObject)
            .Field("audioSource", &AutoRotation::audioSource);
    }

    // The music never plays faster than this either way.
    static constexpr float kMaxPitch = 3.0f;

    void StartRotation(RotationDirection direction);
    void StopRotation() { _isRotating = false; }
    // Turns the turntable about the world up axis through this object by `angle` degrees.
    void Rotate(float angle);
    void ResetAcceleration() { accel = _initialAccel; }
    void UpdateAudioClip(rt::AudioClip* clip);
    void UpdateAudioClipAndStartRotation(rt::AudioClip* clip, RotationDirection direction);

    bool IsRotating() const { return _isRotating; }
    RotationDirection Direction() const { return _direction; }
    void SetDirection(RotationDirection direction);
    float InitialAccel() const { return _initialAccel; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    float TargetAngle() const;
    void FollowWithMusic();

    RotationDirection _direction = RotationDirection::Clockwise;
    float _initialAccel = 1;
    float _lastAngle = 0;
    bool _hasLastAngle = false;
    // Degrees this component turned the target since the music last followed it: exact even
    // when a frame's turn is more than half a revolution.
    float _ownTurn = 0;
    bool _isRotating = false;
    rt::Ref<rt::AudioClip> _loadedClip;
};

}  // namespace sushi

RT_ENUM_NAMES(sushi::AutoRotation::RotationDirection, {{"Clockwise", 0}, {"Anticlockwise", 1}});
