#include "game/content/ABSceneLoader.h"

#include "game/app/AppConfig.h"
#include "game/content/AssetBundleManager.h"
#include "game/content/AssetBundleUpdateManager.h"
#include "game/content/AssetBundleUtils.h"
#include "runtime/content/ArchiveCache.h"
#include "game/events/EventManager.h"
#include "game/flow/StateManager.h"

namespace sushi {

std::string ABSceneLoader::GetAssetBundleBaseURL() const { return AppConfig::Instance()->MAIN_ASSET_BUNDLE_BASE_URL; }

void ABSceneLoader::OnLoadingFinished(bool isError, bool isCanceled) {
    if (!isError && !isCanceled) return;  // the state machine hears of the scene when it arrives
    // The state machine drops the request first, so whoever hears the error may ask again.
    StateManager::Instance()->OnLoadingAssetBundleSceneFinished(requestedScene(), true);
    if (isCanceled) return;  // a cancelled load reports nothing
    // Only the scene's own archive leaves the cache (a damaged cached file of any archive was
    // dropped as it failed to open): the next update fetches that, not the whole content.
    AssetBundleUpdateManager::Instance()->ResetInitialContentDownloadDone(false);
    if (rt::ArchiveCache* cache = AssetBundleUtils::CurrentCache())
        cache->RemoveAllVersions(AssetBundleManager::RemapVariantName(sceneAssetBundle()));
    EventManager::Instance()->TriggerEvent(AppConst::EVENT_ASSET_BUNDLE_LOADING_ERROR);
}

RT_REGISTER_COMPONENT(ABSceneLoader);

}  // namespace sushi
