#include "game/kitchen/nigiri/CuttableReplacer.h"

#include "runtime/core/ComponentType.h"

namespace sushi {

void CuttableReplacer::Awake() {}
void CuttableReplacer::OnCollisionEnter(const rt::Collision&) {}
rt::GameObject* CuttableReplacer::CreateCuttable(const rt::GameObject*, rt::Transform*, rt::SkinnedMeshRenderer*) {
    return nullptr;
}

RT_REGISTER_COMPONENT(CuttableReplacer);

}  // namespace sushi
