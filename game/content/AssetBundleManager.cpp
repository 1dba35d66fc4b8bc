/*
 * Keeps one process-wide table of open content archives, each with a count of its holders, and
 * drives the downloads that fill it. A load request starts a download or adds a hold to an archive
 * already known; the per-frame Update then moves finished downloads into the loaded or the error
 * table and lets the registered operations look for their archive with GetLoadedAssetBundle. The
 * source URL has to be set before Initialize, because a request's URL is built when the request is
 * made. Initialize in turn has to finish reading the manifest before other loads, which take
 * variants, dependencies and cache hashes from it.
 */
#include "game/content/AssetBundleManager.h"

#include <algorithm>
#include <cstdlib>

#include "game/content/AssetBundleUtils.h"
#include "runtime/content/ContentName.h"
#include "runtime/content/ContentPaths.h"
#include "runtime/content/WebRequest.h"
#include "runtime/core/Application.h"
#include "runtime/core/Engine.h"
#include "runtime/core/GameObject.h"
#include "runtime/core/Log.h"
#include "runtime/scene/SceneManager.h"
#include "runtime/scenefile/ArchiveScenes.h"

namespace sushi {
namespace {

// The tables are keyed by archive name after variant remapping. A name starts in m_DownloadingWWWs
// and FinishDownloads moves it to m_LoadedAssetBundles or m_DownloadingErrors.
struct ManagerState {
    AssetBundleManager::LogMode m_LogMode = AssetBundleManager::LogMode::All;
    std::string m_BaseDownloadingURL;
    std::vector<std::string> m_ActiveVariants;
    std::optional<rt::Manifest> m_AssetBundleManifest;
    std::map<std::string, LoadedAssetBundle> m_LoadedAssetBundles;
    std::map<std::string, std::shared_ptr<AssetBundleRequest>> m_DownloadingWWWs;
    // Holders that asked for an archive while it was still downloading: each keeps a reference.
    std::map<std::string, int> m_PendingReferences;
    // The first error recorded for a name stays, since entries are added with try_emplace. While
    // it is there GetLoadedAssetBundle reports it, even if the archive is open.
    std::map<std::string, std::string> m_DownloadingErrors;
    std::vector<std::shared_ptr<AssetBundleLoadOperation>> m_InProgressOperations;
    std::map<std::string, std::vector<std::string>> m_Dependencies;
    bool m_IsLoadingCanceled = false;
    CachedAssetBundle _manifestCachedAssetBundle;
    // FinishDownloads compares names with this to tell the manifest's archive from content
    // archives.
    std::string _manifestName;
    bool _useCaching = true;
    bool _isProcessing = false;
    bool _pressViewVisible = false;
};

// Built on first use, so code that runs during static initialization, such as another file's
// initializers, can reach the state without depending on link order.
ManagerState& S() {
    static ManagerState s;
    return s;
}

const bool g_reset = rt::Application::AddResetHook([] { AssetBundleManager::ResetForTests(); });

std::string LogUrl(const std::string& url) { return rt::UrlForLog(url); }

}  // namespace

void AssetBundleManager::ResetForTests() {
    (void)g_reset;
    // Assigning a fresh struct returns each field to its initializer, so a new field needs no line
    // here. Requests in flight are dropped, not aborted through Abort.
    S() = ManagerState{};
}

void AssetBundleManager::SetSourceAssetBundleURL(const std::string& absolutePath) {
    // Nothing is put between the path and the platform folder, so the path must bring its own
    // trailing slash: "base/" with folder "P" gives "base/P/", and archive "a" is then fetched
    // from "base/P/a".
    S().m_BaseDownloadingURL = absolutePath + rt::ContentPaths::kPlatformFolder + "/";
}

const std::string& AssetBundleManager::BaseDownloadingURL() { return S().m_BaseDownloadingURL; }

std::string AssetBundleManager::ManagerObjectName(int referredInstanceId) {
    // Id 0 stands for no referring instance and gives the plain name; id 7 gives
    // "AssetBundleManager_7".
    return referredInstanceId == 0 ? std::string("AssetBundleManager")
                                   : "AssetBundleManager_" + std::to_string(referredInstanceId);
}

std::shared_ptr<AssetBundleLoadManifestOperation> AssetBundleManager::Initialize(
    const CachedAssetBundle& cachedAssetBundle, int referredInstanceId) {
    // Stored before delegating, because the other overload builds the manifest's request at once
    // and reads the hash and cache name from here.
    S()._manifestCachedAssetBundle = cachedAssetBundle;
    return Initialize(std::string(rt::ContentPaths::kPlatformFolder), referredInstanceId);
}

// Clears the old manifest, errors and cancel flag before it asks for the archive. A cancel flag
// left set would make LoadAssetBundleInternal return without a request, and an old error under the
// manifest's name would end the new operation. Open archives, their counts and running downloads
// are left as they are.
std::shared_ptr<AssetBundleLoadManifestOperation> AssetBundleManager::Initialize(
    const std::string& manifestAssetBundleName, int referredInstanceId) {
    auto& s = S();
    rt::GameObject* go = rt::GameObject::Create(ManagerObjectName(referredInstanceId));
    go->AddComponent<AssetBundleManager>();
    rt::DontDestroyOnLoad(go);

    s.m_AssetBundleManifest.reset();
    s.m_DownloadingErrors.clear();
    s.m_IsLoadingCanceled = false;
    s._manifestName = manifestAssetBundleName;

    LoadAssetBundle(manifestAssetBundleName, true);
    auto op = std::make_shared<AssetBundleLoadManifestOperation>(manifestAssetBundleName);
    Register(op);
    return op;
}

// Takes one hold on an archive and, for content, one on each dependency. The result comes later
// through GetLoadedAssetBundle; a failure here is left in the error table for the waiting
// operation to find.
void AssetBundleManager::LoadAssetBundle(const std::string& assetBundleName, bool isLoadingAssetBundleManifest) {
    auto& s = S();
    Log(LogType::Info, "Loading Asset Bundle " + std::string(isLoadingAssetBundleManifest ? "Manifest: " : ": ") +
                           assetBundleName +
                           (isLoadingAssetBundleManifest ? " ,URL=" + LogUrl(s.m_BaseDownloadingURL) : std::string()));
    // Also guards LoadAssetBundleInternal, which dereferences the manifest for a content archive's
    // hash without checking it again. The manifest's own archive is exempt, as it has to load
    // before any manifest exists.
    if (!isLoadingAssetBundleManifest && !s.m_AssetBundleManifest) {
        const std::string msg = "Please initialize AssetBundleManifest by calling AssetBundleManager.Initialize()";
        Log(LogType::Error, msg);
        // Recorded so that whoever waits on this archive ends instead of waiting for ever.
        s.m_DownloadingErrors.try_emplace(assetBundleName, msg);
        return;
    }
    const bool already = LoadAssetBundleInternal(assetBundleName, isLoadingAssetBundleManifest);
    // Each hold of an archive holds its dependencies too, so a second load of an open archive
    // counts them again and the matching release finds them still held.
    (void)already;
    if (!isLoadingAssetBundleManifest) LoadDependencies(assetBundleName);
}

double AssetBundleManager::StallSeconds() {
    if (auto given = rt::CommandLine::Get("content-stall-seconds")) {
        char* end = nullptr;
        const double v = std::strtod(given->c_str(), &end);
        // The whole text must be a number above zero: "45" is taken, while "45s", "0" and "-1"
        // fall through to the warning and the default.
        if (end && *end == '\0' && v > 0) return v;
        rt::Log::Warning("AssetBundleManager: --content-stall-seconds '{}' is not a positive number; using {}", *given,
                         kDefaultStallSeconds);
    }
    return kDefaultStallSeconds;
}

// Returns true when the archive was already open or downloading and only gained a hold. False
// covers the rest: a new download was started, the name was refused, or loading is cancelled.
bool AssetBundleManager::LoadAssetBundleInternal(const std::string& assetBundleName, bool isLoadingAssetBundleManifest) {
    auto& s = S();
    // Comes first, so a cancelled manager takes no holds either, not even on archives that are
    // already open.
    if (s.m_IsLoadingCanceled) return false;
    if (auto it = s.m_LoadedAssetBundles.find(assetBundleName); it != s.m_LoadedAssetBundles.end()) {
        ++it->second.m_ReferencedCount;
        return true;
    }
    // The running request itself stands for the first hold, so only further ones are counted here.
    // Three loads during one download leave 2 pending, and FinishDownloads opens the archive with
    // 1 + 2 = 3 holds.
    if (s.m_DownloadingWWWs.contains(assetBundleName)) {
        ++s.m_PendingReferences[assetBundleName];
        return true;
    }
    // The name becomes part of the URL, so it is checked before a request exists. The recorded
    // error lets an operation waiting on this name end.
    if (!rt::ContentName::IsSafeArchiveName(assetBundleName)) {
        Log(LogType::Error, "refused the archive name '" + assetBundleName + "'");
        s.m_DownloadingErrors.try_emplace(assetBundleName, assetBundleName + " is not a valid asset bundle name.");
        return false;
    }

    rt::ArchiveDownload::Options options;
    options.timeoutSeconds = kDownloadTimeoutSeconds;
    options.stallSeconds = StallSeconds();
    rt::ArchiveCache* cache = AssetBundleUtils::CurrentCache();
    std::string cacheName = assetBundleName;
    if (isLoadingAssetBundleManifest) {
        // The manifest is cached only when a descriptor was given. No expected size or digest is
        // set for it, because those values come from the manifest that is being fetched.
        if (s._useCaching && s._manifestCachedAssetBundle.IsSet() && cache) {
            // Kept under the descriptor's name: each local content version has its own manifest.
            options.cache = cache;
            options.hash = s._manifestCachedAssetBundle.hash;
            // From here the request's name can differ from its key in m_DownloadingWWWs, which
            // stays the archive name.
            cacheName = s._manifestCachedAssetBundle.name;
        }
    } else if (s._useCaching && cache) {
        const rt::Hash128 hash = s.m_AssetBundleManifest->GetAssetBundleHash(assetBundleName);
        rt::Log::Debug("{}: GetAssetBundleHash={}", assetBundleName, hash.ToString());
        options.cache = cache;
        options.hash = hash;
        // An archive the manifest does not list is still requested, with the expected size and
        // digest left at their defaults.
        if (const rt::ManifestEntry* e = s.m_AssetBundleManifest->Find(assetBundleName)) {
            options.expected.size = e->size;
            options.expected.sha256 = e->sha256;
        }
    }
    auto request = std::make_shared<AssetBundleRequest>(s.m_BaseDownloadingURL + assetBundleName, cacheName, options);
    request->Send();
    s.m_DownloadingWWWs[assetBundleName] = std::move(request);
    return false;
}

// Does not recurse: LoadAssetBundleInternal loads no dependencies of its own, so the manifest's
// list has to contain the indirect ones already.
void AssetBundleManager::LoadDependencies(const std::string& assetBundleName) {
    auto& s = S();
    if (!s.m_AssetBundleManifest) {
        Log(LogType::Error, "Please initialize AssetBundleManifest by calling AssetBundleManager.Initialize()");
        return;
    }
    std::vector<std::string> deps = s.m_AssetBundleManifest->GetAllDependencies(assetBundleName);
    if (deps.empty()) return;
    for (auto& d : deps) d = RemapVariantName(d);
    // Remapped names are recorded, since GetLoadedAssetBundle and UnloadAssetBundle look them up
    // in tables keyed that way. An archive without dependencies gets no entry and waits for
    // nothing.
    s.m_Dependencies[assetBundleName] = deps;
    for (const auto& d : deps) LoadAssetBundleInternal(d, false);
}

// Compares base names only, so a name that already carries a variant can be exchanged for another.
// The rank is the variant's position in the active list and the lowest wins: with active variants
// hd, sd and candidates sd (1), hd (0) and tv (2, unlisted), hd is chosen. Equal ranks keep the
// first candidate.
std::string AssetBundleManager::RemapVariantName(const std::string& name) {
    auto& s = S();
    if (!s.m_AssetBundleManifest) return name;
    const std::string_view base = rt::ContentName::BaseName(name);
    const auto withVariant = s.m_AssetBundleManifest->GetAllAssetBundlesWithVariant();
    const size_t unlisted = s.m_ActiveVariants.size();
    // Larger than the unlisted rank, so an unlisted variant still beats having no candidate. With
    // only tv available, tv is returned and the warning is logged.
    size_t bestRank = SIZE_MAX;
    // Points into withVariant, which therefore has to live until the return copies the name.
    const std::string* best = nullptr;
    for (const auto& candidate : withVariant) {
        if (rt::ContentName::BaseName(candidate) != base) continue;
        const std::string_view variant = rt::ContentName::Variant(candidate);
        auto it = std::find(s.m_ActiveVariants.begin(), s.m_ActiveVariants.end(), variant);
        const size_t rank = it == s.m_ActiveVariants.end() ? unlisted : static_cast<size_t>(it - s.m_ActiveVariants.begin());
        if (rank < bestRank) {
            bestRank = rank;
            best = &candidate;
        }
    }
    if (!best) return name;
    if (bestRank == unlisted)
        Log(LogType::Warning, "Ambigious asset bundle variant chosen because there was no matching active variant: " + *best);
    return *best;
}

std::shared_ptr<AssetBundleLoadOperation> AssetBundleManager::LoadLevelAsync(const std::string& assetBundleName,
                                                                           const std::string& levelName,
                                                                           bool isAdditive) {
    Log(LogType::Info, "Loading " + levelName + " from " + assetBundleName + " bundle");
    // Remapped before loading, so the operation waits on the same name that the tables use.
    const std::string name = RemapVariantName(assetBundleName);
    LoadAssetBundle(name);
    // Registered even if the load was refused or cancelled just above; the operation learns that
    // from the manager when it is updated and ends itself.
    auto op = std::make_shared<AssetBundleLoadLevelOperation>(name, levelName, isAdditive);
    Register(op);
    return op;
}

std::shared_ptr<AssetBundleLoadAssetOperation> AssetBundleManager::LoadAssetAsync(const std::string& assetBundleName,
                                                                                 std::optional<std::string> assetName,
                                                                                 const std::string& type) {
    // Without an asset name the log shows the pattern instead, such as "*.json".
    Log(LogType::Info, "Loading " + assetName.value_or("*" + type) + " from " + assetBundleName + " bundle");
    const std::string name = RemapVariantName(assetBundleName);
    LoadAssetBundle(name);
    auto op = std::make_shared<AssetBundleLoadAssetOperationFull>(name, std::move(assetName), type);
    Register(op);
    return op;
}

// The list shares ownership, so an operation runs to its end even if the caller drops its pointer.
void AssetBundleManager::Register(std::shared_ptr<AssetBundleLoadOperation> op) {
    S().m_InProgressOperations.push_back(std::move(op));
}

// Null with an empty error means not ready yet. A failed dependency returns the archive together
// with an error, so callers must test the error before they use the pointer. The pointer stays
// valid while other archives come and go, as map nodes do not move, but not past the release of
// the archive's last hold.
LoadedAssetBundle* AssetBundleManager::GetLoadedAssetBundle(const std::string& assetBundleName, std::string& error,
                                                            bool& isCanceled) {
    auto& s = S();
    isCanceled = s.m_IsLoadingCanceled;
    error.clear();
    if (auto it = s.m_DownloadingErrors.find(assetBundleName); it != s.m_DownloadingErrors.end()) {
        error = it->second;
        return nullptr;
    }
    auto it = s.m_LoadedAssetBundles.find(assetBundleName);
    if (it == s.m_LoadedAssetBundles.end()) return nullptr;
    if (auto deps = s.m_Dependencies.find(assetBundleName); deps != s.m_Dependencies.end()) {
        // Dependencies are checked in order, so an error of a later one shows only once those
        // before it are open.
        for (const auto& d : deps->second) {
            if (auto e = s.m_DownloadingErrors.find(d); e != s.m_DownloadingErrors.end()) {
                error = e->second;
                return &it->second;
            }
            if (!s.m_LoadedAssetBundles.contains(d)) return nullptr;
        }
    }
    return &it->second;
}

void AssetBundleManager::Release(const std::string& name, const std::string& exceptSurfix) {
    auto& s = S();
    if (name.ends_with(exceptSurfix)) return;
    auto it = s.m_LoadedAssetBundles.find(name);
    if (it == s.m_LoadedAssetBundles.end()) {
        // A hold taken while it was still downloading goes with the release.
        if (auto p = s.m_PendingReferences.find(name); p != s.m_PendingReferences.end() && p->second > 0) --p->second;
        return;
    }
    // Other holders remain, so the archive stays open and its dependency list is kept for their
    // releases.
    if (--it->second.m_ReferencedCount > 0) return;
    if (it->second.m_AssetBundle) it->second.m_AssetBundle->Close();
    if (rt::Engine::HasCurrent()) rt::ArchiveScenes::Remove(name);
    s.m_LoadedAssetBundles.erase(it);
    s.m_Dependencies.erase(name);
    Log(LogType::Info, name + " has been unloaded successfully");
}

void AssetBundleManager::UnloadAssetBundle(const std::string& assetBundleName, const std::string& exceptSurfix) {
    auto& s = S();
    // A copy, because releasing the last hold erases the entry in m_Dependencies before the loop
    // below runs.
    std::vector<std::string> deps;
    if (auto it = s.m_Dependencies.find(assetBundleName); it != s.m_Dependencies.end()) deps = it->second;
    Release(assetBundleName, exceptSurfix);
    // Runs even if the archive itself stays open, matching the loads: two loads give each
    // dependency 2 holds, and one unload brings them back to 1.
    for (const auto& d : deps) Release(d, exceptSurfix);
}

// The request is not entered in m_DownloadingWWWs. CancelLoading and AbortDownloads do not reach
// it, its archive never joins the loaded table, and the caller has to keep and send it.
std::shared_ptr<AssetBundleRequest> AssetBundleManager::DownloadAssetBundleAsync(const std::string& assetBundleName,
                                                                                 const rt::Hash128& version) {
    auto& s = S();
    Log(LogType::Info, "Downloading " + assetBundleName);
    const std::string name = RemapVariantName(assetBundleName);
    rt::ArchiveDownload::Options options;
    options.cache = AssetBundleUtils::CurrentCache();
    options.hash = version;
    // The manifest is optional here; without it, or without an entry for the name, no expected
    // size or digest is set.
    if (s.m_AssetBundleManifest)
        if (const rt::ManifestEntry* e = s.m_AssetBundleManifest->Find(name)) {
            options.expected.size = e->size;
            options.expected.sha256 = e->sha256;
        }
    rt::Log::Debug("{}: version={}", name, version.ToString());
    // An unsafe name is refused by the download itself, before it reaches a URL or a path.
    return std::make_shared<AssetBundleRequest>(s.m_BaseDownloadingURL + name, name, options);
}

// Asks by name alone, with neither a hash nor variant remapping, so the caller passes the exact
// archive name. Without a cache the answer is false.
bool AssetBundleManager::IsAssetBundleCached(const std::string& assetBundleName) {
    rt::ArchiveCache* cache = AssetBundleUtils::CurrentCache();
    return cache && cache->IsCached(assetBundleName);
}

void AssetBundleManager::CancelLoading() {
    S().m_IsLoadingCanceled = true;
    AbortDownloads();
}

// Entries stay in the table after the abort. The next FinishDownloads removes them and records an
// error for each that ended as aborted, which is how waiting operations hear of it.
void AssetBundleManager::AbortDownloads() {
    for (auto& [name, request] : S().m_DownloadingWWWs)
        if (request && !request->isDone()) request->Abort();
}

// Needed before a failed archive can be used after a retry within the same session, since a
// recorded error hides a later success.
void AssetBundleManager::ClearDownloadingErrors() { S().m_DownloadingErrors.clear(); }

bool AssetBundleManager::GetIsReadyToStart() {
    auto& s = S();
    rt::Log::Debug(
        "AssetBundleManager.GetIsReadyToStart:\n downloading={}\n operations={}\n loaded={}\n isProcessing={}\n canceled={}",
        s.m_DownloadingWWWs.size(), s.m_InProgressOperations.size(), s.m_LoadedAssetBundles.size(), s._isProcessing,
        s.m_IsLoadingCanceled);
    // Loaded archives count too, so this stays false until the last hold on each is released. The
    // cancel flag is only logged and does not affect the answer.
    return s.m_DownloadingWWWs.empty() && s.m_InProgressOperations.empty() && s.m_LoadedAssetBundles.empty() &&
           !s._isProcessing;
}

bool AssetBundleManager::isProcessing() { return S()._isProcessing; }
void AssetBundleManager::set_isProcessing(bool v) { S()._isProcessing = v; }
bool AssetBundleManager::useCaching() { return S()._useCaching; }
void AssetBundleManager::set_useCaching(bool v) {
    if (S()._useCaching != v) S()._useCaching = v;
}
bool AssetBundleManager::progressViewVisible() { return S()._pressViewVisible; }
void AssetBundleManager::set_progressViewVisible(bool v) {
    auto& s = S();
    // A repeated call with the same value must stop here, or a second additive "Progress" scene
    // would be loaded over the first.
    if (s._pressViewVisible == v) return;
    s._pressViewVisible = v;
    // The flag is already stored by now, so progressViewVisible answers correctly without an
    // engine too.
    if (!rt::Engine::HasCurrent()) return;
    if (v)
        rt::SceneManager::LoadSceneAsync("Progress", rt::LoadSceneMode::Additive);
    else if (rt::SceneManager::GetSceneByName("Progress"))
        rt::SceneManager::UnloadSceneAsync("Progress");
}
bool AssetBundleManager::IsLoadindCanceled() { return S().m_IsLoadingCanceled; }

// Errors pass in both modes. Info and warnings share the debug level and are dropped under
// JustErrors.
void AssetBundleManager::Log(LogType logType, const std::string& text) {
    if (logType == LogType::Error)
        rt::Log::Error("[AssetBundleManager] {}", text);
    else if (S().m_LogMode == LogMode::All)
        rt::Log::Debug("[AssetBundleManager] {}", text);
}
AssetBundleManager::LogMode AssetBundleManager::logMode() { return S().m_LogMode; }
void AssetBundleManager::set_logMode(LogMode mode) { S().m_LogMode = mode; }

// Points into the shared state, so do not keep it across Initialize, SetManifest or ResetForTests.
const rt::Manifest* AssetBundleManager::manifest() {
    return S().m_AssetBundleManifest ? &*S().m_AssetBundleManifest : nullptr;
}
void AssetBundleManager::SetManifest(std::optional<rt::Manifest> manifest) { S().m_AssetBundleManifest = std::move(manifest); }
// The order is the preference: RemapVariantName favours earlier entries. Changing the list does
// not rename archives that are already loaded.
std::vector<std::string>& AssetBundleManager::ActiveVariants() { return S().m_ActiveVariants; }
const std::map<std::string, std::vector<std::string>>& AssetBundleManager::Dependencies() { return S().m_Dependencies; }
int AssetBundleManager::ReferenceCount(const std::string& assetBundleName) {
    auto& s = S();
    if (auto it = s.m_LoadedAssetBundles.find(assetBundleName); it != s.m_LoadedAssetBundles.end())
        return it->second.m_ReferencedCount;
    if (s.m_DownloadingWWWs.contains(assetBundleName)) {
        auto p = s.m_PendingReferences.find(assetBundleName);
        // Gives the count the archive will open with, using the same sum as FinishDownloads: the
        // request's own hold plus the pending ones.
        return 1 + (p == s.m_PendingReferences.end() ? 0 : p->second);
    }
    return 0;
}
size_t AssetBundleManager::DownloadsInFlight() { return S().m_DownloadingWWWs.size(); }
size_t AssetBundleManager::OperationsInProgress() { return S().m_InProgressOperations.size(); }

// Sorts ended downloads into the loaded or the error table. Names are collected first and erased
// after the loop, because erasing the current entry would break the iteration.
void AssetBundleManager::FinishDownloads() {
    auto& s = S();
    std::vector<std::string> done;
    for (auto& [name, request] : s.m_DownloadingWWWs) {
        if (!request) {
            done.push_back(name);
            continue;
        }
        if (!request->isDone()) {
            // Reaches downloads still running after a cancel. The entry is collected on a later
            // pass, once it reports that it is done.
            if (s.m_IsLoadingCanceled) request->Abort();
            continue;
        }
        done.push_back(name);
        const std::string url = LogUrl(request->url());
        using E = rt::ArchiveDownload::Error;
        std::string error;
        switch (request->error()) {
            case E::None: break;
            case E::Http: error = "Http error while downloading " + name + "."; break;
            case E::Aborted: error = "Network error while downloading " + name + "."; break;
            case E::Network:
            case E::Timeout:
                error = "Failed downloading bundle " + name + " from " + url + ": " + request->errorText();
                break;
            case E::Invalid: error = name + " is not a valid asset bundle."; break;
        }
        // A download can end without an error and still have no archive; it is treated as invalid
        // so that no empty entry reaches the loaded table.
        if (error.empty() && !request->archive()) error = name + " is not a valid asset bundle.";
        if (!error.empty()) {
            s.m_DownloadingErrors.try_emplace(name, error);
            continue;
        }
        // Starts at 1 for the load that created the request, then adds the holds taken while it
        // ran.
        int holds = 1;
        if (auto p = s.m_PendingReferences.find(name); p != s.m_PendingReferences.end()) {
            holds += p->second;
            s.m_PendingReferences.erase(p);
        }
        s.m_LoadedAssetBundles[name] = LoadedAssetBundle{request->archive(), holds};
        rt::ArchiveCache* cache = request->options().cache;
        if (s._useCaching && cache) {
            // Only logs for the manifest and removes no other versions of it, since different
            // content versions keep their own.
            if (name == s._manifestName) {
                rt::Log::Debug("Caching.IsVersionCached({}, {})={}", request->name(), request->options().hash.ToString(),
                               cache->IsVersionCached(request->name(), request->options().hash));
                rt::Log::Debug("downloading a manifest done: URL={}", LogUrl(s.m_BaseDownloadingURL));
            } else if (s.m_AssetBundleManifest) {
                const int count = cache->VersionCount(name);
                rt::Log::Debug("CacheVersionCount({}): {}", name, count);
                // With a single cached version there is nothing older to remove. Otherwise the
                // manifest's hash names the version to keep.
                if (count >= 2 &&
                    cache->RemoveOtherVersions(name, s.m_AssetBundleManifest->GetAssetBundleHash(name)) > 0)
                    rt::Log::Debug("ClearOtherCachedVersions of {}", name);
            }
        }
    }
    for (const auto& name : done) {
        s.m_DownloadingWWWs.erase(name);
        // Holds of a download that failed go with it.
        if (s.m_DownloadingErrors.contains(name)) s.m_PendingReferences.erase(name);
    }
}

// Downloads are finished first, so operations can use an archive in the same frame it opens.
void AssetBundleManager::Update() {
    auto& s = S();
    FinishDownloads();
    // Walks by index and holds a copy of the pointer, so an operation that registers another
    // during its Update does no harm when the vector grows. After an erase the index stays,
    // because the next operation has moved into that place.
    for (size_t i = 0; i < s.m_InProgressOperations.size();) {
        auto op = s.m_InProgressOperations[i];
        if (!op || !op->Update())
            s.m_InProgressOperations.erase(s.m_InProgressOperations.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
    }
}

RT_REGISTER_COMPONENT(AssetBundleManager);

}  // namespace sushi
