/*
 * Turns a target around this object's vertical axis and makes the music's pitch follow how fast
 * the target really turns. Each Update first applies the component's own rotation, then compares
 * the target's angle with the last one, so turns made by other code change the pitch too. Rotate
 * and FollowWithMusic share _ownTurn, the degrees turned here since the last comparison. A clip
 * loaded here is remembered in _loadedClip and unloaded when replaced or on destruction.
 */
#include "game/kitchen/physics/AutoRotation.h"

#include <algorithm>
#include <cmath>

#include "runtime/core/Engine.h"
#include "runtime/core/GameObject.h"
#include "runtime/core/Time.h"

namespace sushi {
namespace {

// Gives the shortest equivalent turn: 270 becomes -90 and -270 becomes 90.
float Wrap180(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return d;
}

}  // namespace

void AutoRotation::Awake() {
    // Must come before StartRotation, where a change of direction resets accel from this value.
    _initialAccel = accel;
    if (PlayOnAwake && targetObject) StartRotation(RotationDirection::Clockwise);
}

void AutoRotation::Start() {
    // The music follows from here: a pose set up before the first frame is no turn.
    if (targetObject) {
        _lastAngle = TargetAngle();
        _hasLastAngle = true;
        _ownTurn = 0;
    }
}

void AutoRotation::SetDirection(RotationDirection direction) {
    // A reversal drops any extra speed; repeating the same direction keeps it.
    if (direction != _direction) accel = _initialAccel;
    _direction = direction;
}

void AutoRotation::StartRotation(RotationDirection direction) {
    SetDirection(direction);
    _isRotating = true;
    if (rt::AudioSource* music = audioSource.get(); music && !music->isPlaying()) {
        if (rt::AudioClip* clip = music->clip.get(); clip && clip->loadState() != rt::AudioDataLoadState::Loaded) {
            // Remembered only if the load was requested here, so a clip already loaded is not
            // unloaded by this component.
            if (clip->LoadAudioData()) _loadedClip = clip;
        }
        music->Play();
    }
}

void AutoRotation::Rotate(float angle) {
    rt::Transform* target = targetObject.get();
    if (!target) return;
    target->RotateAround(transform()->position(), rt::Vec3(0, 1, 0), angle);
    _ownTurn += angle;
}

void AutoRotation::UpdateAudioClip(rt::AudioClip* clip) {
    rt::AudioSource* music = audioSource.get();
    if (!music) return;
    // Setting the same clip again leaves the music running without a restart.
    if (music->clip.get() == clip) return;
    const bool playing = music->isPlaying();
    music->Stop();
    if (rt::AudioClip* old = _loadedClip.get()) old->UnloadAudioData();
    _loadedClip = nullptr;
    music->clip = clip;
    if (clip && clip->loadState() != rt::AudioDataLoadState::Loaded && clip->LoadAudioData()) _loadedClip = clip;
    if (playing && clip) music->Play();
}

void AutoRotation::UpdateAudioClipAndStartRotation(rt::AudioClip* clip, RotationDirection direction) {
    UpdateAudioClip(clip);
    StartRotation(direction);
}

float AutoRotation::TargetAngle() const {
    float y = targetObject->localEulerAngles().y;
    y = std::fmod(y, 360.0f);
    return y < 0 ? y + 360 : y;
}

void AutoRotation::Update() {
    const float dt = rt::Time::deltaTime();
    if (_isRotating && targetObject) {
        // Speed above the initial value decays towards it: at 30 with initial 10, rate 2 and dt
        // 0.1, it loses 0.1 * 2 * 20 = 4 and becomes 26.
        accel -= dt * dampingRate * std::max(accel - _initialAccel, 0.0f);
        accel = std::max(accel, _initialAccel);
        Rotate((_direction == RotationDirection::Clockwise ? 1.0f : -1.0f) * dt * accel);
    }
    FollowWithMusic();
}

void AutoRotation::FollowWithMusic() {
    if (!targetObject) return;
    const float angle = TargetAngle();
    if (!_hasLastAngle) {  // nothing to compare with yet: no spike on the first frame
        _lastAngle = angle;
        _hasLastAngle = true;
        _ownTurn = 0;
        return;
    }
    // Our own turns are known exactly; only what someone else did is read from the angle.
    const float turn = _ownTurn + Wrap180(angle - _lastAngle - _ownTurn);
    // Cleared before the early returns below, so a frame that sets no pitch does not add its turn
    // to the next one.
    _ownTurn = 0;
    _lastAngle = angle;
    rt::AudioSource* music = audioSource.get();
    const float dt = rt::Time::deltaTime();
    if (!music || dt <= 0 || _initialAccel == 0) return;  // nothing to divide by: the pitch stays
    // Pitch 1 means turning at the initial speed: 0.5 degrees in 0.02 s is 25 per second, which
    // over an initial 20 gives 1.25.
    float pitch = std::nearbyint(turn / dt / _initialAccel * 100.0f) / 100.0f;  // halves to even
    if (!std::isfinite(pitch)) return;
    music->pitch = std::clamp(pitch, -kMaxPitch, kMaxPitch);
}

void AutoRotation::OnDestroy() {
    if (rt::AudioClip* clip = _loadedClip.get()) clip->UnloadAudioData();
    _loadedClip = nullptr;
    for (rt::AudioSource* source : gameObject()->GetComponents<rt::AudioSource>()) {
        source->Stop();
        rt::Destroy(source);
    }
}

RT_REGISTER_COMPONENT(AutoRotation);

}  // namespace sushi
