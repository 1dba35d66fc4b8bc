/*
 * Supplies the main content's cache settings and delays the background. Start hides the image and
 * starts a timer that shows it again, and OnDestroy stops that timer.
 */
#include "game/content/ABSceneLoaderCommon.h"

#include "game/app/AppConfig.h"
#include "game/app/AppConst.h"
#include "runtime/core/GameObject.h"
#include "runtime/core/Transform.h"

namespace sushi {

std::string ABSceneLoaderCommon::GetCachedManifestAssetBundleName() const {
    return AppConst::CACHED_MANIFEST_AB_NAME_OF_MAIN;
}
std::string ABSceneLoaderCommon::GetPrefsKeyOfLastManifestIntVersion() const {
    return AppConst::PREFS_KEY_LAST_MANIFEST_VERSION_OF_MAIN;
}
std::string ABSceneLoaderCommon::GetCachePath() const { return AppConfig::CACHE_PATH_MAIN; }

void ABSceneLoaderCommon::Start() {
    ABSceneLoaderBase::Start();
    // The base start may already have ended the load and destroyed this object, so no timer is
    // started then.
    if (IsDestroyed() || !background.get()) return;
    // A load that finishes within the delay never shows the background.
    SetBackgroundShown(false);
    _showBGCoroutine = StartRoutine(ShowBackgroundLater());
}

void ABSceneLoaderCommon::OnDestroy() { StopRoutine(_showBGCoroutine); }

rt::Routine ABSceneLoaderCommon::ShowBackgroundLater() {
    co_await rt::Seconds(delayTimeToShowBackground);
    SetBackgroundShown(true);
}

void ABSceneLoaderCommon::SetBackgroundShown(bool shown) {
    rt::Image* image = background.get();
    if (!image) return;
    image->set_enabled(shown);
    rt::Transform* t = image->gameObject()->transform();
    // The image is disabled as a component but its own object stays active; only its direct
    // children are switched as objects.
    for (int i = 0; i < t->childCount(); ++i) t->GetChild(i)->gameObject()->SetActive(shown);
}

}  // namespace sushi
