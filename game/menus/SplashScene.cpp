#include "game/menus/SplashScene.h"

#include "game/app/AppConst.h"
#include "game/app/DeviceUtils.h"
#include "game/content/AssetBundleUpdateManager.h"
#include "game/flow/StateManager.h"
#include "game/l10n/LocalizeManager.h"
#include "runtime/core/GameObject.h"
#include "runtime/core/Log.h"
#include "runtime/input/Input.h"
#include "runtime/platform/PlayerPrefs.h"

namespace sushi {

void SplashScene::Awake() {
    auto* player = GetComponent<rt::VideoPlayer>();
    _videoPlayer = player;
    if (player) {
        const bool low = DeviceUtils::GetScreenVariant() != DeviceUtils::ScreenVariantType::HD;
        // The title is drawn into the clip, so a Japanese device plays the clip with its title.
        const bool japanese = LocalizeManager::Instance()->Language() == "Japanese";
        const rt::Ref<rt::VideoClip>& chosen =
            japanese ? (low ? splashVideo_low_ja : splashVideo_ja) : (low ? slpashVideo_low : player->clip);
        if (chosen.get()) player->clip = chosen;
        _prepared = player->prepareCompleted.Add([](rt::VideoPlayer* p) { p->Play(); });
        _error = player->errorReceived.Add([this](rt::VideoPlayer*, const std::string& message) {
            rt::Log::Error("Splash video error: {0}", message);
            // Nothing to watch: do not keep the player on a blank screen.
            GoToNextScene();
        });
        _ended = player->loopPointReached.Add([this](rt::VideoPlayer*) { GoToNextScene(); });
        player->Prepare();
    } else {
        rt::Log::Error("Splash video error: {0}", "no video player on the splash");
    }
}

void SplashScene::Start() {
    UIHandlerBase::Start();
    // Before the first frame rather than at creation, so whoever boots the app can still look
    // at the updater first; for the player it is the same moment.
    auto* updater = AssetBundleUpdateManager::Instance();
    if (rt::PlayerPrefs::GetInt(AppConst::PREFS_KEY_LATEST_VER_AB_DOWNLOAD_DONE, 0) == 0)
        updater->ResetInitialContentDownloadDone(false);
    updater->StartUpdateAssetBundle();
}

void SplashScene::Update() {
    UIHandlerBase::Update();
    if (rt::Input::GetMouseButton(0)) GoToNextScene();
}

void SplashScene::GoToNextScene() {
    // The clip's end, an error and a held finger may all ask; the start screen is asked for once.
    if (_nextSceneRequested) return;
    if (StateManager::Instance()->GetCurrentScene() != AppConst::SceneType::SplashScene) return;  // not yet recorded
    _nextSceneRequested = true;
    StateManager::Instance()->Request(StateManager::SceneManagementAPI::GoToNextScene, this);
}

void SplashScene::OnDestroy() {
    if (auto* p = _videoPlayer.get()) {
        p->prepareCompleted.Remove(_prepared);
        p->errorReceived.Remove(_error);
        p->loopPointReached.Remove(_ended);
    }
}

RT_REGISTER_COMPONENT(SplashScene);

}  // namespace sushi
