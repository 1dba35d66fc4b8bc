#pragma once
#include <functional>
#include <memory>
#include <string>

#include "runtime/content/ArchiveCache.h"
#include "runtime/content/Hash128.h"
#include "runtime/content/WebRequest.h"

namespace rt {

class Archive;

// Fetches one archive and opens it. With a cache and a version hash, a cached version opens
// without network access (on the next frame), and a download enters the cache only once it
// matches what the manifest says; without a cache the bytes are only checked to be a zip.
class ArchiveDownload {
public:
    enum class Error { None, Network, Http, Timeout, Aborted, Invalid };

    struct Options {
        ArchiveCache* cache = nullptr;  // none: uncached
        Hash128 hash;                   // the version to cache under
        ArchiveCache::Expected expected;
        double timeoutSeconds = 0;
        double stallSeconds = 0;
    };

    // `url` is the archive's address; `name` its archive name, which must be a safe name.
    static std::shared_ptr<ArchiveDownload> Start(std::string url, std::string name, Options options);

    bool isDone() const { return _done; }
    Error error() const { return _error; }
    const std::string& errorText() const { return _errorText; }
    bool isHttpError() const { return _error == Error::Http; }
    bool isNetworkError() const {
        return _error == Error::Network || _error == Error::Timeout || _error == Error::Aborted;
    }
    bool fromCache() const { return _fromCache; }
    float progress() const;
    const std::string& name() const { return _name; }
    const std::string& url() const { return _url; }
    // The opened archive once done without error.
    std::shared_ptr<Archive> archive() const { return _archive; }

    void Abort();
    // Runs on the main thread when it is done.
    void OnComplete(std::function<void(ArchiveDownload&)> fn);

private:
    void Complete(WebRequest& r);
    void Fail(Error e, std::string text);
    void Done();

    std::string _url, _name;
    Options _options;
    std::shared_ptr<WebRequest> _request;
    std::shared_ptr<Archive> _archive;
    bool _done = false, _fromCache = false;
    Error _error = Error::None;
    std::string _errorText;
    std::function<void(ArchiveDownload&)> _onComplete;
};

const char* ToString(ArchiveDownload::Error e);

}  // namespace rt
