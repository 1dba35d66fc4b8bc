/*
 * Reads named entries out of zip archives through libzip, at once or on a later frame. Adopt turns
 * an opened zip into two parallel arrays, sorted names and their zip indices, and exact lookups
 * are binary searches over them. Read first asks TakePrefetched for bytes a worker thread has
 * inflated ahead, then falls back to ReadIndex on the main handle. Asynchronous requests hold
 * their archive by shared pointer and pass through Queue to Run, which uses the same Read.
 */
#include "runtime/content/Archive.h"

#include <zip.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <numeric>
#include <set>
#include <thread>

#include "runtime/content/ArchiveRequests.h"
#include "runtime/content/ContentName.h"
#include "runtime/core/Engine.h"
#include "runtime/core/Log.h"
#include "runtime/core/Time.h"

namespace rt {
namespace {
std::string ZipErrorText(int code) {
    zip_error_t e;
    zip_error_init_with_code(&e, code);
    std::string s = zip_error_strerror(&e);
    zip_error_fini(&e);
    return s;
}

bool EndsWith(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Drops the folders and the last extension: "scenes/Counter.json" gives "Counter", "a/b.c.json"
// gives "b.c", and a name with no dot comes back whole. The result is a view into `entry`.
std::string_view Stem(std::string_view entry) {
    size_t slash = entry.rfind('/');
    std::string_view file = slash == std::string_view::npos ? entry : entry.substr(slash + 1);
    size_t dot = file.rfind('.');
    return dot == std::string_view::npos ? file : file.substr(0, dot);
}

// Reads one entry fully; the CRC is checked by libzip when the last byte is read.
std::optional<std::string> ReadIndex(zip* z, int64_t index, std::string* why) {
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(z, static_cast<zip_uint64_t>(index), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) {
        if (why) *why = "cannot stat the entry";
        return std::nullopt;
    }
    // The stated size is checked before the buffer is allocated, so a header cannot make this ask
    // for more than 256 MiB; an entry of exactly that size still passes.
    if (st.size > Archive::kMaxEntryBytes) {
        if (why) *why = "entry too large";
        return std::nullopt;
    }
    zip_file_t* f = zip_fopen_index(z, static_cast<zip_uint64_t>(index), 0);
    if (!f) {
        if (why) *why = zip_strerror(z);
        return std::nullopt;
    }
    std::string out(static_cast<size_t>(st.size), '\0');
    zip_int64_t got = out.empty() ? 0 : zip_fread(f, out.data(), out.size());
    // One more read reaches the end of the stream, where the CRC is compared.
    char extra;
    zip_int64_t tail = zip_fread(f, &extra, 1);
    // Both reads must agree with the stated size: a short entry fails on `got`, a longer one gives
    // 1 for `tail`, and a CRC mismatch gives -1. An empty entry skips the first read but still
    // takes the second.
    bool ok = got == static_cast<zip_int64_t>(out.size()) && tail == 0;
    if (!ok && why) *why = zip_file_strerror(f);
    zip_fclose(f);
    if (!ok) return std::nullopt;
    return out;
}

// Opens a zip over bytes it does not copy: the 0 passed to zip_source_buffer_create leaves them
// with the caller, so `bytes` must stay in place until the handle is discarded.
zip* OpenBuffer(const std::string& bytes, std::string* why) {
    // libzip reads no bytes at all as an empty archive; a download of nothing is no archive.
    if (bytes.empty()) {
        if (why) *why = "no bytes";
        return nullptr;
    }
    zip_error_t err;
    zip_error_init(&err);
    zip_source_t* src = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &err);
    if (!src) {
        if (why) *why = zip_error_strerror(&err);
        zip_error_fini(&err);
        return nullptr;
    }
    zip* z = zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &err);
    if (!z) {
        if (why) *why = zip_error_strerror(&err);
        // A successful open takes over the source; after a failed one it is still ours to free.
        zip_source_free(src);
    }
    zip_error_fini(&err);
    return z;
}
}  // namespace

void ArchiveRequest::OnComplete(std::function<void(ArchiveRequest&)> fn) {
    if (_done) {
        if (fn) fn(*this);
        return;
    }
    _onComplete = std::move(fn);
}

