/*
 * Sends an HttpCall as a runtime web request and hands the outcome to the callback as an
 * HttpAnswer. The answer carries either transportFailed with an error text, or a status with a
 * body. Without an engine the callback runs inside Send itself, so callers must be ready for it
 * before Send returns.
 */
#include "game/platform_client/WebRequestTransport.h"

#include "runtime/content/WebRequest.h"
#include "runtime/core/Engine.h"

namespace sushi {

void WebRequestTransport::Send(HttpCall call, std::function<void(HttpAnswer)> done) {
    if (!rt::Engine::HasCurrent()) {
        // Nothing would ever poll the request.
        HttpAnswer a;
        a.transportFailed = true;
        a.error = "no engine to run the request";
        done(std::move(a));
        return;
    }
    // Any method other than "POST" goes out as a GET, without the body.
    std::shared_ptr<rt::WebRequest> req = call.method == "POST"
                                              ? rt::WebRequest::Post(call.url, call.body, "application/json")
                                              : rt::WebRequest::Get(call.url);
    for (auto& [name, value] : call.headers) req->SetHeader(name, value);
    // The runtime keeps peer and host verification on for every TLS request.
    if (call.timeoutSeconds > 0) req->SetTimeout(call.timeoutSeconds);
    if (call.maxResponseBytes > 0) req->SetMaxResponseBytes(call.maxResponseBytes);
    req->OnComplete([done = std::move(done)](rt::WebRequest& r) {
        HttpAnswer a;
        // An Http error still counts as an answer: the caller gets its status and body, not
        // transportFailed.
        if (r.isNetworkError() || (r.error() != rt::WebError::None && r.error() != rt::WebError::Http)) {
            a.transportFailed = true;
            a.error = r.errorText().empty() ? rt::ToString(r.error()) : r.errorText();
        } else {
            a.status = r.status();
            a.body = r.TakeData();
        }
        done(std::move(a));
    });
    req->Send();
}

}  // namespace sushi
