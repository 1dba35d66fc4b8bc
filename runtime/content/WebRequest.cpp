/*
 * Holds the settings of one request, hands it to the engine's WebRequests service and records how
 * it ended. Send has the transport settings copied into a transfer, so changing them afterwards
 * does not reach the download. Outcomes from the poll, from Abort and from a Send without an
 * engine all go through Finish, which keeps the first one and leaves the completion callback to
 * the poll.
 */
#include "runtime/content/WebRequest.h"

#include "runtime/content/WebRequests.h"
#include "runtime/content/WebTransfer.h"
#include "runtime/core/Engine.h"
#include "runtime/core/Log.h"

namespace rt {

const char* ToString(WebError e) {
    switch (e) {
        case WebError::None: return "none";
        case WebError::Network: return "network";
        case WebError::Http: return "http";
        case WebError::Timeout: return "timeout";
        case WebError::Aborted: return "aborted";
    }
    return "?";
}

std::string UrlForLog(std::string_view url) {
    std::string s(url.substr(0, url.find_first_of("?#")));
    if (size_t scheme = s.find("://"); scheme != std::string::npos) {
        size_t hostStart = scheme + 3;
        size_t pathStart = s.find('/', hostStart);
        size_t at = s.find('@', hostStart);
        // An '@' after the first slash belongs to the path and stays. After the scheme,
        // "u:p@host/a?k=1" ends as "host/a".
        if (at != std::string::npos && (pathStart == std::string::npos || at < pathStart))
            s.erase(hostStart, at + 1 - hostStart);
    }
    return s;
}

WebRequest::WebRequest(std::string url, Method method) : _url(std::move(url)), _method(method) {}

WebRequest::~WebRequest() = default;

std::shared_ptr<WebRequest> WebRequest::Get(std::string url) {
    return std::shared_ptr<WebRequest>(new WebRequest(std::move(url), Method::Get));
}

std::shared_ptr<WebRequest> WebRequest::Post(std::string url, std::string body, std::string contentType) {
    auto r = std::shared_ptr<WebRequest>(new WebRequest(std::move(url), Method::Post));
    r->_body = std::move(body);
    r->SetHeader("Content-Type", std::move(contentType));
    return r;
}

WebRequest& WebRequest::SetHeader(std::string name, std::string value) {
    // The transport joins name and value as "name: value", so a line break could begin another
    // header and a colon in the name would move the point where the value starts.
    auto bad = [](const std::string& s) { return s.find_first_of("\r\n") != std::string::npos; };
    if (name.empty() || bad(name) || bad(value) || name.find(':') != std::string::npos) {
        Log::Warning("WebRequest {}: refused a malformed header", UrlForLog(_url));
        return *this;
    }
    _headers.emplace_back(std::move(name), std::move(value));
    return *this;
}

WebRequest& WebRequest::SetTimeout(double seconds) {
    // Negative numbers and NaN fail the comparison and become 0, no limit.
    _timeout = seconds > 0 ? seconds : 0;
    return *this;
}

WebRequest& WebRequest::SetStallTimeout(double seconds) {
    _stall = seconds > 0 ? seconds : 0;
    return *this;
}

WebRequest& WebRequest::SetMaxResponseBytes(uint64_t bytes) {
    _maxBytes = bytes;
    return *this;
}

WebRequest& WebRequest::SetOutputFile(std::filesystem::path path) {
    _outputPath = std::move(path);
    return *this;
}

WebRequest& WebRequest::SetFileCheck(FileCheck check) {
    _fileCheck = std::move(check);
    return *this;
}

WebRequest& WebRequest::OnComplete(std::function<void(WebRequest&)> fn) {
    _onComplete = std::move(fn);
    return *this;
}

float WebRequest::progress() const {
    if (_done) return 1.0f;
    // Without a known length this stays at 0 until the request is done, then jumps to 1, also
    // after a failure.
    if (_expected == 0) return 0.0f;
    return std::min(1.0f, static_cast<float>(static_cast<double>(_received) / static_cast<double>(_expected)));
}

void WebRequest::Send() {
    if (_sent) {
        Log::Warning("WebRequest {}: sent twice", UrlForLog(_url));
        return;
    }
    // Set before the engine is looked for, so a request that fails here cannot be sent again
    // either.
    _sent = true;
    if (!Engine::HasCurrent()) {
        Finish(WebError::Network, "no engine to run the request");
        return;
    }
    Engine::Current().Service<WebRequests>().Start(shared_from_this());
}

void WebRequest::Abort() {
    if (_done) return;
    if (_service) _service->Abort(*this);
    // A request aborted before it was sent counts as sent, so a later Send only warns and starts
    // nothing.
    if (!_sent) _sent = true;
    Finish(WebError::Aborted, "aborted");
}

void WebRequest::Finish(WebError error, std::string text) {
    // The first outcome stands: the service's shutdown calls this for aborted requests still in
    // its list, and they keep their own error.
    if (_done) return;
    _done = true;
    _error = error;
    _errorText = std::move(text);
    _callbackDue = true;
    if (error != WebError::None && error != WebError::Aborted)
        Log::Warning("WebRequest {}: {} error: {}", UrlForLog(_url), ToString(error), _errorText);
}

}  // namespace rt
