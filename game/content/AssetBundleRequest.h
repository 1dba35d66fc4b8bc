#pragma once
#include <memory>
#include <string>

#include "runtime/content/ArchiveDownload.h"

namespace sushi {

// A download of one archive that is made first and sent later, so a caller can set its limits
// in between. Once sent it is an rt::ArchiveDownload: cached versions open without the network,
// and nothing enters the cache before it matches what the manifest says.
class AssetBundleRequest {
public:
    AssetBundleRequest(std::string url, std::string name, rt::ArchiveDownload::Options options)
        : _url(std::move(url)), _name(std::move(name)), _options(options) {}

    void SetTimeout(double seconds) { _options.timeoutSeconds = seconds; }
    void SetStallTimeout(double seconds) { _options.stallSeconds = seconds; }
    // Sends it; a second call does nothing.
    void Send();
    // Ends it as aborted (a request never sent ends at once).
    void Abort();

    bool isSent() const { return _download != nullptr; }
    bool isDone() const { return _aborted || (_download && _download->isDone()); }
    rt::ArchiveDownload::Error error() const;
    std::string errorText() const;
    bool isHttpError() const { return error() == rt::ArchiveDownload::Error::Http; }
    bool isNetworkError() const;
    float progress() const { return _download ? _download->progress() : 0.0f; }
    std::shared_ptr<rt::Archive> archive() const { return _download ? _download->archive() : nullptr; }
    const std::string& url() const { return _url; }
    const std::string& name() const { return _name; }
    const rt::ArchiveDownload::Options& options() const { return _options; }

private:
    std::string _url, _name;
    rt::ArchiveDownload::Options _options;
    std::shared_ptr<rt::ArchiveDownload> _download;
    bool _aborted = false;
};

}  // namespace sushi
