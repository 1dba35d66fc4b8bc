/*
 * Fetches one archive by URL or opens the version already cached, and reports a single result
 * through flags and a callback. Start picks the route: a refused name and a cached version are
 * answered by a task queued on WebRequests, everything else by a WebRequest that ends in Complete.
 * Failures pass through Fail and successes go straight to Done, which marks the end and runs the
 * callback. Queued tasks and request callbacks hold weak pointers, so the caller must keep the
 * returned pointer for the result to arrive.
 */
#include "runtime/content/ArchiveDownload.h"

#include "runtime/content/Archive.h"
#include "runtime/content/ContentName.h"
#include "runtime/content/WebRequests.h"
#include "runtime/core/Engine.h"
#include "runtime/core/Log.h"

namespace rt {

const char* ToString(ArchiveDownload::Error e) {
    switch (e) {
        case ArchiveDownload::Error::None: return "none";
        case ArchiveDownload::Error::Network: return "network";
        case ArchiveDownload::Error::Http: return "http";
        case ArchiveDownload::Error::Timeout: return "timeout";
        case ArchiveDownload::Error::Aborted: return "aborted";
        case ArchiveDownload::Error::Invalid: return "invalid";
    }
    return "?";
}

std::shared_ptr<ArchiveDownload> ArchiveDownload::Start(std::string url, std::string name, Options options) {
    auto d = std::make_shared<ArchiveDownload>();
    d->_url = std::move(url);
    d->_name = std::move(name);
    d->_options = options;
    // A strong pointer in the request's callback would form a cycle, since the download owns the
    // request.
    std::weak_ptr<ArchiveDownload> weak = d;
    auto later = [weak](std::function<void(ArchiveDownload&)> fn) {
        if (!Engine::HasCurrent()) return;
        Engine::Current().Service<WebRequests>().RunLater([weak, fn = std::move(fn)] {
            if (auto self = weak.lock()) fn(*self);
        });
    };
    if (!ContentName::IsSafeArchiveName(d->_name)) {
        Log::Error("ArchiveDownload: refused the archive name '{}'", d->_name);
        later([](ArchiveDownload& self) { self.Fail(Error::Invalid, "unsafe archive name"); });
        return d;
    }
    // Borrowed, not owned: the cache is used again when the result arrives, so it must outlive the
    // download.
    ArchiveCache* cache = d->_options.cache;
    if (cache && cache->IsVersionCached(d->_name, d->_options.hash)) {
        later([](ArchiveDownload& self) {
            self._fromCache = true;
            self._archive = self._options.cache->OpenArchive(self._name, self._options.hash);
            if (!self._archive) {
                // A cached file that no longer opens is dropped, so the next try downloads it.
                self._options.cache->RemoveVersion(self._name, self._options.hash);
                self.Fail(Error::Invalid, "the cached archive is damaged");
                return;
            }
            self.Done();
        });
        return d;
    }
    d->_request = WebRequest::Get(d->_url);
    d->_request->SetTimeout(d->_options.timeoutSeconds).SetStallTimeout(d->_options.stallSeconds);
    if (cache) {
        // Into a file beside the cache, not into memory: archives may be large, and the bytes
        // are only trusted once they match the manifest.
        d->_request->SetOutputFile(cache->IncomingPath(d->_name));
        // The manifest's size wins over the cache limit: with an expected size of 1000 the cap is
        // 1000 bytes, whatever MaximumBytes() says.
        const uint64_t cap = d->_options.expected.size ? *d->_options.expected.size : cache->MaximumBytes();
        d->_request->SetMaxResponseBytes(cap);
        // Reading every entry back takes milliseconds an archive: done beside the download,
        // handed over with it.
        d->_request->SetFileCheck([name = d->_name, expected = d->_options.expected](
                                      const std::filesystem::path& file, const std::string& sha256) {
            // Works on copies of the name and expectations, and CheckFile touches no cache, so
            // this may run off the main thread.
            return ArchiveCache::CheckFile(name, file, expected, sha256);
        });
    }
    d->_request->OnComplete([weak](WebRequest& r) {
        if (auto self = weak.lock()) self->Complete(r);
    });
    d->_request->Send();
    return d;
}

// A failed or aborted download also reports 1; a queued answer that has not run yet reports 0.
float ArchiveDownload::progress() const {
    if (_done) return 1.0f;
    return _request ? _request->progress() : 0.0f;
}

void ArchiveDownload::Abort() {
    if (_done) return;
    if (_request) {
        _request->Abort();  // its callback finishes this download
    } else {
        // Without a request the answer is still queued, so the callback runs inside this call.
        Fail(Error::Aborted, "aborted");
    }
}

// Holds one callback: a later one replaces the earlier, and one given after the end runs at once,
// before this returns.
void ArchiveDownload::OnComplete(std::function<void(ArchiveDownload&)> fn) {
    if (_done) {
        if (fn) fn(*this);
        return;
    }
    _onComplete = std::move(fn);
}

void ArchiveDownload::Complete(WebRequest& r) {
    if (r.error() != WebError::None && !r.outputFile().empty()) {
        std::error_code ec;
        std::filesystem::remove(r.outputFile(), ec);  // a failed download leaves nothing behind
    }
    switch (r.error()) {
        case WebError::None: break;
        case WebError::Network: return Fail(Error::Network, r.errorText());
        case WebError::Http: return Fail(Error::Http, r.errorText());
        case WebError::Timeout: return Fail(Error::Timeout, r.errorText());
        case WebError::Aborted: return Fail(Error::Aborted, r.errorText());
    }
    ArchiveCache* cache = _options.cache;
    if (cache) {
        std::string why;
        // A file already judged during the request is not read through again; otherwise StoreFile
        // checks it here, reusing the digest the request took.
        const bool stored =
            r.isFileChecked()
                ? cache->StoreCheckedFile(_name, _options.hash, r.outputFile(), r.fileCheckFailure(), &why)
                : cache->StoreFile(_name, _options.hash, r.outputFile(), _options.expected, &why, r.outputSha256());
        if (!stored) return Fail(Error::Invalid, why);
        _archive = cache->OpenArchive(_name, _options.hash);
    } else {
        // Without a cache nothing is compared with `expected`; the bytes only have to be a sound
        // zip.
        std::string bytes = r.TakeData();
        std::string why;
        if (!Archive::Verify(bytes, &why)) return Fail(Error::Invalid, "not a sound zip: " + why);
        _archive = Archive::OpenMemory(std::move(bytes), _name);
    }
    if (!_archive) return Fail(Error::Invalid, "the archive does not open");
    Done();
}

// The first result stands, so a queued refusal that runs after Abort changes nothing. `text` is
// taken by value because Done lets go of the request it may come from.
void ArchiveDownload::Fail(Error e, std::string text) {
    if (_done) return;
    _error = e;
    _errorText = std::move(text);
    if (e != Error::Aborted)
        Log::Warning("ArchiveDownload {} from {}: {}: {}", _name, UrlForLog(_url), ToString(e), _errorText);
    Done();
}

void ArchiveDownload::Done() {
    // Set before the callback, which may therefore read the result or call OnComplete again.
    _done = true;
    _request.reset();
    // Moved to a local so that whatever the callback captured, even a pointer to this download, is
    // released once it returns; nothing may touch members after it.
    if (auto fn = std::move(_onComplete)) fn(*this);
}

}  // namespace rt
