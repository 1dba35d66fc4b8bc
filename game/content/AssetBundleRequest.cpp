/*
 * Starts the download at most once and answers state queries from it once it exists, or from the
 * abort flag before that.
 */
#include "game/content/AssetBundleRequest.h"

namespace sushi {

void AssetBundleRequest::Send() {
    // An abort before sending is final, so _download and _aborted are never both set.
    if (_download || _aborted) return;
    _download = rt::ArchiveDownload::Start(_url, _name, _options);
}

void AssetBundleRequest::Abort() {
    if (_download)
        _download->Abort();
    else
        _aborted = true;
}

rt::ArchiveDownload::Error AssetBundleRequest::error() const {
    if (_download) return _download->error();
    return _aborted ? rt::ArchiveDownload::Error::Aborted : rt::ArchiveDownload::Error::None;
}

std::string AssetBundleRequest::errorText() const {
    if (_download) return _download->errorText();
    return _aborted ? "aborted" : "";
}

bool AssetBundleRequest::isNetworkError() const {
    if (_download) return _download->isNetworkError();
    return _aborted;
}

}  // namespace sushi
