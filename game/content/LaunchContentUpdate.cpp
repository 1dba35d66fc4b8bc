/*
 * Puts a component into a scene that starts the content update from its Start.
 */
#include "game/content/LaunchContentUpdate.h"

#include "game/app/AppConst.h"
#include "game/content/AssetBundleUpdateManager.h"
#include "runtime/core/GameObject.h"
#include "runtime/platform/PlayerPrefs.h"

namespace sushi {

void LaunchContentUpdate::AddTo(rt::Scene& scene) {
    rt::GameObject::Create("LaunchContentUpdate", &scene)->AddComponent<LaunchContentUpdate>();
}

void LaunchContentUpdate::Start() {
    auto* updates = AssetBundleUpdateManager::Instance();
    // A missing or zero mark means this content version was not finished, so the done state is
    // reset before the update starts and not after.
    if (rt::PlayerPrefs::GetInt(AppConst::PREFS_KEY_LATEST_VER_AB_DOWNLOAD_DONE, 0) == 0)
        updates->ResetInitialContentDownloadDone(false);
    updates->StartUpdateAssetBundle();
}

RT_REGISTER_COMPONENT(LaunchContentUpdate);

}  // namespace sushi
