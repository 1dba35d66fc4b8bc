/*
 * Keeps versions of zip archives on disk under a size limit, one folder per archive name and one
 * file per hash, and drops the least recently used when the limit is passed. Open scans the
 * folders into _items and _bytesUsed, which then answer lookups without going to the disk. Store
 * and StoreFile check a download, put it under its final name, record it and call Evict. The use
 * order comes from _clock, a counter that Touch raises, and CommitIndex saves it when
 * _indexChanged is set.
 */
#include "runtime/content/ArchiveCache.h"

#include <nlohmann/json.hpp>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "runtime/core/KillPoint.h"
#include "runtime/content/Archive.h"
#include "runtime/content/ContentName.h"
#include "runtime/content/Sha256.h"
#include "runtime/core/Log.h"
#include "runtime/platform/BackgroundWrites.h"
#include "runtime/platform/DataDirectory.h"

namespace fs = std::filesystem;

namespace rt {
namespace {
constexpr const char* kIndex = "index.json";
constexpr const char* kArchives = "archives";

bool CheckName(std::string_view cache, std::string_view archive) {
    if (ContentName::IsSafeArchiveName(archive)) return true;
    Log::Warning("ArchiveCache {}: refused the archive name '{}'", cache, archive);
    return false;
}
}  // namespace

fs::path ArchiveCache::RootPath() { return DataDirectory::Path() / "ContentCache"; }

// Returns null when the name is refused or the folder cannot be made. The wait for pending writes
// has to come before Scan, which could otherwise read an index older than the last commit.
std::unique_ptr<ArchiveCache> ArchiveCache::Open(std::string_view cacheName) {
    if (!ContentName::IsSafeArchiveName(cacheName)) {
        Log::Error("ArchiveCache: refused the cache name '{}'", cacheName);
        return nullptr;
    }
    fs::path dir = RootPath() / std::string(cacheName);
    std::error_code ec;
    fs::create_directories(dir / kArchives, ec);
    if (ec) {
        Log::Error("ArchiveCache {}: cannot create {}: {}", cacheName, dir.string(), ec.message());
        return nullptr;
    }
    // An index of this cache may still be on its way to the disk.
    BackgroundWrites::WaitIdle();
    std::unique_ptr<ArchiveCache> c(new ArchiveCache(std::string(cacheName), dir));
    fs::remove_all(dir / "incoming", ec);  // half downloads of a run that did not end
    c->Scan();
    return c;
}

ArchiveCache::ArchiveCache(std::string name, fs::path dir) : _name(std::move(name)), _dir(std::move(dir)) {}

// Scan relies on this shape: 32 characters of hash and ".zip" make the 36 it tests for.
fs::path ArchiveCache::FileOf(std::string_view archive, const Hash128& hash) const {
    return _dir / kArchives / std::string(archive) / (hash.ToString() + ".zip");
}

// The files are the truth; the index only remembers the use order. Leftovers of interrupted
// writes are removed.
void ArchiveCache::Scan() {
    std::map<std::string, std::map<std::string, uint64_t>> used;
    if (auto text = ReadFile(_dir / kIndex, 64u << 20)) {
        auto doc = nlohmann::json::parse(*text, nullptr, false);
        if (doc.is_object() && doc.contains("entries") && doc["entries"].is_array()) {
            if (doc.contains("clock") && doc["clock"].is_number_unsigned()) _clock = doc["clock"].get<uint64_t>();
            for (const auto& e : doc["entries"]) {
                // A malformed record is skipped by itself; its file stays cached and just loses
                // its place in the use order.
                if (!e.is_object() || !e.contains("name") || !e.contains("hash") || !e.contains("lastUsed")) continue;
                if (!e["name"].is_string() || !e["hash"].is_string() || !e["lastUsed"].is_number_unsigned()) continue;
                used[e["name"].get<std::string>()][e["hash"].get<std::string>()] = e["lastUsed"].get<uint64_t>();
            }
        } else {
            Log::Warning("ArchiveCache {}: the index is damaged; the use order starts afresh", _name);
        }
    }
    std::error_code ec;
    const int archivesFd = ::open((_dir / kArchives).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (const auto& dirEntry : fs::directory_iterator(_dir / kArchives, ec)) {
        std::string archive = dirEntry.path().filename().string();
        if (!dirEntry.is_directory() || !ContentName::IsSafeArchiveName(archive)) {
            fs::remove_all(dirEntry.path(), ec);
            continue;
        }
        // Read through the folder's descriptor: a launch walks every archive's folder, and
        // whole-path lookups were half of an update check's main-thread time.
        const int fd = archivesFd >= 0 ? ::openat(archivesFd, archive.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1;
        DIR* folder = fd >= 0 ? ::fdopendir(fd) : nullptr;
        // fdopendir takes the descriptor over and closedir closes it, so it is closed by hand only
        // when fdopendir failed.
        if (!folder && fd >= 0) ::close(fd);
        std::vector<std::pair<std::string, uint64_t>> files;  // name, size; 0 size: not a file
        while (dirent* f = folder ? ::readdir(folder) : nullptr) {
            const std::string_view n = f->d_name;
            if (n == "." || n == "..") continue;
            struct stat st {};
            const bool regular = ::fstatat(fd, f->d_name, &st, 0) == 0 && S_ISREG(st.st_mode);
            // The size is stored plus one so that 0 can mean "not a regular file": an empty file
            // gives 1, a 10-byte file gives 11.
            files.emplace_back(std::string(n), regular ? static_cast<uint64_t>(st.st_size) + 1 : 0);
        }
        if (folder) ::closedir(folder);
        for (const auto& [file, sizePlusOne] : files) {
            std::optional<Hash128> hash;
            if (file.size() == 36 && file.ends_with(".zip")) hash = Hash128::Parse(file.substr(0, 32));
            if (!hash || sizePlusOne == 0) {
                fs::remove_all(dirEntry.path() / file, ec);
                continue;
            }
            Item item;
            item.size = sizePlusOne - 1;
            auto a = used.find(archive);
            if (a != used.end()) {
                auto h = a->second.find(hash->ToString());
                if (h != a->second.end()) item.lastUsed = h->second;
            }
            // The clock is raised to the highest stamp found, so the next Touch is newer even if
            // the saved clock lags behind: a saved 7 and a file stamped 9 give 9, then 10.
            _clock = std::max(_clock, item.lastUsed);
            _items[archive][*hash] = item;
            _bytesUsed += item.size;
        }
        // fs::remove deletes a folder only when it is empty, so one that could not be opened, and
        // so gave no items, keeps its files.
        if (!_items.contains(archive)) fs::remove(dirEntry.path(), ec);
    }
    if (archivesFd >= 0) ::close(archivesFd);
}

ArchiveCache::~ArchiveCache() { CommitIndex(); }

// Does nothing unless a change was flagged. The records are turned into text before they go to the
// background writer, so later changes to _items do not reach a write under way.
void ArchiveCache::CommitIndex() {
    if (!_indexChanged) return;
    _indexChanged = false;
    nlohmann::json doc;
    doc["clock"] = _clock;
    doc["entries"] = nlohmann::json::array();
    for (const auto& [archive, versions] : _items)
        for (const auto& [hash, item] : versions)
            doc["entries"].push_back({{"name", archive}, {"hash", hash.ToString()}, {"lastUsed", item.lastUsed}});
    BackgroundWrites::Write(_dir / kIndex, doc.dump());
}

void ArchiveCache::Touch(Item& item) { item.lastUsed = ++_clock; }

bool ArchiveCache::IsVersionCached(std::string_view archive, const Hash128& hash) const {
    auto a = _items.find(archive);
    return a != _items.end() && a->second.contains(hash);
}

int ArchiveCache::VersionCount(std::string_view archive) const {
    auto a = _items.find(archive);
    return a == _items.end() ? 0 : static_cast<int>(a->second.size());
}

std::vector<Hash128> ArchiveCache::Versions(std::string_view archive) const {
    std::vector<Hash128> out;
    if (auto a = _items.find(archive); a != _items.end())
        for (const auto& [h, item] : a->second) out.push_back(h);
    return out;
}

std::vector<std::string> ArchiveCache::ArchiveNames() const {
    std::vector<std::string> out;
    for (const auto& [name, v] : _items) out.push_back(name);
    return out;
}

// Deletes the file first and the record after, so a file that cannot be removed stays listed and
// counted. A file already gone is no error for fs::remove, and its record is dropped as usual. The
// last version takes the archive's folder and map entry with it. Setting _indexChanged is left to
// the callers.
bool ArchiveCache::Erase(const std::string& archive, const Hash128& hash) {
    auto a = _items.find(archive);
    if (a == _items.end()) return false;
    auto h = a->second.find(hash);
    if (h == a->second.end()) return false;
    std::error_code ec;
    fs::remove(FileOf(archive, hash), ec);
    if (ec) {
        Log::Warning("ArchiveCache {}: cannot remove {} {}: {}", _name, archive, hash.ToString(), ec.message());
        return false;
    }
    _bytesUsed -= h->second.size;
    a->second.erase(h);
    if (a->second.empty()) {
        fs::remove(_dir / kArchives / archive, ec);
        _items.erase(a);
    }
    return true;
}

bool ArchiveCache::RemoveVersion(std::string_view archive, const Hash128& hash) {
    if (!CheckName(_name, archive)) return false;
    bool removed = Erase(std::string(archive), hash);
    if (removed) _indexChanged = true;
    return removed;
}

int ArchiveCache::RemoveOtherVersions(std::string_view archive, const Hash128& keep) {
    if (!CheckName(_name, archive)) return 0;
    int n = 0;
    // Versions returns a copy, which lets Erase change the map during the loop.
    for (const auto& h : Versions(archive))
        if (h != keep && Erase(std::string(archive), h)) ++n;
    if (n) _indexChanged = true;
    return n;
}

int ArchiveCache::RemoveAllVersions(std::string_view archive) {
    if (!CheckName(_name, archive)) return 0;
    int n = 0;
    for (const auto& h : Versions(archive))
        if (Erase(std::string(archive), h)) ++n;
    if (n) _indexChanged = true;
    return n;
}

bool ArchiveCache::ClearAll() {
    std::error_code ec;
    fs::remove_all(_dir / kArchives, ec);
    bool ok = !ec;
    fs::create_directories(_dir / kArchives, ec);
    _items.clear();
    _bytesUsed = 0;
    _indexChanged = true;
    if (!ok) Log::Warning("ArchiveCache {}: could not clear every file", _name);
    return ok;
}

void ArchiveCache::SetMaximumBytes(uint64_t bytes) {
    _maxBytes = bytes;
    if (_bytesUsed > _maxBytes) {
        Evict({}, Hash128{});
        _indexChanged = true;
    }
}

// Removes the version with the lowest lastUsed until the total fits, passing over the one named by
// the arguments. With a limit of 100 and sizes 40, 50 and 40 stamped 1, 2 and 3, the total of 130
// drops to 90 after the first removal and the loop ends.
void ArchiveCache::Evict(std::string_view keepArchive, const Hash128& keepHash) {
    while (_bytesUsed > _maxBytes) {
        const std::string* oldestName = nullptr;
        Hash128 oldestHash;
        uint64_t oldest = std::numeric_limits<uint64_t>::max();
        for (const auto& [archive, versions] : _items)
            for (const auto& [hash, item] : versions) {
                if (archive == keepArchive && hash == keepHash) continue;
                if (item.lastUsed < oldest) oldest = item.lastUsed, oldestName = &archive, oldestHash = hash;
            }
        if (!oldestName) return;
        // A copy, because Erase may remove the map entry that owns the string oldestName points
        // to.
        std::string name = *oldestName;
        Log::Info("ArchiveCache {}: evicted {} {}", _name, name, oldestHash.ToString());
        // Without this return, a file that cannot be deleted would be picked again forever.
        if (!Erase(name, oldestHash)) return;
    }
}

// The checks run before anything is written, the size before the hash and the hash before the full
// unzip, so a download that fails one leaves the cached versions as they were.
bool ArchiveCache::Store(std::string_view archive, const Hash128& hash, std::string_view bytes,
                         const Expected& expected, std::string* why) {
    auto refuse = [&](std::string reason) {
        Log::Error("ArchiveCache {}: refused {} {}: {}", _name, archive, hash.ToString(), reason);
        if (why) *why = std::move(reason);
        return false;
    };
    if (!ContentName::IsSafeArchiveName(archive)) return refuse("unsafe archive name");
    if (expected.size && *expected.size != bytes.size())
        return refuse("size " + std::to_string(bytes.size()) + " instead of " + std::to_string(*expected.size));
    if (!expected.sha256.empty() && Sha256::HexOf(bytes) != expected.sha256) return refuse("checksum mismatch");
    std::string zipWhy;
    if (!Archive::Verify(bytes, &zipWhy)) return refuse("not a sound zip: " + zipWhy);
    // Evict passes over the new version, so it has to fit by itself; removing others is then
    // enough to get under the limit.
    if (bytes.size() > _maxBytes) return refuse("larger than the cache limit");

    if (!WriteFileAtomic(FileOf(archive, hash), bytes)) return refuse("cannot write the file");
    auto& versions = _items[std::string(archive)];
    // Storing a hash again replaces its file, so the old size is taken off first and not counted
    // twice.
    if (auto old = versions.find(hash); old != versions.end()) _bytesUsed -= old->second.size;
    Item& item = versions[hash];
    item.size = bytes.size();
    Touch(item);
    _bytesUsed += item.size;
    Evict(archive, hash);
    _indexChanged = true;
    return true;
}

// The counter gives two downloads of one archive separate files. The folder lies next to the
// archives one, so a finished file can be renamed into place rather than copied.
fs::path ArchiveCache::IncomingPath(std::string_view archive) {
    std::error_code ec;
    fs::create_directories(_dir / "incoming", ec);
    return _dir / "incoming" / (std::string(archive) + "." + std::to_string(++_incoming) + ".part");
}

// Returns an empty string when the file passes, else the reason, and uses none of the cache's
// records. A non-empty `sha256` is a digest the caller already has and is compared as it stands;
// without it the file is hashed here in pieces of 64 KiB.
std::string ArchiveCache::CheckFile(std::string_view archive, const fs::path& file, const Expected& expected,
                                    const std::string& sha256) {
    std::error_code ec;
    const uint64_t size = fs::file_size(file, ec);
    if (ec) return "the download is not on disk";
    if (expected.size && *expected.size != size)
        return "size " + std::to_string(size) + " instead of " + std::to_string(*expected.size);
    if (!expected.sha256.empty() && !sha256.empty()) {
        if (sha256 != expected.sha256) return "checksum mismatch";
    } else if (!expected.sha256.empty()) {
        std::FILE* f = std::fopen(file.c_str(), "rb");
        if (!f) return "cannot read the download";
        Sha256 digest;
        std::vector<char> buf(1 << 16);
        size_t n;
        while ((n = std::fread(buf.data(), 1, buf.size(), f)) > 0) digest.Update(buf.data(), n);
        std::fclose(f);
        if (Sha256::ToHex(digest.Finish()) != expected.sha256) return "checksum mismatch";
    }
    // Every entry must read back with its CRC, one at a time.
    auto zip = Archive::OpenFile(file, std::string(archive));
    if (!zip) return "not a sound zip";
    for (const auto& entry : zip->Entries())
        if (!zip->Read(entry)) return "not a sound zip: " + entry + " does not read back";
    return {};
}

bool ArchiveCache::StoreFile(std::string_view archive, const Hash128& hash, const fs::path& file,
                             const Expected& expected, std::string* why, const std::string& sha256) {
    return StoreCheckedFile(archive, hash, file, CheckFile(archive, file, expected, sha256), why);
}

// Takes the verdict of CheckFile, where an empty `failure` means the file passed. The file is used
// up either way: a refusal deletes it and success moves it.
bool ArchiveCache::StoreCheckedFile(std::string_view archive, const Hash128& hash, const fs::path& file,
                                    const std::string& failure, std::string* why) {
    std::error_code ec;
    auto refuse = [&](std::string reason) {
        fs::remove(file, ec);
        Log::Error("ArchiveCache {}: refused {} {}: {}", _name, archive, hash.ToString(), reason);
        if (why) *why = std::move(reason);
        return false;
    };
    if (!ContentName::IsSafeArchiveName(archive)) return refuse("unsafe archive name");
    if (!failure.empty()) return refuse(failure);
    const uint64_t size = fs::file_size(file, ec);
    if (ec) return refuse("the download is not on disk");
    if (size > _maxBytes) return refuse("larger than the cache limit");
    const fs::path dest = FileOf(archive, hash);
    fs::create_directories(dest.parent_path(), ec);
    KillPoint::Write("archive before rename", std::string(archive));
    // The rename puts the file in place in one step, over an older one of the same hash, and the
    // records follow. If the process ends in between, the next Scan finds the file by its name.
    fs::rename(file, dest, ec);
    if (ec) return refuse("cannot move the file into the cache: " + ec.message());
    KillPoint::Write("archive renamed", std::string(archive));
    auto& versions = _items[std::string(archive)];
    if (auto old = versions.find(hash); old != versions.end()) _bytesUsed -= old->second.size;
    Item& item = versions[hash];
    item.size = size;
    Touch(item);
    _bytesUsed += item.size;
    Evict(archive, hash);
    _indexChanged = true;
    return true;
}

// Asking for the path counts as a use and puts the version last in line for eviction, which
// IsVersionCached does not. The answer comes from the records, not the disk.
std::optional<fs::path> ArchiveCache::PathOf(std::string_view archive, const Hash128& hash) {
    if (!CheckName(_name, archive)) return std::nullopt;
    auto a = _items.find(archive);
    if (a == _items.end()) return std::nullopt;
    auto h = a->second.find(hash);
    if (h == a->second.end()) return std::nullopt;
    Touch(h->second);
    _indexChanged = true;
    return FileOf(archive, hash);
}

// Null when the version is not cached or its file does not open as a sound zip; the second case
// leaves the version in the cache.
std::shared_ptr<Archive> ArchiveCache::OpenArchive(std::string_view archive, const Hash128& hash) {
    auto p = PathOf(archive, hash);
    if (!p) return nullptr;
    return Archive::OpenFile(*p, std::string(archive));
}

}  // namespace rt
