/*
 * Draws the touch trail of cutting as particles placed in the component's own rectangle. In the
 * controlled mode Start makes a single effect, Update moves it with the pointer, and SetEmission
 * switches its particle systems on and off. Otherwise Update creates a new effect on each frame
 * with a touch that is not over the interface. Both modes place effects through PointerLocal, so
 * they are created as children of this transform.
 */
#include "game/kitchen/cutting/CutNetaEffect.h"

#include "runtime/core/ComponentType.h"
#include "runtime/core/Engine.h"
#include "runtime/input/Input.h"
#include "runtime/particles/ParticleSystem.h"
#include "runtime/render/Camera.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/EventSystem.h"
#include "runtime/ui/RectTransform.h"

namespace sushi {

rt::GameObject* CutNetaEffect::effectObject() const { return _effectParticleObject.get(); }

void CutNetaEffect::Awake() {
    _rectTransform = GetComponent<rt::RectTransform>();
    if (auto* canvas = GetComponentInParent<rt::Canvas>(true))
        _canvasCamera = dynamic_cast<rt::Camera*>(canvas->rootCanvas()->worldCamera.get());
}

void CutNetaEffect::Start() {
    if (!emissionControlling || !mouseParticle) return;
    _effectParticleObject = rt::Instantiate(mouseParticle.get(), transform(), false);
    SetEmission(false);
}

void CutNetaEffect::Update() {
    const rt::Vec2 pointer = rt::Input::mousePosition();
    if (emissionControlling) {
        rt::GameObject* effect = _effectParticleObject.get();
        if (!effect) return;
        if (rt::Input::GetMouseButtonDown(0)) {
            // The effect is moved before emission starts, so that no particles appear where the
            // previous touch ended.
            effect->transform()->set_localPosition(PointerLocal(pointer));
            SetEmission(true);
            _mouseDownStarted = true;
        } else if (rt::Input::GetMouseButton(0)) {
            effect->transform()->set_localPosition(PointerLocal(pointer));
        } else if (rt::Input::GetMouseButtonUp(0) || _mouseDownStarted) {
            // The flag also ends the trail when the release frame itself was missed, for instance
            // while this component was disabled.
            SetEmission(false);
            _mouseDownStarted = false;
        }
        return;
    }
    if (!mouseParticle) return;
    const bool touching = rt::Input::GetMouseButtonDown(0) || rt::Input::GetMouseButton(0);
    if (!touching || rt::EventSystem::current().IsPointerOverGameObject(0)) return;
    // Each trail piece removes itself when its particles are gone.
    if (rt::GameObject* piece = rt::Instantiate(mouseParticle.get(), transform(), false))
        piece->transform()->set_localPosition(PointerLocal(pointer));
}

void CutNetaEffect::OnDestroy() {
    if (emissionControlling) SetEmission(false);
}

// Every canvas is drawn in screen pixels here, so the rectangle converts on its own.
rt::Vec3 CutNetaEffect::PointerLocal(rt::Vec2 screen) const {
    rt::Vec2 local = screen;
    if (const rt::RectTransform* rect = _rectTransform.get()) rect->ScreenPointToLocalPoint(screen, local);
    return {local, 0};
}

void CutNetaEffect::SetEmission(bool on) {
    rt::GameObject* effect = _effectParticleObject.get();
    if (!effect) return;
    for (rt::ParticleSystem* ps : effect->GetComponentsInChildren<rt::ParticleSystem>(true)) {
        // Off only ends emission and leaves the system playing; on also starts a system that is
        // not playing.
        ps->emission.enabled = on;
        if (on && !ps->isPlaying()) ps->Play();
    }
}

RT_REGISTER_COMPONENT(CutNetaEffect);

}  // namespace sushi
