#include "game/kitchen/cutting/CutNetaEffect.h"

#include "runtime/core/ComponentType.h"
#include "runtime/core/GameObject.h"

namespace sushi {

rt::GameObject* CutNetaEffect::effectObject() const { return _effectParticleObject.get(); }
void CutNetaEffect::Awake() {}
void CutNetaEffect::Start() {}
void CutNetaEffect::Update() {}
void CutNetaEffect::OnDestroy() {}
rt::Vec3 CutNetaEffect::PointerLocal(rt::Vec2 screen) const { return rt::Vec3(screen, 0); }
void CutNetaEffect::SetEmission(bool) {}

RT_REGISTER_COMPONENT(CutNetaEffect);

}  // namespace sushi