void ArchiveRequest::Run() {
    if (_done) return;
    if (!_archive || !_archive->isOpen()) {
        _error = "the archive was closed";
    } else if (!_extension.empty()) {
        for (const auto& e : _archive->EntriesWithExtension(_extension)) {
            auto bytes = _archive->Read(e);
            if (!bytes) {
                _error = "cannot read " + e;
                // A read by extension is all or nothing: one unreadable entry drops those already
                // read.
                _entries.clear();
                break;
            }
            _entries.push_back({e, std::move(*bytes)});
        }
    } else if (auto entry = _archive->FindEntry(_entry)) {
        if (auto bytes = _archive->Read(*entry))
            _entries.push_back({*entry, std::move(*bytes)});
        else
            _error = "cannot read " + *entry;
    } else {
        _error = "no asset '" + _entry + "'";
    }
    if (!_error.empty())
        Log::Warning("Archive {}: {}", _archive ? _archive->name() : std::string("?"), _error);
    // The state is final before the handler runs, so a handler that calls OnComplete again is
    // served at once. The archive is let go first, so the request no longer keeps it open by then.
    _done = true;
    _archive.reset();
    if (auto fn = std::move(_onComplete)) fn(*this);
}

// Takes ownership of `z` and lists its entries. The caller still has to set _path or _bytes, from
// which Prefetch opens its second handle.
std::shared_ptr<Archive> Archive::Adopt(zip* z, std::string name) {
    std::shared_ptr<Archive> a(new Archive());
    a->_name = std::move(name);
    a->_zip = z;
    zip_int64_t n = zip_get_num_entries(z, 0);
    std::vector<std::pair<std::string, int64_t>> named;
    for (zip_int64_t i = 0; i < n; ++i) {
        const char* nm = zip_get_name(z, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
        if (!nm) continue;
        std::string_view s(nm);
        if (EndsWith(s, "/")) continue;  // folders
        if (!ContentName::IsSafePath(s)) {
            Log::Warning("Archive {}: skipped the entry with an unsafe name '{}'", a->_name, s);
            continue;
        }
        named.emplace_back(std::string(s), static_cast<int64_t>(i));
    }
    // Sorting pairs keeps names and indices in step when they are split: _indices[k] belongs to
    // _entries[k]. Equal names are ordered by zip index, so lower_bound lands on the lowest one.
    std::sort(named.begin(), named.end());
    for (auto& [nm, i] : named) {
        a->_entries.push_back(nm);
        a->_indices.push_back(i);
    }
    return a;
}

std::shared_ptr<Archive> Archive::OpenFile(const std::filesystem::path& path, std::string name) {
    if (name.empty()) name = path.filename().string();
    int code = 0;
    zip* z = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!z) {
        Log::Error("Archive {}: cannot open {}: {}", name, path.string(), ZipErrorText(code));
        return nullptr;
    }
    auto a = Adopt(z, std::move(name));
    a->_path = path;
    return a;
}

std::shared_ptr<Archive> Archive::OpenMemory(std::string bytes, std::string name) {
    // The zip reads from the archive's own copy of the bytes, so they are kept in place first.
    auto holder = std::make_unique<std::string>(std::move(bytes));
    std::string why;
    zip* z = OpenBuffer(*holder, &why);
    if (!z) {
        Log::Error("Archive {}: not a valid zip: {}", name, why);
        return nullptr;
    }
    auto a = Adopt(z, std::move(name));
    a->_bytes = std::move(holder);
    return a;
}

bool Archive::Verify(std::string_view bytes, std::string* why) {
    std::string copy(bytes);
    zip* z = OpenBuffer(copy, why);
    if (!z) return false;
    bool ok = true;
    zip_int64_t n = zip_get_num_entries(z, 0);
    for (zip_int64_t i = 0; i < n && ok; ++i) {
        std::string reason;
        if (!ReadIndex(z, i, &reason)) {
            ok = false;
            if (why) *why = "entry " + std::to_string(i) + ": " + reason;
        }
    }
    zip_discard(z);
    return ok;
}

