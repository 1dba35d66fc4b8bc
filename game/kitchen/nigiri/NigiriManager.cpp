#include "game/kitchen/nigiri/NigiriManager.h"

#include "game/kitchen/nigiri/NigiriNetaConfig.h"

namespace sushi {

rt::Mesh* NigiriManager::GetMeshOfSelectedFishNeta() const { return nullptr; }
rt::Material* NigiriManager::GetMaterialOfSelectedFishNeta() const { return nullptr; }
void NigiriManager::AnalyzeIngredients(const std::vector<rt::GameObject*>&) {}

}  // namespace sushi
