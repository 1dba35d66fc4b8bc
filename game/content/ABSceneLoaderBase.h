#pragma once
#include <string>

#include "game/app/AppConst.h"
#include "game/ui/UIHandlerBase.h"

namespace rt {
class Scene;
}

namespace sushi {

// Opens the archive scene the state machine asked for, from inside the built-in Loading scene:
// the manifest of the stored content version, then the scene's archive, single or additive as
// the archive-scene table says; reports to the state machine, cleans up and closes Loading.
class ABSceneLoaderBase : public UIHandlerBase {
public:
    virtual std::string GetAssetBundleBaseURL() const = 0;
    virtual bool GetProgressViewVisible() const = 0;
    virtual bool GetUseCaching() const = 0;
    virtual bool GetNeverSleepWhileLoading() const = 0;
    virtual std::string GetCachedManifestAssetBundleName() const = 0;
    virtual std::string GetPrefsKeyOfLastManifestIntVersion() const = 0;
    virtual std::string GetCachePath() const = 0;
    virtual void OnLoadingFinished(bool isError, bool isCanceled) = 0;

    const std::string& sceneName() const { return _sceneName; }
    const std::string& sceneAssetBundle() const { return _sceneAssetBundle; }
    AppConst::SceneType requestedScene() const { return _requested; }

protected:
    void Start() override;
    // The load ends without loading anything (a content or configuration error): the state
    // machine drops the request and Loading closes, so the app does not hang on it.
    void EndWithoutLoading();

    std::string _sceneName;
    std::string _sceneAssetBundle;
    bool _isAdditive = false;
    rt::Scene* _originalScene = nullptr;
    int _originalSceneHandle = 0;
    AppConst::SceneType _requested = AppConst::SceneType::Invalid;

private:
    rt::Routine WaitUntilReady();
    void GotReady();
    rt::Routine Load();
    void CleanUp();

    bool _markedBusy = false;
};

}  // namespace sushi
