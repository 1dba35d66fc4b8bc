#include "game/data/ScriptableAssetManager.h"

#include "runtime/core/Log.h"

namespace sushi {

void ScriptableAssetManager::InitLoad() {
    // The tables themselves arrive with the master data; until then there is nothing to read.
    rt::Log::Debug("ScriptableAssetManager: InitLoad (Character, Neta, Collection, Pack, Theme)");
    _loaded = true;
}

}  // namespace sushi
