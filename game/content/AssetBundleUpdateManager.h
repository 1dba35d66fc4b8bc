#pragma once
#include "game/app/Singleton.h"
#include "game/content/ContentDownloadFigures.h"
#include "game/content/MainAssetBundleUpdater.h"
#include "runtime/core/Ref.h"

namespace sushi {

// Starts the content update, tracks its status and remembers whether the initial content
// download ever completed. Every update ends with one "EVENT_ASSET_BUNDLE_UPDATING_FINISHED"
// (bool channel: isError) and Status back at NotStarted.
class AssetBundleUpdateManager : public Singleton<AssetBundleUpdateManager> {
public:
    enum class UpdateStatus : int { NotStarted = 0, Updating = 1, Done = 2, ErrorOccured = 3 };

    void Initialize() override;

    // Refused (a warning, false) while an update runs.
    bool StartUpdateAssetBundle();
    float GetProgress() const;
    // Archives n of N, bytes and rate of the running (or last) update.
    ContentDownloadFigures GetDownloadFigures() const;
    void ResetInitialContentDownloadDone(bool clearCache);

    UpdateStatus Status() const { return _status; }
    bool IsInitialContentDownloadDone() const { return _isInitialContentDownloadDone; }
    MainAssetBundleUpdater* updater() const { return _mainABUpdater.get(); }

private:
    void OnUpdateEndedCallback(bool isError, bool completed);

    rt::Ref<MainAssetBundleUpdater> _mainABUpdater;
    ContentDownloadFigures _lastFigures;
    UpdateStatus _status = UpdateStatus::NotStarted;
    bool _isInitialContentDownloadDone = false;
};

const char* ToString(AssetBundleUpdateManager::UpdateStatus s);

}  // namespace sushi
