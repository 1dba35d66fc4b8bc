/*
 * Keeps the opened archive caches for the whole process, with one of them chosen as current, and
 * the stored hashes under which manifests are cached. InitAssetBundleManager sets the source
 * address and variant, then opens a cache by folder name and makes it current for later downloads.
 * Opened caches are reused as long as their folder exists. A manifest hash is drawn at random once
 * per version number and kept in the player prefs, so later runs get the same value.
 */
#include "game/content/AssetBundleUtils.h"

#include <climits>
#include <map>
#include <memory>

#include "game/app/AppConfig.h"
#include "game/app/DeviceUtils.h"
#include "game/content/AssetBundleManager.h"
#include "game/util/Utils.h"
#include "runtime/content/ContentName.h"
#include "runtime/core/Application.h"
#include "runtime/core/Log.h"
#include "runtime/core/Random.h"
#include "runtime/platform/PlayerPrefs.h"

namespace sushi {
namespace {

// The map owns the caches and current merely points at one of them, so it must be cleared before
// its owner is erased.
struct CacheState {
    std::map<std::string, std::unique_ptr<rt::ArchiveCache>> caches;
    rt::ArchiveCache* current = nullptr;
    std::filesystem::path root;
};

CacheState& C() {
    // Built on first use, so it does not depend on the order in which static objects of other
    // sources are set up.
    static CacheState s;
    return s;
}

const bool g_reset = rt::Application::AddResetHook([] { AssetBundleUtils::ResetForTests(); });

}  // namespace

void AssetBundleUtils::ResetForTests() {
    (void)g_reset;
    C().current = nullptr;
    C().caches.clear();
    C().root.clear();
}

rt::Routine AssetBundleUtils::InitAssetBundleManager(std::string baseUrl, std::string cachePath,
                                                     std::function<void()> callback) {
    AssetBundleManager::SetSourceAssetBundleURL(baseUrl);
    // The variant is added only to an empty list, so repeated updates do not pile up duplicates.
    if (AssetBundleManager::ActiveVariants().empty())
        AssetBundleManager::ActiveVariants().push_back(DeviceUtils::ScreenVariantName(DeviceUtils::GetScreenVariant()));
    // The runtime's cache is ready as soon as it is opened; the wait stays for its shape.
    co_await rt::NextFrame();
    // When the cache cannot be opened, the previous current cache stays chosen and the callback
    // still runs.
    if (rt::ArchiveCache* cache = GetCacheByPath(cachePath)) {
        SetCurrentCache(cache);
        DumpCacheInfo();
    } else {
        rt::Log::Error("InitAssetBundleManager: cache is invalid; cache path={}", cachePath);
    }
    if (callback) callback();
}

std::filesystem::path AssetBundleUtils::GetCacheRootPath() {
    auto& c = C();
    std::error_code ec;
    // The folder is checked on each call, not just the first, so a root deleted while the game
    // runs is made again.
    if (c.root.empty() || !std::filesystem::is_directory(c.root, ec)) {
        c.root = rt::ArchiveCache::RootPath();
        if (!std::filesystem::is_directory(c.root, ec)) {
            std::filesystem::create_directories(c.root, ec);
            rt::Log::Debug("create a directory for a default cache:{}", c.root.string());
        }
    }
    return c.root;
}

rt::ArchiveCache* AssetBundleUtils::GetCacheByPath(const std::string& path) {
    auto& c = C();
    const std::filesystem::path dir = GetCacheRootPath() / path;
    if (auto it = c.caches.find(path); it != c.caches.end()) {
        std::error_code ec;
        if (std::filesystem::is_directory(dir, ec)) return it->second.get();
        // Without this, current would point at a cache freed by the erase below.
        if (c.current == it->second.get()) c.current = nullptr;
        c.caches.erase(it);  // its folder went: open it afresh
    }
    // Only a plain folder name gets past here, which keeps the cache inside the root.
    if (!rt::ContentName::IsSafeArchiveName(path)) {
        rt::Log::Error("AssetBundleUtils: '{}' is not a cache folder name", path);
        return nullptr;
    }
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) rt::Log::Debug("create a directory for a cache: {}", dir.string());
    auto cache = rt::ArchiveCache::Open(path);
    if (!cache) return nullptr;
    // A folder without an entry in the table keeps the limit the cache was opened with.
    if (auto limit = AppConfig::MAX_CACHE_SIZES.find(path); limit != AppConfig::MAX_CACHE_SIZES.end())
        cache->SetMaximumBytes(static_cast<uint64_t>(limit->second));
    rt::ArchiveCache* raw = cache.get();
    c.caches[path] = std::move(cache);
    return raw;
}

