/*
 * Carries one content update from the server's manifest to a filled cache. A routine claims the
 * shared manager, loads the manifest, picks the archives this device needs and queues their
 * downloads; Update then watches the queue and takes in one finished download a frame. Endings
 * after the manager is claimed meet in OnUpdatingEnded, which frees it and passes on to OnEnded
 * for the callback, cache cleanup and destruction of the object. The local manifest version is
 * saved only on success, so a failed update is tried again under the same number.
 */
#include "game/content/AssetBundleUpdaterBase.h"

#include "game/app/AppConst.h"
#include "game/app/DeviceUtils.h"
#include "game/content/AssetBundleManager.h"
#include "game/content/AssetBundleUtils.h"
#include "runtime/content/ContentName.h"
#include "runtime/content/ContentPaths.h"
#include "runtime/core/Application.h"
#include "runtime/core/Engine.h"
#include "runtime/core/GameObject.h"
#include "runtime/core/Log.h"
#include "runtime/core/Time.h"
#include "runtime/platform/BackgroundWrites.h"
#include "runtime/platform/DataDirectory.h"
#include "runtime/platform/PlayerPrefs.h"

namespace sushi {
namespace {

void DestroyObjectNamed(const std::string& name) {
    for (rt::GameObject* go : rt::Object::FindAllOfType<rt::GameObject>())
        if (go->name() == name) rt::Destroy(go);
}

}  // namespace

void AssetBundleUpdaterBase::Awake() {
    rt::DontDestroyOnLoad(gameObject());
    // The list is read once here, so what a subclass returns later has no effect on this updater.
    for (auto& n : GetForceUpdateAssetBundleNames()) _forceUpdateAssetBundleNames.push_back(n);
}

void AssetBundleUpdaterBase::StartUpdate() {
    // An updater serves for a single update: _ended is not cleared again, so another update needs
    // a new object.
    if (_running || _ended) {
        rt::Log::Warning("{}: an update is already running; refused", ClassName());
        return;
    }
    _running = true;
    // The remote manifest carries no version: the local one counts up.
    const int manifestVersion = rt::PlayerPrefs::GetInt(GetPrefsKeyOfLastManifestIntVersion(), 0) + 1;
    // With 4 stored, this update works towards 5. If it fails, 4 stays stored and the next attempt
    // works towards 5 again.
    StartRoutine(StartUpdateCachedAssetBundles(manifestVersion));
}

rt::Routine AssetBundleUpdaterBase::StartUpdateCachedAssetBundles(int manifestVersion) {
    if (AssetBundleManager::isProcessing()) {
        rt::Log::Info("{}: the content loader is busy; this update is skipped", ClassName());
        // Goes straight to OnEnded, because the busy flag belongs to whoever is loading now and
        // OnUpdatingEnded would clear it.
        OnEnded(false, false);
        co_return;
    }
    // This waits a single frame at most; it does not loop until the manager is ready.
    if (!AssetBundleManager::GetIsReadyToStart()) co_await rt::NextFrame();
    // From here on the flag must be given back, by OnUpdatingEnded on a normal end or by OnDestroy
    // when the object is removed early.
    AssetBundleManager::set_isProcessing(true);
    _progress = 0;
    co_await AssetBundleUtils::InitAssetBundleManager(GetAssetBundleBaseURL(), GetCachePath(), {});
    co_await UpdateCachedAssetBundles(manifestVersion);
}

rt::Routine AssetBundleUpdaterBase::UpdateCachedAssetBundles(int manifestVersion) {
    _manifestVersion = manifestVersion;
    _cachedAssetBundle.name = GetCachedManifestAssetBundleName();
    _cachedAssetBundle.hash =
        AssetBundleUtils::GetManifestHashVersionByIntVersion(GetPrefsKeyOfLastManifestIntVersion(), manifestVersion);
    // A manifest already cached under the version this update works towards was left by an
    // update that never finished: the server may have changed since, so it is asked again.
    if (rt::ArchiveCache* cache = AssetBundleUtils::CurrentCache();
        cache && cache->RemoveVersion(_cachedAssetBundle.name, _cachedAssetBundle.hash))
        rt::Log::Info("{}: the manifest of an update that did not finish is fetched again", ClassName());
    // The instance ID passed here is used again in OnUpdatingEnded to find the manager's object by
    // name and destroy it.
    auto op = AssetBundleManager::Initialize(_cachedAssetBundle, gameObject()->GetInstanceID());
    AssetBundleLoadManifestOperation* waitOn = op.get();  // the frame keeps it alive
    co_await rt::Until([waitOn] { return waitOn->IsDone(); });

    rt::Log::Debug("{}: manifest Done!", ClassName());
    const rt::Manifest* manifest = AssetBundleManager::manifest();
    if (!manifest) {
        rt::Log::Error("{}: manifest object is null!", ClassName());
        // If loading was cancelled as well, OnUpdatingEnded turns this error into a cancelled end.
        OnUpdatingEnded(true);
        co_return;
    }
    if (AssetBundleManager::IsLoadindCanceled()) {
        OnUpdatingEnded(false, false);
        co_return;
    }

    rt::ArchiveCache* cache = AssetBundleUtils::CurrentCache();
    const std::string variant = DeviceUtils::ScreenVariantName(DeviceUtils::GetScreenVariant());
    const std::vector<std::string> names = manifest->GetAllAssetBundles();
    // Starts from every name in the manifest and is lowered for each one left out. With 10 names,
    // 3 for other screens and 2 not wanted, 5 remain as the base for progress.
    _assetBundleCount = static_cast<int>(names.size());
    _doneAssetBundleCount = 0;
    _updatedAtLeastOne = false;
    _downloadingList.clear();
    _bytesTotal = _bytesDone = 0;

    for (const auto& name : names) {
        // Only the text after the last dot is compared with this device's variant. A name without
        // a dot fits every screen and goes on to the next test.
        if (const auto dot = name.rfind('.'); dot != std::string::npos && name.substr(dot + 1) != variant) {
            --_assetBundleCount;  // another screen's variant
            continue;
        }
        const std::string stem(rt::ContentName::BaseName(name));
        // Unless all archives are wanted, an archive is taken only if it is the master database,
        // is forced by its base name, or is already cached in some version. Others are left out
        // and not counted.
        bool takesPart = GetShouldAllAssets() || name == AppConst::AB_NAME_OF_MASTER_SQLITE ||
                         (cache && cache->IsCached(name));
        for (const auto& forced : _forceUpdateAssetBundleNames) takesPart = takesPart || forced == stem;
        if (!takesPart) {
            --_assetBundleCount;
            continue;
        }
        const rt::Hash128 hash = manifest->GetAssetBundleHash(name);
        if (cache && cache->IsVersionCached(name, hash)) {
            rt::Log::Debug("{}: already cached:{}", ClassName(), name);
            // A current archive counts as done at once, so progress does not start from zero: with
            // 2 of 5 already cached, it begins at 0.4 once downloads are watched.
            ++_doneAssetBundleCount;
            continue;
        }
        auto request = AssetBundleManager::DownloadAssetBundleAsync(name, hash);
        request->SetTimeout(0);  // a slow line may take long; only a dead one is ended
        request->SetStallTimeout(AssetBundleManager::StallSeconds());
        request->Send();
        const rt::ManifestEntry* entry = manifest->Find(name);
        // An archive without a manifest entry is still downloaded, but with size 0 it adds nothing
        // to the byte totals.
        _downloadingList.push_back({request, name, hash, entry ? entry->size : 0});
        _bytesTotal += entry ? entry->size : 0;
    }
    _downloadStartTime = rt::Time::unscaledTimeAsDouble();
    rt::Log::Write(rt::LogLevel::Info, fmt::format("{}: {} archives for this device, {} to download ({:.2f} MB)",
                                                   ClassName(), _assetBundleCount, _downloadingList.size(),
                                                   static_cast<double>(_bytesTotal) / 1048576.0));
    if (_assetBundleCount <= 0 || _downloadingList.empty()) {
        // Nothing to fetch: done now rather than on a later frame.
        OnUpdatingEnded(false);
        co_return;
    }
    // The routine ends here and Update takes over. The flag is set last so that Update cannot see
    // a half-filled list and take it for a finished one.
    _observing = true;
}

void AssetBundleUpdaterBase::Update() {
    if (!_observing || _ended) return;
    if (_downloadingList.empty()) {
        // The last successful download only empties the list; the update itself is ended here, on
        // the following Update.
        OnUpdatingEnded(false);
        return;
    }
    ObserveDownloads();
    if (!_ended) LogProgressLine(false);
}

// Walks the list in order, refreshing progress from running requests, until it meets the first
// finished one. That one is handled and removed, and the walk stops.
void AssetBundleUpdaterBase::ObserveDownloads() {
    for (auto it = _downloadingList.begin(); it != _downloadingList.end(); ++it) {
        DownloadingInfo& info = *it;
        if (!info.webRequest->isDone()) {
            // Each running request overwrites the value, so the last one visited decides it. With
            // 2 of 5 done and that request at 0.5, progress is (0.5 + 2) / 5 = 0.5.
            _progress = (info.webRequest->progress() + static_cast<float>(_doneAssetBundleCount)) /
                        static_cast<float>(_assetBundleCount);
            continue;
        }
        using E = rt::ArchiveDownload::Error;
        const E error = info.webRequest->error();
        bool failed = true;
        // The three failure branches differ only in their log text; each leaves failed set, which
        // ends the whole update below.
        if (error == E::Http) {
            rt::Log::Warning("{}: HttpError! @{}: {}", ClassName(), info.assetBundleName, info.webRequest->errorText());
        } else if (info.webRequest->isNetworkError()) {
            rt::Log::Warning("{}: NetworkError! @{}: {}", ClassName(), info.assetBundleName,
                             info.webRequest->errorText());
        } else if (error != E::None || !info.webRequest->archive()) {
            // Bytes that do not match the manifest, or a cache that cannot take them.
            rt::Log::Warning("{}: InvalidError! @{}: {}", ClassName(), info.assetBundleName,
                             info.webRequest->errorText());
        } else {
            failed = false;
            rt::Log::Debug("{}: successful @{}", ClassName(), info.assetBundleName);
            ++_doneAssetBundleCount;
            _bytesDone += info.size;
            _progress = static_cast<float>(_doneAssetBundleCount) / static_cast<float>(_assetBundleCount);
            rt::ArchiveCache* cache = info.webRequest->options().cache;
            // Older versions are removed only once the new one is known to be in the cache, so an
            // archive dropped by the size limit does not cost the older copy too. It still counts
            // as done.
            if (cache && cache->IsVersionCached(info.assetBundleName, info.version)) {
                _updatedAtLeastOne = true;
                cache->RemoveOtherVersions(info.assetBundleName, info.version);
            } else {
                rt::Log::Warning("{}: {} was stored but the cache's size limit let it go again", ClassName(),
                                 info.assetBundleName);
            }
            std::shared_ptr<rt::Archive> archive = info.webRequest->archive();
            // The database must be copied out before the archive is closed on the next line.
            if (info.assetBundleName == AppConst::AB_NAME_OF_MASTER_SQLITE) CopyMasterDBFile(archive);
            if (archive) archive->Close();
        }
        // After the erase, both it and info are invalid, which is why the outcome was kept in a
        // local and the function returns without continuing the loop.
        _downloadingList.erase(it);  // the request is released here, once
        // Logged after the erase because Figures also counts finished requests still in the list;
        // before it, this archive would be counted twice.
        LogProgressLine(true);
        if (failed) {
            OnUpdatingEnded(true);
        } else if (AssetBundleManager::IsLoadindCanceled()) {
            OnUpdatingEnded(false, false);
        }
        return;  // one finished download a frame
    }
}

// Only requests still running are aborted; finished ones are just dropped with the list.
void AssetBundleUpdaterBase::ReleaseAll() {
    for (auto& info : _downloadingList)
        if (info.webRequest && !info.webRequest->isDone()) info.webRequest->Abort();
    _downloadingList.clear();
}

void AssetBundleUpdaterBase::OnUpdatingEnded(bool isError, bool completed) {
    if (_ended) return;
    _observing = false;
    // The snapshot must be taken before the counts are zeroed and the list is released, or the
    // final figures would be empty.
    _finalFigures = Figures();
    _assetBundleCount = 0;
    _doneAssetBundleCount = 0;
    // Cancelling wins over an error: a download that failed while loading was being cancelled is
    // reported as neither failed nor completed.
    if (AssetBundleManager::IsLoadindCanceled() || !completed) {
        rt::Log::Info("{}: end with canceled!", ClassName());
        ReleaseAll();
        completed = false;
        isError = false;
    } else if (isError) {
        ReleaseAll();
        rt::Log::Warning("{}: end with error!", ClassName());
    } else {
        _progress = 1;
        // When the remote check is off and nothing new was cached, the stored number stays, and
        // the next update works towards the same one.
        if (GetShouldCheckRemoteManifestVersion() || _updatedAtLeastOne) UpdateLocalManifestVersion(_manifestVersion);
        rt::Log::Info("{}: all Done!", ClassName());
    }
    AssetBundleUtils::DumpCacheInfo();
    AssetBundleManager::UnloadAssetBundle(rt::ContentPaths::kPlatformFolder, "");
    // Cleared before OnEnded, so the callback already finds the manager free.
    AssetBundleManager::set_isProcessing(false);
    DestroyObjectNamed(AssetBundleManager::ManagerObjectName(gameObject()->GetInstanceID()));
    OnEnded(isError, completed);
}

void AssetBundleUpdaterBase::OnEnded(bool isError, bool completed) {
    if (_ended) return;
    _ended = true;
    _running = false;
    // The callback is moved out so it can run only once, and it runs before the object is
    // destroyed so that the listener can still read the figures.
    if (auto cb = std::move(_onUpdateEndedCallback)) cb(isError, completed);
    ClearCachedManifestOfOldVersions();
    AssetBundleUtils::CommitCaches();
    rt::Destroy(gameObject());
}

void AssetBundleUpdaterBase::OnDestroy() {
    // Destroyed from outside mid-update: the manager must not stay busy for ever.
    if (_ended) return;
    ReleaseAll();
    // An updater that never started leaves the flag alone, since another loader may hold it.
    if (_running && AssetBundleManager::isProcessing()) AssetBundleManager::set_isProcessing(false);
}

void AssetBundleUpdaterBase::UpdateLocalManifestVersion(int manifestVersion) {
    const std::string key = GetPrefsKeyOfLastManifestIntVersion();
    rt::PlayerPrefs::SetInt(key, manifestVersion);
    rt::PlayerPrefs::Save();
    rt::Log::Debug("{}: local manifest version is updated with {}", ClassName(), manifestVersion);
    // Saving version 5 drops the stored hash of version 4, which is no longer needed. The lower
    // bound keeps the number from going below 0.
    AssetBundleUtils::DeleteManifestHashVersion(key, manifestVersion - 1 < 0 ? 0 : manifestVersion - 1);
}

void AssetBundleUpdaterBase::ClearCachedManifestOfOldVersions() {
    if (!_cachedAssetBundle.IsSet()) return;
    rt::ArchiveCache* cache = AssetBundleUtils::GetCacheByPath(GetCachePath());
    if (!cache) return;
    const std::string& name = _cachedAssetBundle.name;
    rt::Log::Debug("CacheVersionCount({}): {}", name, cache->VersionCount(name));
    // The saved number decides which manifest stays. After success it is the new one; after a
    // failed update from 4 to 5 it is still 4, so the manifest of 4 is kept and that of 5 is
    // removed.
    const rt::Hash128 keep = AssetBundleUtils::GetManifestHashVersion(GetPrefsKeyOfLastManifestIntVersion());
    cache->RemoveOtherVersions(name, keep);
    rt::Log::Debug("CacheVersionCount({}): {}", name, cache->VersionCount(name));
}

void AssetBundleUpdaterBase::CopyMasterDBFile(const std::shared_ptr<rt::Archive>& archive) {
    if (!archive) {
        rt::Log::Warning("{}.CopyMasterDBFile: bundle is null", ClassName());
        return;
    }
    std::optional<std::string> bytes;
    // A missing entry and a failed read both leave bytes empty, so the check below covers both and
    // any earlier file on disk stays untouched.
    if (auto entry = archive->FindEntry(AppConst::ASSET_NAME_OF_MASTER_SQLITE)) bytes = archive->Read(*entry);
    if (!bytes) {
        rt::Log::Warning("{}.CopyMasterDBFile: asset is null", ClassName());
        return;
    }
    const std::filesystem::path dir = rt::DataDirectory::Path() / "remote";
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) {
        std::filesystem::create_directories(dir, ec);
        rt::Log::Debug("created dirPath={}", dir.string());
    }
    const std::filesystem::path path = dir / AppConst::MASTER_SQLITE_FILE_NAME;
    rt::Log::Debug("savePath={}", path.string());
    // No part of the game reads it back while running: the sync need not hold up a frame.
    rt::BackgroundWrites::Write(path, std::move(*bytes));
}