// State shared by the main thread and one worker, guarded by `mutex`. An entry stays in `waiting`
// until it is read or taken back, and `current` names the one being inflated outside the lock,
// which is still in `waiting` meanwhile.
struct Archive::Prefetcher {
    std::mutex mutex;
    std::condition_variable changed;
    std::set<std::string> waiting;  // asked, not read yet
    std::string current;            // being read by the worker
    std::map<std::string, std::string> ready;
    bool stop = false;
    std::thread worker;
};

void Archive::Prefetch(std::vector<std::string> entries) {
    if (!_zip) return;
    StopPrefetch();
    auto pf = std::make_unique<Prefetcher>();
    for (auto& e : entries)
        if (Contains(e)) pf->waiting.insert(e);
    if (pf->waiting.empty()) return;
    std::vector<std::pair<std::string, int64_t>> todo;
    for (const auto& e : pf->waiting)
        todo.emplace_back(e, _indices[static_cast<size_t>(std::lower_bound(_entries.begin(), _entries.end(), e) - _entries.begin())]);
    // libzip handles are not shared between threads: the worker reads through its own.
    std::string why;
    zip* own = nullptr;
    if (_bytes) {
        own = OpenBuffer(*_bytes, &why);
    } else if (!_path.empty()) {
        int code = 0;
        own = zip_open(_path.c_str(), ZIP_RDONLY, &code);
    }
    if (!own) return;  // reads go the usual way
    // The raw pointer stays valid when `pf` moves into _prefetch, and StopPrefetch joins the
    // worker before it frees the object.
    Prefetcher* p = pf.get();
    pf->worker = std::thread([p, own, todo = std::move(todo)] {
        for (const auto& [entry, index] : todo) {
            {
                std::lock_guard lock(p->mutex);
                if (p->stop) break;
                if (!p->waiting.count(entry)) continue;  // the main thread took it on itself
                p->current = entry;
            }
            auto bytes = ReadIndex(own, index, nullptr);
            std::lock_guard lock(p->mutex);
            // A damaged entry is read again by Read, which says what is wrong with it.
            if (bytes) p->ready.emplace(entry, std::move(*bytes));
            p->waiting.erase(entry);
            p->current.clear();
            p->changed.notify_all();
        }
        zip_discard(own);
        std::lock_guard lock(p->mutex);
        // After a stop, entries may be left in `waiting`; clearing them releases a thread that
        // waits on `changed`.
        p->waiting.clear();
        p->changed.notify_all();
    });
    _prefetch = std::move(pf);
}

// Returns none when the caller has to read the entry itself: it was not asked for, not started,
// already handed over, or damaged. An entry being inflated right now is waited for, since reading
// it again would do the work twice.
std::optional<std::string> Archive::TakePrefetched(const std::string& entry) {
    if (!_prefetch) return std::nullopt;
    Prefetcher& p = *_prefetch;
    std::unique_lock lock(p.mutex);
    // Not started yet: the caller reads it now rather than wait behind the worker's other entries.
    if (p.current != entry && p.waiting.erase(entry)) return std::nullopt;
    p.changed.wait(lock, [&] { return !p.waiting.count(entry); });
    auto it = p.ready.find(entry);
    if (it == p.ready.end()) return std::nullopt;
    std::string bytes = std::move(it->second);
    p.ready.erase(it);
    return bytes;
}

size_t Archive::PrefetchedCount() {
    if (!_prefetch) return 0;
    std::unique_lock lock(_prefetch->mutex);
    _prefetch->changed.wait(lock, [&] { return _prefetch->waiting.empty(); });
    return _prefetch->ready.size();
}

// The worker looks at `stop` between entries, so the join waits for no more than the entry in
// progress. Results not handed over yet are discarded.
void Archive::StopPrefetch() {
    if (!_prefetch) return;
    {
        std::lock_guard lock(_prefetch->mutex);
        _prefetch->stop = true;
    }
    if (_prefetch->worker.joinable()) _prefetch->worker.join();
    _prefetch.reset();
}

Archive::Archive() = default;
Archive::~Archive() { Close(); }

