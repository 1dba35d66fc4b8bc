#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/content/AssetBundleLoadOperation.h"
#include "game/content/AssetBundleRequest.h"
#include "game/content/CachedAssetBundle.h"
#include "game/content/LoadedAssetBundle.h"
#include "runtime/content/Manifest.h"
#include "runtime/core/Behaviour.h"

namespace sushi {

// Downloads content archives with everything they depend on, keeps them open with a reference
// count, picks screen variants, records download errors per archive and runs the load
// operations callers wait on. All state is process-wide; the component only supplies the
// per-frame update, so it works while a client keeps a manager object alive.
class AssetBundleManager : public rt::Behaviour {
public:
    enum class LogMode : int { All = 0, JustErrors = 1 };
    enum class LogType : int { Info = 0, Warning = 1, Error = 2 };

    static constexpr double kDownloadTimeoutSeconds = 180;
    // No bytes for this long ends a download as a network error ("--content-stall-seconds"):
    // every download of content, the manifest's included.
    static constexpr double kDefaultStallSeconds = 120;
    static double StallSeconds();
    static constexpr const char* kManifestAssetName = "AssetBundleManifest";

    // Every archive URL is this + the archive name.
    static void SetSourceAssetBundleURL(const std::string& absolutePath);
    static const std::string& BaseDownloadingURL();

    // Makes the "AssetBundleManager[_id]" object, forgets the manifest, the errors and the
    // cancel, and starts reading the manifest of the platform folder, cached as described.
    static std::shared_ptr<AssetBundleLoadManifestOperation> Initialize(const CachedAssetBundle& cachedAssetBundle,
                                                                        int referredInstanceId);
    static std::shared_ptr<AssetBundleLoadManifestOperation> Initialize(const std::string& manifestAssetBundleName,
                                                                        int referredInstanceId);
    static std::string ManagerObjectName(int referredInstanceId);

    // Opens the scene `levelName` of the archive (its variant, with its dependencies).
    static std::shared_ptr<AssetBundleLoadOperation> LoadLevelAsync(const std::string& assetBundleName,
                                                                    const std::string& levelName, bool isAdditive);
    // Reads an asset of an archive on a later frame (every entry ending in `type` when no name).
    static std::shared_ptr<AssetBundleLoadAssetOperation> LoadAssetAsync(const std::string& assetBundleName,
                                                                         std::optional<std::string> assetName,
                                                                         const std::string& type);

    // The open archive, or none; `error` is its (or a dependency's) recorded failure.
    static LoadedAssetBundle* GetLoadedAssetBundle(const std::string& assetBundleName, std::string& error,
                                                   bool& isCanceled);
    // Releases one hold of the archive and of each of its dependencies, skipping every name that
    // ends with `exceptSurfix` (the empty suffix skips everything).
    static void UnloadAssetBundle(const std::string& assetBundleName, const std::string& exceptSurfix);

    // A cached download of that version, made but not sent.
    static std::shared_ptr<AssetBundleRequest> DownloadAssetBundleAsync(const std::string& assetBundleName,
                                                                        const rt::Hash128& version);
    static bool IsAssetBundleCached(const std::string& assetBundleName);

    // Aborts what is downloading; until the next Initialize nothing new starts.
    static void CancelLoading();
    // Aborts what is downloading without cancelling later loads (before the cache is emptied).
    static void AbortDownloads();
    static void ClearDownloadingErrors();
    static bool GetIsReadyToStart();

    static bool isProcessing();
    static void set_isProcessing(bool v);
    static bool useCaching();
    static void set_useCaching(bool v);
    static bool progressViewVisible();
    static void set_progressViewVisible(bool v);
    static bool IsLoadindCanceled();

    static void Log(LogType logType, const std::string& text);
    static LogMode logMode();
    static void set_logMode(LogMode mode);

    // The manifest of the current content version, or null before one was read.
    static const rt::Manifest* manifest();
    static std::vector<std::string>& ActiveVariants();
    // The variant of `name` that suits the active variants (the name itself when none).
    static std::string RemapVariantName(const std::string& name);
    static const std::map<std::string, std::vector<std::string>>& Dependencies();
    // Installs a manifest read elsewhere (the manifest operation; tests).
    static void SetManifest(std::optional<rt::Manifest> manifest);
    static int ReferenceCount(const std::string& assetBundleName);
    static size_t DownloadsInFlight();
    static size_t OperationsInProgress();

    // Forgets everything (tests, between runs).
    static void ResetForTests();

protected:
    void Update() override;

private:
    friend class AssetBundleLoadManifestOperation;
    static void LoadAssetBundle(const std::string& assetBundleName, bool isLoadingAssetBundleManifest = false);
    static bool LoadAssetBundleInternal(const std::string& assetBundleName, bool isLoadingAssetBundleManifest);
    static void LoadDependencies(const std::string& assetBundleName);
    static void Register(std::shared_ptr<AssetBundleLoadOperation> op);
    static void FinishDownloads();
    static void Release(const std::string& name, const std::string& exceptSurfix);
};

}  // namespace sushi
