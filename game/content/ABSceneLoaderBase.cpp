/*
 * Runs one archive scene load as a chain of steps: Start looks up the request, WaitUntilReady
 * marks the manager busy, GotReady sets it up with the subclass's settings, and Load waits first
 * for the manifest and then for the scene. The subclass hears the outcome through
 * OnLoadingFinished before the archives are let go. Requests that cannot begin loading leave
 * through EndWithoutLoading instead. The busy flag lives in AssetBundleManager and is shared with
 * other users of it, so _markedBusy records whether this loader set it.
 */
#include "game/content/ABSceneLoaderBase.h"

#include "game/app/DeviceUtils.h"
#include "game/content/AssetBundleManager.h"
#include "game/content/AssetBundleUtils.h"
#include "game/flow/StateManager.h"
#include "runtime/content/ContentPaths.h"
#include "runtime/core/Engine.h"
#include "runtime/core/GameObject.h"
#include "runtime/core/Log.h"
#include "runtime/core/Time.h"
#include "runtime/platform/PlayerPrefs.h"
#include "runtime/scene/SceneManager.h"

namespace sushi {
namespace {

constexpr int kLoadingIndex = static_cast<int>(AppConst::SceneType::Loading);

// Goes through the live objects of every scene and destroys each one with this name, not just the
// first.
void DestroyObjectNamed(const std::string& name) {
    for (rt::GameObject* go : rt::Object::FindAllOfType<rt::GameObject>())
        if (go->name() == name) rt::Destroy(go);
}

}  // namespace

void ABSceneLoaderBase::Start() {
    _requested = StateManager::Instance()->GetCurrentRequestedAssetBundleScene();
    // A request without a row in the table leaves both names empty, which the check below turns
    // into an error.
    if (auto row = AppConst::ABScenes.find(_requested); row != AppConst::ABScenes.end()) {
        _sceneName = row->second.ABSceneName;
        _sceneAssetBundle = row->second.ABFielName;
        _isAdditive = row->second.IsAdditive;
    }
    _originalScene = gameObject()->scene();
    if (_sceneName.empty() || _sceneAssetBundle.empty()) {
        rt::Log::Error("missing param sceneName:{}, sceneAssetBundle:{}", _sceneName, _sceneAssetBundle);
        EndWithoutLoading();
        return;
    }
    if (AssetBundleManager::isProcessing()) AssetBundleManager::CancelLoading();  // the updater gives way
    StartRoutine(WaitUntilReady());
}

void ABSceneLoaderBase::EndWithoutLoading() {
    // Told first, so a reload asked for in reply is not refused as "already loading".
    if (_requested != AppConst::SceneType::Invalid)
        StateManager::Instance()->OnLoadingAssetBundleSceneFinished(_requested, true);
    // Start can fail before this loader has marked anything; the flag is then left alone, since it
    // may belong to other work.
    if (_markedBusy) {
        AssetBundleManager::set_isProcessing(false);
        _markedBusy = false;
    }
    auto& scenes = rt::SceneManager::State();
    if (scenes.GetSceneByBuildIndex(kLoadingIndex)) scenes.UnloadAsync(kLoadingIndex);
    rt::Destroy(gameObject());
}

rt::Routine ABSceneLoaderBase::WaitUntilReady() {
    if (!AssetBundleManager::GetIsReadyToStart()) co_await rt::NextFrame();
    AssetBundleManager::set_isProcessing(true);
    _markedBusy = true;
    GotReady();
}

void ABSceneLoaderBase::GotReady() {
    StartRoutine(AssetBundleUtils::InitAssetBundleManager(GetAssetBundleBaseURL(), GetCachePath(),
                                                          [this] { StartRoutine(Load()); }));
    AssetBundleManager::set_progressViewVisible(GetProgressViewVisible());
    AssetBundleManager::set_useCaching(GetUseCaching());
    if (GetNeverSleepWhileLoading()) DeviceUtils::SetNeverSleep();
}

rt::Routine ABSceneLoaderBase::Load() {
    // A single-mode load replaces Loading itself; the loader must see its end.
    rt::DontDestroyOnLoad(gameObject());

    // Without caching, the name and hash stay as default-constructed. With it, the stored integer
    // version, or 0 when none is stored, is turned into the hash to ask for.
    CachedAssetBundle manifest;
    if (AssetBundleManager::useCaching()) {
        const std::string key = GetPrefsKeyOfLastManifestIntVersion();
        manifest.name = GetCachedManifestAssetBundleName();
        manifest.hash =
            AssetBundleUtils::GetManifestHashVersionByIntVersion(key, rt::PlayerPrefs::GetInt(key, 0));
    }
    // The id also names the manager's object, which is how both exits from this routine find that
    // object and destroy it.
    const int id = gameObject()->GetInstanceID();
    auto manifestOp = AssetBundleManager::Initialize(manifest, id);
    AssetBundleLoadManifestOperation* manifestWait = manifestOp.get();
    // The condition only borrows the pointer; manifestOp is a local of this routine and so lives
    // through the wait.
    co_await rt::Until([manifestWait] { return manifestWait->IsDone(); });

    // Taken after the manifest wait, so the logged time covers the scene load alone, and unscaled,
    // so a changed time scale does not distort it.
    const double start = rt::Time::unscaledTimeAsDouble();
    auto op = AssetBundleManager::LoadLevelAsync(_sceneAssetBundle, _sceneName, _isAdditive);
    if (!op) {
        rt::Log::Error("Error occurred while loading a scene: no load operation for {}", _sceneName);
        DestroyObjectNamed(AssetBundleManager::ManagerObjectName(id));
        EndWithoutLoading();
        co_return;
    }
    AssetBundleLoadOperation* wait = op.get();
    co_await rt::Until([wait] { return wait->IsDone(); });

    // The scene's archive as the manager holds it: the variant this device uses.
    const std::string archive = AssetBundleManager::RemapVariantName(_sceneAssetBundle);
    std::string error;
    bool isCanceled = false;
    LoadedAssetBundle* bundle = AssetBundleManager::GetLoadedAssetBundle(archive, error, isCanceled);
    isCanceled = isCanceled || op->isCanceled();
    // The first reason found is kept: the archive lookup's error, then the operation's own, then a
    // scene that did not build.
    if (error.empty()) error = op->error();
    auto* level = dynamic_cast<AssetBundleLoadLevelOperation*>(op.get());
    if (error.empty() && level && level->sceneFailed()) error = "the scene " + _sceneName + " did not build";
    // A missing archive is an error even when nobody gave a reason. A cancelled load can count as
    // one too, but is not logged as such.
    const bool isError = !bundle || !error.empty();
    if (isError) {
        if (!isCanceled) rt::Log::Error("Error occurred while loading a scene: {}", error);
        DeviceUtils::RestoreSleepSetting();
    }
    // Called while the archive is still held and the manager still marked busy; the release steps
    // follow for success, error and cancel alike.
    OnLoadingFinished(isError, isCanceled);
    rt::Log::Debug("Finished loading scene {} in {} seconds", _sceneName, rt::Time::unscaledTimeAsDouble() - start);

    // The scene's sounds stay open so they keep playing; the manifest stays open for the run.
    AssetBundleManager::UnloadAssetBundle(archive, "_audios");
    AssetBundleManager::UnloadAssetBundle(rt::ContentPaths::kPlatformFolder, "");
    AssetBundleManager::ClearDownloadingErrors();
    AssetBundleManager::set_progressViewVisible(false);
    AssetBundleManager::set_isProcessing(false);
    _markedBusy = false;
    AssetBundleUtils::CommitCaches();

    DestroyObjectNamed(AssetBundleManager::ManagerObjectName(id));
    rt::Destroy(gameObject());
    auto& scenes = rt::SceneManager::State();
    // Looked up afresh because a single-mode load has already replaced Loading, while an additive
    // or failed one can leave it open.
    if (rt::Scene* loading = scenes.GetSceneByBuildIndex(kLoadingIndex)) scenes.UnloadAsync(loading);
}

}  // namespace sushi
