#include "game/kitchen/nigiri/NigiriNetaSpawner.h"

#include "runtime/core/ComponentType.h"

namespace sushi {

void NigiriNetaSpawner::OnEnable() {}
void NigiriNetaSpawner::OnDisable() {}
void NigiriNetaSpawner::Start() {}
void NigiriNetaSpawner::Update() {}
void NigiriNetaSpawner::Spawn(float) {}
rt::GameObject* NigiriNetaSpawner::ExecSpawn() { return nullptr; }

RT_REGISTER_COMPONENT(NigiriNetaSpawner);

}  // namespace sushi
