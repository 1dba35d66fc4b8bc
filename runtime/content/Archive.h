#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct zip;

namespace rt {

class Archive;

// One named entry read out of an archive.
struct ArchiveEntry {
    std::string name;
    std::string bytes;
};

// A read that completes on a later frame (the content service finishes it at the start of the
// frame's update). Holds its archive open until then.
class ArchiveRequest {
public:
    bool isDone() const { return _done; }
    bool ok() const { return _done && _error.empty(); }
    const std::string& error() const { return _error; }
    // The entries read: one for a named read, every match for a read by extension.
    const std::vector<ArchiveEntry>& entries() const { return _entries; }
    const ArchiveEntry* first() const { return _entries.empty() ? nullptr : &_entries.front(); }
    float progress() const { return _done ? 1.0f : 0.0f; }

    // Runs on the main thread when the read completes (at once when it already has).
    void OnComplete(std::function<void(ArchiveRequest&)> fn);

private:
    friend class Archive;
    friend class ArchiveRequests;
    void Run();

    std::shared_ptr<Archive> _archive;
    std::string _entry;      // a named read
    std::string _extension;  // or every entry ending so
    int64_t _frame = 0;
    bool _done = false;
    std::string _error;
    std::vector<ArchiveEntry> _entries;
    std::function<void(ArchiveRequest&)> _onComplete;
};

// A zip archive of named assets and scene files, read in place. Closing it frees the zip; what
// was already read from it lives on in its own objects.
class Archive : public std::enable_shared_from_this<Archive> {
public:
    // Opens a zip from a file or from bytes; a file that is not a sound zip is refused (none,
    // with a log line).
    static std::shared_ptr<Archive> OpenFile(const std::filesystem::path& path, std::string name = {});
    static std::shared_ptr<Archive> OpenMemory(std::string bytes, std::string name);
    // Whether bytes are a zip whose every entry decompresses with a matching CRC.
    static bool Verify(std::string_view bytes, std::string* why = nullptr);

    ~Archive();
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;

    const std::string& name() const { return _name; }
    bool isOpen() const { return _zip != nullptr; }

    // Entry names, sorted. Entries whose names are not safe content paths are left out.
    const std::vector<std::string>& Entries() const { return _entries; }
    bool Contains(std::string_view entry) const;
    std::vector<std::string> EntriesWithExtension(std::string_view extension) const;
    // An entry by its exact name, else the one whose file name without extension matches
    // ("Counter" finds "Counter.json"); none, with an error line, when several match.
    std::optional<std::string> FindEntry(std::string_view assetName) const;

    // Reads a whole entry now; none (and a log line) when missing, closed, or damaged.
    std::optional<std::string> Read(std::string_view entry);
    // The scene file of a scene name ("Counter" → "Counter.json" or "scenes/Counter.json").
    std::optional<std::string> SceneEntry(std::string_view sceneName) const;
    std::vector<std::string> SceneNames() const;

    // Reads on a later frame: one asset by name (FindEntry rules), or every entry with the extension.
    std::shared_ptr<ArchiveRequest> ReadAsync(std::string assetName);
    std::shared_ptr<ArchiveRequest> ReadAllAsync(std::string extension);

    // Starts reading these entries on a worker thread, through its own handle on the zip, so a
    // later Read of one finds it inflated. Read hands each over once (waiting for the worker if it
    // is not there yet): what a read returns, and when, does not change.
    void Prefetch(std::vector<std::string> entries);
    // Entries read ahead and not yet handed over (waits for the worker).
    size_t PrefetchedCount();

    void Close();

    static constexpr uint64_t kMaxEntryBytes = 256ull << 20;

private:
    Archive();
    static std::shared_ptr<Archive> Adopt(zip* z, std::string name);
    std::shared_ptr<ArchiveRequest> Queue(std::shared_ptr<ArchiveRequest> r);
    std::optional<std::string> TakePrefetched(const std::string& entry);
    void StopPrefetch();

    struct Prefetcher;
    std::unique_ptr<Prefetcher> _prefetch;
    std::filesystem::path _path;  // of an archive opened from a file: the worker opens it again
    std::string _name;
    std::unique_ptr<std::string> _bytes;  // backing store of an archive opened from memory
    zip* _zip = nullptr;
    std::vector<std::string> _entries;
    std::vector<int64_t> _indices;
};

}  // namespace rt
