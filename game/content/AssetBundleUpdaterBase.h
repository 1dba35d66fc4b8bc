#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/content/AssetBundleRequest.h"
#include "game/content/CachedAssetBundle.h"
#include "game/content/ContentDownloadFigures.h"
#include "runtime/core/Behaviour.h"

namespace sushi {

// Performs one content update: reads the server's manifest, compares each archive's version
// with the cache and downloads what is missing or changed. Ends once, through the callback,
// and then destroys its own object.
class AssetBundleUpdaterBase : public rt::Behaviour {
public:
    // isError: the update failed. completed: it brought every archive it needed up to date
    // (false when it was skipped because the manager was busy, or cancelled).
    using EndedCallback = std::function<void(bool isError, bool completed)>;

    struct DownloadingInfo {
        std::shared_ptr<AssetBundleRequest> webRequest;
        std::string assetBundleName;
        rt::Hash128 version;
        uint64_t size = 0;
    };

    void StartUpdate();
    float Progress() const { return _progress; }
    ContentDownloadFigures Figures() const;
    void SetOnUpdateEndedCallback(EndedCallback cb) { _onUpdateEndedCallback = std::move(cb); }
    bool isRunning() const { return _running; }

    virtual std::string GetAssetBundleBaseURL() const = 0;
    virtual bool GetShouldAllAssets() const = 0;
    virtual std::vector<std::string> GetForceUpdateAssetBundleNames() const = 0;
    virtual bool GetShouldCheckRemoteManifestVersion() const = 0;
    virtual std::string GetCachedManifestAssetBundleName() const = 0;
    virtual std::string GetPrefsKeyOfLastManifestIntVersion() const = 0;
    virtual std::string GetCachePath() const = 0;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    virtual const char* ClassName() const { return "AssetBundleUpdaterBase"; }

private:
    rt::Routine StartUpdateCachedAssetBundles(int manifestVersion);
    rt::Routine UpdateCachedAssetBundles(int manifestVersion);
    void ObserveDownloads();
    void OnUpdatingEnded(bool isError, bool completed = true);
    void OnEnded(bool isError, bool completed);
    void UpdateLocalManifestVersion(int manifestVersion);
    void ClearCachedManifestOfOldVersions();
    void CopyMasterDBFile(const std::shared_ptr<rt::Archive>& archive);
    void ReleaseAll();
    void LogProgressLine(bool force);

    std::vector<std::string> _forceUpdateAssetBundleNames;
    EndedCallback _onUpdateEndedCallback;
    float _progress = 0;
    std::vector<DownloadingInfo> _downloadingList;
    int _assetBundleCount = 0;
    int _doneAssetBundleCount = 0;
    bool _updatedAtLeastOne = false;
    int _manifestVersion = 0;
    CachedAssetBundle _cachedAssetBundle;

    bool _running = false;     // between StartUpdate and the end
    bool _observing = false;   // the download list is being watched
    bool _ended = false;
    uint64_t _bytesTotal = 0, _bytesDone = 0;
    double _downloadStartTime = -1;
    double _lastProgressLogTime = -1;
    int _lastLoggedArchivesDone = -1;
    std::optional<ContentDownloadFigures> _finalFigures;  // kept for the gauge once it ended
};

}  // namespace sushi
