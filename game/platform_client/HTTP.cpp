/*
 * Sends GET and POST requests through a replaceable transport. Both end in SendRequest, which
 * checks the network, fills in the call from the settings, counts it as in flight and gives the
 * transport a handler for the answer. That handler lowers the count and picks the callback:
 * onSuccess for a 2xx status, onError for a transport failure or any other status.
 */
#include "game/platform_client/HTTP.h"

#include <exception>

#include "game/platform_client/TavrelSettings.h"
#include "game/platform_client/WebRequestTransport.h"
#include "runtime/content/WebRequest.h"
#include "runtime/core/Application.h"
#include "runtime/core/Log.h"
#include "runtime/platform/DeviceInfo.h"

namespace sushi {
namespace {

// Logs a standard exception thrown by a caller's callback and stops it here, so it does not travel
// up into the transport that delivered the answer.
void Answer(const char* which, const std::function<void()>& call) {
    try {
        call();
    } catch (const std::exception& e) {
        rt::Log::Error("HTTP: the {} callback failed: {}", which, e.what());
    }
}

}  // namespace

void HTTP::Initialize() { _transport = MakeDefaultTransport(); }

std::shared_ptr<HttpTransport> HTTP::MakeDefaultTransport() { return std::make_shared<WebRequestTransport>(); }

void HTTP::SetTransport(std::shared_ptr<HttpTransport> transport) { _transport = std::move(transport); }

void HTTP::Get(const std::string& url, OnSuccess onSuccess, OnError onError) {
    SendRequest("GET", url, {}, std::move(onSuccess), std::move(onError));
}

void HTTP::Post(const std::string& url, const std::string& body, OnSuccess onSuccess, OnError onError) {
    SendRequest("POST", url, body, std::move(onSuccess), std::move(onError));
}

void HTTP::SendRequest(const std::string& method, const std::string& url, const std::string& body,
                       OnSuccess onSuccess, OnError onError) {
    // Without a network onError runs at once, before anything is counted or sent.
    if (rt::DeviceInfo::Get().networkReachability == rt::NetworkReachability::NotReachable) {
        if (onError) onError(TavrelError::NETWORK_ERROR, "Network is not reachable.");
        return;
    }
    rt::Log::Debug("tavrel-log sendRequest method={}, path={}, body={}", method, UrlForLog(url), TextForLog(body));

    const TavrelSettings& s = *TavrelSettings::Instance();
    HttpCall call;
    call.method = method;
    call.url = url;
    call.headers.emplace_back(TavrelConf::Http::HEADER_NAME_TAVREL_USER_AGENT, s.UserAgent());
    call.body = body;
    call.timeoutSeconds = s.timeoutSeconds;
    call.maxResponseBytes = s.maxResponseBytes;

    ++_inFlight;
    // Shared between the handler and the catch block below, so that whichever acts first settles
    // the request and the count is lowered only once.
    auto answered = std::make_shared<bool>(false);
    rt::RefBase self;
    // The handler holds this reference instead of a bare this, so an answer that comes after the
    // client is destroyed can be recognised and dropped.
    self.assign(this);
    auto done = [self, answered, onSuccess = std::move(onSuccess), onError = std::move(onError)](HttpAnswer a) {
        if (*answered) return;  // a second answer for one request is dropped
        *answered = true;
        auto* http = static_cast<HTTP*>(self.object());
        if (!http) return;  // the client itself is gone (a test's reset)
        // Lowered before the callback runs, so a callback that reads inFlight() or sends another
        // request no longer counts this one.
        --http->_inFlight;
        if (a.transportFailed) {
            rt::Log::Debug("tavrel-log request error={}", a.error);
            if (onError) Answer("error", [&] { onError(TavrelError::INTERNAL_SERVER_ERROR, "Request is failed. error=" + a.error); });
        } else if (a.status < 200 || a.status > 299) {
            // An error page is no answer of the service.
            rt::Log::Debug("tavrel-log request error=HTTP {}", a.status);
            if (onError)
                Answer("error", [&] {
                    onError(TavrelError::INTERNAL_SERVER_ERROR, "Request is failed. status=" + std::to_string(a.status));
                });
        } else {
            rt::Log::Debug("tavrel-log request success={}", TextForLog(a.body));
            if (onSuccess) Answer("success", [&] { onSuccess(a.body); });
        }
    };
    // The local copy keeps the transport alive until Send returns, even if a callback run during
    // Send replaces it through SetTransport.
    std::shared_ptr<HttpTransport> transport = _transport;
    try {
        transport->Send(std::move(call), std::move(done));
    } catch (...) {
        // Never sent: no answer will come; the caller's guard reports the failure.
        if (!*answered) {
            *answered = true;
            --_inFlight;
        }
        throw;
    }
}

std::string HTTP::UrlForLog(const std::string& url) {
    if (rt::Application::isDebugBuild()) return url;
    return rt::UrlForLog(url);
}

std::string HTTP::TextForLog(const std::string& text) {
    // In a release build a body of 12 bytes is logged as "(12 bytes)"; an empty one stays empty.
    if (rt::Application::isDebugBuild() || text.empty()) return text;
    return "(" + std::to_string(text.size()) + " bytes)";
}

}  // namespace sushi