ContentDownloadFigures AssetBundleUpdaterBase::Figures() const {
    if (_finalFigures) {
        ContentDownloadFigures f = *_finalFigures;
        // Progress is taken live because a successful end sets it to 1 only after the snapshot was
        // made.
        f.progress = _progress;
        return f;
    }
    ContentDownloadFigures f;
    f.archivesTotal = _assetBundleCount;
    f.archivesDone = _doneAssetBundleCount;
    f.bytesTotal = _bytesTotal;
    f.bytesDone = _bytesDone;
    // What is shown counts what has arrived: a download that came in counts whole at once,
    // though the update takes it up only on a later frame (one a frame).
    for (const auto& info : _downloadingList) {
        if (!info.webRequest) continue;
        if (info.webRequest->isDone() && info.webRequest->error() == rt::ArchiveDownload::Error::None) {
            ++f.archivesDone;
            f.bytesDone += info.size;
        } else if (!info.webRequest->isDone()) {
            // A running download counts in part: 10 MB at progress 0.25 adds 2.5 MB. A finished
            // one that failed adds nothing.
            f.bytesDone += static_cast<uint64_t>(info.webRequest->progress() * static_cast<float>(info.size));
        }
    }
    if (_downloadStartTime >= 0) {
        // The start time is negative until the downloads are queued, which leaves the rate unset.
        // Afterwards it is an average since then, so 30 MB after 10 seconds shows 3 MB/s.
        const double elapsed = rt::Time::unscaledTimeAsDouble() - _downloadStartTime;
        if (elapsed > 0) f.bytesPerSecond = static_cast<double>(f.bytesDone) / elapsed;
    }
    f.progress = _progress;
    return f;
}

void AssetBundleUpdaterBase::LogProgressLine(bool force) {
    const double now = rt::Time::unscaledTimeAsDouble();
    const ContentDownloadFigures f = Figures();
    // Forced lines are for archives that arrived; one line per new count is enough.
    if (force && f.archivesDone == _lastLoggedArchivesDone) force = false;
    // Unforced lines come at most once a second. The first one passes at once, because the last
    // log time starts at -1.
    if (!force && _lastProgressLogTime >= 0 && now - _lastProgressLogTime < 1.0) return;
    _lastProgressLogTime = now;
    _lastLoggedArchivesDone = f.archivesDone;
    // Written past the debug switch: whoever watches a launch wants to see the content arrive.
    rt::Log::Write(rt::LogLevel::Info,
                   fmt::format("{}: archive {} of {}, {:.2f} of {:.2f} MB, {:.2f} MB/s", ClassName(), f.archivesDone,
                               f.archivesTotal, static_cast<double>(f.bytesDone) / 1048576.0,
                               static_cast<double>(f.bytesTotal) / 1048576.0, f.bytesPerSecond / 1048576.0));
}

}  // namespace sushi