rt::ArchiveCache* AssetBundleUtils::CurrentCache() { return C().current; }
void AssetBundleUtils::SetCurrentCache(rt::ArchiveCache* cache) { C().current = cache; }

std::string AssetBundleUtils::MegabytesText(uint64_t bytes) {
    return Utils::GroupDigits(fmt::format("{:.1f}", static_cast<double>(bytes) / 1048576.0));
}

void AssetBundleUtils::DumpCacheInfo() {
    rt::ArchiveCache* cache = CurrentCache();
    if (!cache) return;
    rt::Log::Debug("CachePath:{}", cache->path().string());
    rt::Log::Debug("CacheSize:{}MB / {}MB", MegabytesText(cache->BytesUsed()), MegabytesText(cache->MaximumBytes()));
}

bool AssetBundleUtils::ClearAllCaches() {
    bool ok = true;
    // Opens the main cache if nothing has used it in this run, so that content from earlier runs
    // is emptied too.
    if (!C().caches.contains(AppConfig::CACHE_PATH_MAIN)) GetCacheByPath(AppConfig::CACHE_PATH_MAIN);
    // ClearAll stands left of the && so that it still runs for the remaining caches after one has
    // failed.
    for (auto& [path, cache] : C().caches) ok = cache->ClearAll() && ok;
    return ok;
}

void AssetBundleUtils::CommitCaches() {
    for (auto& [path, cache] : C().caches) cache->CommitIndex();
}

std::string AssetBundleUtils::HashKey(const std::string& prefsKey, int intVersion) {
    return prefsKey + "_HASH_for_" + std::to_string(intVersion);
}

rt::Hash128 AssetBundleUtils::GetManifestHashVersionByIntVersion(const std::string& prefsKey, int intVersion) {
    const std::string key = HashKey(prefsKey, intVersion);
    const std::string stored = rt::PlayerPrefs::GetString(key);
    if (!stored.empty()) {
        // Returning the stored hash lets a repeated attempt at the same version recognise the
        // manifest its predecessor left in the cache.
        if (auto hash = rt::Hash128::Parse(stored)) return *hash;
        rt::Log::Warning("AssetBundleUtils: {} holds '{}', not a version hash; making a new one", key, stored);
    }
    // A run with a fixed seed draws the same hashes at every launch: a new version's hash must
    // differ from its neighbours', or the next version would find this one's manifest cached
    // and never ask the server again.
    auto neighbour = [&](int v) { return rt::Hash128::Parse(rt::PlayerPrefs::GetString(HashKey(prefsKey, v))); };
    const auto before = neighbour(intVersion - 1), after = neighbour(intVersion + 1);
    rt::Hash128 hash = GenerateHash();
    // Draws again, up to 16 times, while the hash is invalid or equals a neighbour's. For version
    // 5, those are the hashes stored for 4 and 6; an absent or unreadable one is ignored.
    for (int i = 0; i < 16 && ((before && *before == hash) || (after && *after == hash) || !hash.IsValid()); ++i)
        hash = GenerateHash();
    rt::PlayerPrefs::SetString(key, hash.ToString());
    rt::PlayerPrefs::Save();
    return hash;
}

rt::Hash128 AssetBundleUtils::GetManifestHashVersion(const std::string& prefsKey) {
    // With no number stored this asks for version 0, and a hash for it is made and saved if there
    // is none, so this getter can write.
    return GetManifestHashVersionByIntVersion(prefsKey, rt::PlayerPrefs::GetInt(prefsKey, 0));
}

void AssetBundleUtils::DeleteManifestHashVersion(const std::string& prefsKey, int intVersion) {
    const std::string key = HashKey(prefsKey, intVersion);
    if (rt::PlayerPrefs::HasKey(key)) rt::PlayerPrefs::DeleteKey(key);
}

rt::Hash128 AssetBundleUtils::GenerateHash() {
    uint32_t w[4];
    // The cast maps negative draws to the upper half of the unsigned range, so -1 becomes
    // 4294967295 and the top bit varies as well.
    for (auto& v : w) v = static_cast<uint32_t>(rt::Random::Stream("content").Range(INT_MIN, INT_MAX));
    return rt::Hash128::FromWords(w[0], w[1], w[2], w[3]);
}

}  // namespace sushi
