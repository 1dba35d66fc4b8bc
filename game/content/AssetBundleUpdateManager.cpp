/*
 * Runs at most one content update at a time on a temporary game object and keeps a saved flag that
 * tells whether a full download ever succeeded. Starting an update hooks a callback into the
 * updater. When the callback fires, the last figures and the flag are stored first, then the
 * finished event goes out, and the status returns to NotStarted.
 */
#include "game/content/AssetBundleUpdateManager.h"

#include "game/app/AppConst.h"
#include "game/content/AssetBundleManager.h"
#include "game/content/AssetBundleUtils.h"
#include "game/events/EventManager.h"
#include "runtime/core/GameObject.h"
#include "runtime/core/Log.h"
#include "runtime/platform/PlayerPrefs.h"

namespace sushi {

const char* ToString(AssetBundleUpdateManager::UpdateStatus s) {
    switch (s) {
        case AssetBundleUpdateManager::UpdateStatus::NotStarted: return "NotStarted";
        case AssetBundleUpdateManager::UpdateStatus::Updating: return "Updating";
        case AssetBundleUpdateManager::UpdateStatus::Done: return "Done";
        case AssetBundleUpdateManager::UpdateStatus::ErrorOccured: return "ErrorOccured";
    }
    return "?";
}

void AssetBundleUpdateManager::Initialize() {
    _isInitialContentDownloadDone = rt::PlayerPrefs::GetInt(AppConst::PREFS_KEY_INITIAL_CONTENT_DOWNLOAD_DONE, 0) == 1;
}

bool AssetBundleUpdateManager::StartUpdateAssetBundle() {
    if (_status == UpdateStatus::Updating) {
        rt::Log::Warning("AssetBundleUpdateManager: an update is already running; this start is refused");
        return false;
    }
    rt::GameObject* go = rt::GameObject::Create("MainAssetBundleUpdater");
    auto* updater = go->AddComponent<MainAssetBundleUpdater>();
    _mainABUpdater = rt::Ref<MainAssetBundleUpdater>(updater);
    _lastFigures = {};
    updater->SetOnUpdateEndedCallback([this](bool isError, bool completed) { OnUpdateEndedCallback(isError, completed); });
    _status = UpdateStatus::Updating;
    // The callback and the Updating status must be in place before this call, because a skipped
    // update may end very early, and a status written afterwards could overwrite the final one and
    // refuse every later start.
    updater->StartUpdate();
    return true;
}

float AssetBundleUpdateManager::GetProgress() const {
    MainAssetBundleUpdater* u = _mainABUpdater.get();
    return u ? u->Progress() : 0.0f;
}

ContentDownloadFigures AssetBundleUpdateManager::GetDownloadFigures() const {
    MainAssetBundleUpdater* u = _mainABUpdater.get();
    return u ? u->Figures() : _lastFigures;
}

void AssetBundleUpdateManager::ResetInitialContentDownloadDone(bool clearCache) {
    // The cleared flag is saved before the cache is touched, so a run that stops halfway still
    // starts next time as a first download.
    rt::PlayerPrefs::DeleteKey(AppConst::PREFS_KEY_INITIAL_CONTENT_DOWNLOAD_DONE);
    rt::PlayerPrefs::Save();
    if (clearCache) {
        // Nothing may still be writing into the cache while it is emptied.
        AssetBundleManager::AbortDownloads();
        if (!AssetBundleUtils::ClearAllCaches()) rt::Log::Error("AssetBundleUpdateManager: the cache could not be emptied");
        AssetBundleUtils::CommitCaches();
    }
    _isInitialContentDownloadDone = false;
}

void AssetBundleUpdateManager::OnUpdateEndedCallback(bool isError, bool completed) {
    rt::Log::Info("MainAssetBundleUpdater: OnUpdateEndedCallback, isError={}", isError);
    // The updater destroys its object after this callback, so its figures are copied now for
    // GetDownloadFigures to return later.
    if (MainAssetBundleUpdater* u = _mainABUpdater.get()) _lastFigures = u->Figures();
    _status = UpdateStatus::Done;
    if (!_isInitialContentDownloadDone && !isError && completed) {
        _isInitialContentDownloadDone = true;
        rt::PlayerPrefs::SetInt(AppConst::PREFS_KEY_INITIAL_CONTENT_DOWNLOAD_DONE, 1);
        rt::PlayerPrefs::SetInt(AppConst::PREFS_KEY_LATEST_VER_AB_DOWNLOAD_DONE, 1);
        rt::PlayerPrefs::Save();
    }
    // An update that did not bring the content in leaves the first launch with nothing to
    // play: the start scene must hear an error and offer a retry.
    const bool eventIsError = completed ? isError : !_isInitialContentDownloadDone;
    // A cancelled update arrives as isError=false, completed=false. With no earlier full download
    // the event carries true; with one it carries false, since the older content can still be
    // played.
    EventManager::Instance()->TriggerEvent<bool>(AppConst::EVENT_ASSET_BUNDLE_UPDATING_FINISHED, eventIsError);
    _status = UpdateStatus::NotStarted;
}

}  // namespace sushi
