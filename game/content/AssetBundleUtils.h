#pragma once
#include <filesystem>
#include <functional>
#include <string>

#include "runtime/content/ArchiveCache.h"
#include "runtime/content/Hash128.h"
#include "runtime/core/Routine.h"

namespace sushi {

// Prepares the asset bundle manager and the archive cache before each use, and keeps the
// random version hashes under which each local content version's manifest is cached.
class AssetBundleUtils {
public:
    // Timed routine: base URL, active variant, cache; then `callback`.
    static rt::Routine InitAssetBundleManager(std::string baseUrl, std::string cachePath, std::function<void()> callback);

    // The cache of that folder under the cache root (made, with its size limit, on first use);
    // null when the path is not a plain folder name or the folder cannot be made.
    static rt::ArchiveCache* GetCacheByPath(const std::string& path);
    static std::filesystem::path GetCacheRootPath();
    // The cache downloads are written to; null before InitAssetBundleManager chose one.
    static rt::ArchiveCache* CurrentCache();
    static void SetCurrentCache(rt::ArchiveCache* cache);
    static void DumpCacheInfo();
    // Megabytes with one decimal and grouped thousands: "3,624.0".
    static std::string MegabytesText(uint64_t bytes);
    // Empties every cache opened so far, and the main one.
    static bool ClearAllCaches();
    // Hands what changed in the caches' indexes to the disk: once at the end of each update and
    // each scene load, never once per archive.
    static void CommitCaches();

    // The manifest hash of a local content version, stored under prefsKey + "_HASH_for_" + n;
    // made and stored when absent, empty or unreadable.
    static rt::Hash128 GetManifestHashVersionByIntVersion(const std::string& prefsKey, int intVersion);
    static rt::Hash128 GetManifestHashVersion(const std::string& prefsKey);
    static void DeleteManifestHashVersion(const std::string& prefsKey, int intVersion);
    static std::string HashKey(const std::string& prefsKey, int intVersion);
    static rt::Hash128 GenerateHash();

    static void ResetForTests();
};

}  // namespace sushi
