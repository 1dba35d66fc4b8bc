/*
 * Adds up the grains of the toppings found on the given objects, type by type, and announces the
 * new totals once at the end, not per piece.
 */
#include "game/kitchen/gunkan/GunkanManager.h"

#include "game/kitchen/gunkan/GunkanNeta.h"

namespace sushi {

void GunkanManager::AnalyzeIngredients(const std::vector<rt::GameObject*>& sushiObjects) {
    bool found = false;
    for (const rt::GameObject* go : sushiObjects) {
        if (!go || go->IsDestroyed()) continue;
        for (const GunkanNeta* neta : go->GetComponentsInChildren<GunkanNeta>(false)) {
            AddNetaCount(static_cast<int>(neta->netaType), neta->numberOfGrains);
            found = true;
        }
    }
    if (found) OnNetaAndCountUpdated();
}

}  // namespace sushi
