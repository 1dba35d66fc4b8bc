#pragma once
#include <cstdint>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/content/Hash128.h"

namespace rt {

class Archive;

// Downloaded archives of one cache name ("main"), stored by archive name and version hash in
// a folder under the data directory. Nothing enters unverified; the least recently used
// versions go first when the byte limit is reached. The use order survives restarts.
class ArchiveCache {
public:
    // What a stored archive must match. An empty checksum or a missing size is not checked;
    // the bytes must always be a sound zip.
    struct Expected {
        std::optional<uint64_t> size;
        std::string sha256;
    };

    // The folder every cache lives in: <data directory>/ContentCache.
    static std::filesystem::path RootPath();
    // Opens (creating when missing) the cache of that name; none when the name is not a safe
    // single segment or the folder cannot be made.
    static std::unique_ptr<ArchiveCache> Open(std::string_view cacheName);

    ~ArchiveCache();
    ArchiveCache(const ArchiveCache&) = delete;
    ArchiveCache& operator=(const ArchiveCache&) = delete;

    const std::string& name() const { return _name; }
    const std::filesystem::path& path() const { return _dir; }

    bool IsVersionCached(std::string_view archive, const Hash128& hash) const;
    bool IsCached(std::string_view archive) const { return VersionCount(archive) > 0; }
    int VersionCount(std::string_view archive) const;
    std::vector<Hash128> Versions(std::string_view archive) const;
    std::vector<std::string> ArchiveNames() const;

    bool RemoveVersion(std::string_view archive, const Hash128& hash);
    // Removes every version but `keep`; returns how many went.
    int RemoveOtherVersions(std::string_view archive, const Hash128& keep);
    int RemoveAllVersions(std::string_view archive);
    bool ClearAll();

    uint64_t BytesUsed() const { return _bytesUsed; }
    uint64_t MaximumBytes() const { return _maxBytes; }
    // Lowering the limit evicts at once.
    void SetMaximumBytes(uint64_t bytes);

    // Verifies and stores one version (through a temporary file and a rename). False, with a
    // log line and `why`, when the bytes do not match, are not a sound zip, or exceed the limit.
    bool Store(std::string_view archive, const Hash128& hash, std::string_view bytes, const Expected& expected,
               std::string* why = nullptr);

    // The same for a file already on disk (a download streamed into IncomingPath): checked in
    // place, then renamed into the cache. The file is gone afterwards either way.
    // `sha256` is the file's digest when the caller took it already (hex), else empty.
    bool StoreFile(std::string_view archive, const Hash128& hash, const std::filesystem::path& file,
                   const Expected& expected, std::string* why = nullptr, const std::string& sha256 = {});
    // StoreFile's checks of the bytes alone (size, checksum, every entry reading back): no
    // cache is touched, so any thread may run them. Empty when the file passes, else why not.
    static std::string CheckFile(std::string_view archive, const std::filesystem::path& file, const Expected& expected,
                                 const std::string& sha256 = {});
    // StoreFile for a file CheckFile already judged: `failure` is its answer.
    bool StoreCheckedFile(std::string_view archive, const Hash128& hash, const std::filesystem::path& file,
                          const std::string& failure, std::string* why = nullptr);
    // A fresh name in this cache's folder for a download on its way in; what a killed run left
    // there goes when the cache is next opened.
    std::filesystem::path IncomingPath(std::string_view archive);

    // The stored file of a version (and it counts as used), or none.
    std::optional<std::filesystem::path> PathOf(std::string_view archive, const Hash128& hash);
    std::shared_ptr<Archive> OpenArchive(std::string_view archive, const Hash128& hash);

    // The index (the use order) changes in memory and reaches the disk here, once for a batch
    // of changes (an update, a scene load), written off the calling thread; also when the
    // cache goes. The files are the truth, so an index a kill kept from the disk costs only
    // the use order of the latest changes.
    void CommitIndex();

private:
    struct Item {
        uint64_t size = 0;
        uint64_t lastUsed = 0;
    };

    ArchiveCache(std::string name, std::filesystem::path dir);
    std::filesystem::path FileOf(std::string_view archive, const Hash128& hash) const;
    void Scan();
    void Touch(Item& item);
    bool Erase(const std::string& archive, const Hash128& hash);
    void Evict(std::string_view keepArchive, const Hash128& keepHash);

    std::string _name;
    std::filesystem::path _dir;
    std::map<std::string, std::map<Hash128, Item>, std::less<>> _items;
    uint64_t _bytesUsed = 0;
    uint64_t _maxBytes = std::numeric_limits<uint64_t>::max();
    uint64_t _clock = 0;
    uint64_t _incoming = 0;
    bool _indexChanged = false;
};

}  // namespace rt
