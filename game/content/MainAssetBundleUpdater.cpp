/*
 * Supplies the base updater with what sets the main content apart: its address and cache path come
 * from AppConfig, its manifest name and version key from AppConst. Awake also keeps a second
 * updater from staying beside one that already exists.
 */
#include "game/content/MainAssetBundleUpdater.h"

#include "game/app/AppConfig.h"
#include "game/app/AppConst.h"
#include "runtime/core/Engine.h"
#include "runtime/core/GameObject.h"

namespace sushi {

std::string MainAssetBundleUpdater::GetAssetBundleBaseURL() const {
    return AppConfig::Instance()->MAIN_ASSET_BUNDLE_BASE_URL;
}
std::string MainAssetBundleUpdater::GetCachedManifestAssetBundleName() const {
    return AppConst::CACHED_MANIFEST_AB_NAME_OF_MAIN;
}
std::string MainAssetBundleUpdater::GetPrefsKeyOfLastManifestIntVersion() const {
    return AppConst::PREFS_KEY_LAST_MANIFEST_VERSION_OF_MAIN;
}
std::string MainAssetBundleUpdater::GetCachePath() const { return AppConfig::CACHE_PATH_MAIN; }

void MainAssetBundleUpdater::Awake() {
    AssetBundleUpdaterBase::Awake();
    for (MainAssetBundleUpdater* other : rt::Object::FindAllOfType<MainAssetBundleUpdater>())
        if (other != this) {
            // The newcomer removes its whole game object, not just this component, so the updater
            // found first stays.
            rt::Destroy(gameObject());
            return;
        }
}

RT_REGISTER_COMPONENT(MainAssetBundleUpdater);

}  // namespace sushi
