#pragma once
#include "runtime/core/Behaviour.h"
#include "runtime/core/GameObject.h"
#include "runtime/core/Fields.h"
#include "runtime/core/Math.h"
#include "runtime/core/Ref.h"

namespace rt {
class Camera;
class GameObject;
class ParticleSystem;
class RectTransform;
}  // namespace rt

namespace sushi {

// The finger trail drawn on the interface while cutting runs: one effect that follows the finger
// (emissionControlling), or a new self-removing effect every frame the finger is down.
class CutNetaEffect : public rt::Behaviour {
public:
    rt::Ref<rt::GameObject> mouseParticle;  // serialized: template of the trail effect
    bool emissionControlling = false;       // serialized

    static void Describe(rt::Fields<CutNetaEffect>& f) {
        f.Field("mouseParticle", &CutNetaEffect::mouseParticle)
            .Field("emissionControlling", &CutNetaEffect::emissionControlling);
    }

    // The effect that follows the finger (emissionControlling only; null before Start).
    rt::GameObject* effectObject() const;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    rt::Vec3 PointerLocal(rt::Vec2 screen) const;
    void SetEmission(bool on);

    rt::Ref<rt::RectTransform> _rectTransform;
    rt::Ref<rt::Camera> _canvasCamera;
    rt::Ref<rt::GameObject> _effectParticleObject;
    bool _mouseDownStarted = false;
};

}  // namespace sushi