// The worker goes first because its handle may read from _bytes, and the main zip is discarded
// before those bytes for the same reason. _entries stays, so Contains still answers after a close
// while Read returns none.
void Archive::Close() {
    StopPrefetch();
    if (_zip) zip_discard(_zip);
    _zip = nullptr;
    _bytes.reset();
}

bool Archive::Contains(std::string_view entry) const {
    return std::binary_search(_entries.begin(), _entries.end(), entry);
}

std::vector<std::string> Archive::EntriesWithExtension(std::string_view extension) const {
    std::vector<std::string> out;
    for (const auto& e : _entries)
        if (EndsWith(e, extension)) out.push_back(e);
    return out;
}

// An exact name wins; otherwise the scan goes on after a first match to notice a second. With
// "ui/Counter.json" and "scenes/Counter.json", "Counter" finds none, while either full name works.
std::optional<std::string> Archive::FindEntry(std::string_view assetName) const {
    if (Contains(assetName)) return std::string(assetName);
    std::optional<std::string> found;
    for (const auto& e : _entries) {
        if (Stem(e) != assetName) continue;
        if (found) {
            // Which one was meant cannot be told: the caller must ask by the full name.
            Log::Error("Archive {}: '{}' names both '{}' and '{}'", _name, assetName, *found, e);
            return std::nullopt;
        }
        found = e;
    }
    return found;
}

std::optional<std::string> Archive::Read(std::string_view entry) {
    if (!_zip) {
        Log::Warning("Archive {}: read of '{}' after close", _name, entry);
        return std::nullopt;
    }
    auto it = std::lower_bound(_entries.begin(), _entries.end(), entry);
    if (it == _entries.end() || *it != entry) {
        Log::Warning("Archive {}: no entry '{}'", _name, entry);
        return std::nullopt;
    }
    if (auto ready = TakePrefetched(*it)) return ready;
    std::string why;
    auto bytes = ReadIndex(_zip, _indices[static_cast<size_t>(it - _entries.begin())], &why);
    if (!bytes) Log::Error("Archive {}: entry '{}' is damaged: {}", _name, entry, why);
    return bytes;
}

std::optional<std::string> Archive::SceneEntry(std::string_view sceneName) const {
    for (std::string candidate : {std::string(sceneName) + ".json", "scenes/" + std::string(sceneName) + ".json"})
        if (Contains(candidate)) return candidate;
    return std::nullopt;
}

std::vector<std::string> Archive::SceneNames() const {
    std::vector<std::string> out;
    for (const auto& e : _entries) {
        bool top = e.find('/') == std::string::npos;
        // 7 is the length of "scenes/", so the search for a further slash starts after it:
        // "scenes/Counter.json" counts, "scenes/old/Counter.json" does not.
        bool inScenes = e.rfind("scenes/", 0) == 0 && e.find('/', 7) == std::string::npos;
        if ((top || inScenes) && EndsWith(e, ".json")) out.emplace_back(Stem(e));
    }
    return out;
}

// Without a current engine there is no service to finish the request later, so it runs here and
// comes back done. shared_from_this needs the archive to be held by a shared_ptr, which Adopt sees
// to.
std::shared_ptr<ArchiveRequest> Archive::Queue(std::shared_ptr<ArchiveRequest> r) {
    r->_archive = shared_from_this();
    r->_frame = Time::frameCount();
    if (Engine::HasCurrent())
        Engine::Current().Service<ArchiveRequests>().Add(r);
    else
        r->Run();
    return r;
}

std::shared_ptr<ArchiveRequest> Archive::ReadAsync(std::string assetName) {
    auto r = std::make_shared<ArchiveRequest>();
    r->_entry = std::move(assetName);
    return Queue(std::move(r));
}

std::shared_ptr<ArchiveRequest> Archive::ReadAllAsync(std::string extension) {
    auto r = std::make_shared<ArchiveRequest>();
    // An empty extension would make Run take this for a named read, so it becomes ".", which
    // matches names ending in a dot.
    r->_extension = extension.empty() ? std::string(".") : std::move(extension);
    return Queue(std::move(r));
}

}  // namespace rt
