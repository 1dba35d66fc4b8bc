/*
 * Marks the text service as loaded, which loaded() then reports.
 */
#include "game/app/LocalizeManager.h"

namespace sushi {

void LocalizeManager::LoadFromJson() { _loaded = true; }

}  // namespace sushi
