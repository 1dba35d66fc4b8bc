// The main thread's side of web requests, the same whichever transport runs them: the per-frame
// hand-over of finished transfers and their callbacks.
#include <algorithm>
#include <string>

#include "runtime/content/WebRequest.h"
#include "runtime/content/WebRequests.h"
#include "runtime/content/WebTransfer.h"
#include "runtime/core/Application.h"

namespace rt {

std::shared_ptr<WebTransfer> WebRequests::Adopt(const std::shared_ptr<WebRequest>& r) {
    auto t = std::make_shared<WebTransfer>();
    t->url = r->_url;
    t->post = r->_method == WebRequest::Method::Post;
    // Copied, not moved: the worker may clear its body when it follows a redirect, and the request
    // keeps its own.
    t->body = r->_body;
    t->headers = r->_headers;
    t->timeout = r->_timeout;
    t->stall = r->_stall;
    t->maxBytes = r->_maxBytes;
    t->outputPath = r->_outputPath.string();
    if (!t->outputPath.empty()) t->check = r->_fileCheck;
    r->_transfer = t;
    r->_service = this;
    // This reference keeps the request alive until the poll takes it out, even if the game drops
    // its own.
    _requests.push_back(r);
    return t;
}

void WebRequests::RunLater(std::function<void()> fn) { _later.push_back(std::move(fn)); }

void WebRequests::Poll() {
    if (Application::isLockstep()) AwaitInFlight();
    std::vector<std::shared_ptr<WebTransfer>> finished;
    {
        // Only the swap needs the lock. Callbacks below may call Start, which takes the same mutex
        // and would deadlock if it were still held.
        std::lock_guard lock(_mutex);
        finished.swap(_finished);
    }
    for (auto& r : _requests) {
        auto& t = *r->_transfer;
        // Aborted by the game since the last poll: its outcome is set, and the worker may still be
        // using the transfer.
        if (r->_done) continue;
        r->_received = t.received.load(std::memory_order_relaxed);
        r->_expected = t.expected.load(std::memory_order_relaxed);
        // Until the transfer is in this list its plain fields belong to the other threads; only
        // the atomics above may be read.
        if (std::find(finished.begin(), finished.end(), r->_transfer) == finished.end()) continue;
        r->_status = t.status;
        r->_data = std::move(t.data);
        r->_received = t.outputPath.empty() ? r->_data.size() : t.written;
        // The desktop's transfer thread finishes the digest (and may have checked the file); the
        // browser's transport leaves both to this frame.
        if (!t.outputPath.empty() && t.sha256.empty()) t.sha256 = Sha256::ToHex(t.digest.Finish());
        r->_outputSha256 = t.sha256;
        r->_fileChecked = t.checked;
        r->_fileCheckFailure = std::move(t.checkFailure);
        // The flags come before curlCode because a write callback that returns 0 also makes
        // libcurl report an error, which would hide the real cause. A failed close can set
        // writeFailed on a stalled or aborted transfer too, and there the stall or abort is the
        // one to report.
        if (t.writeFailed && !t.aborted && !t.stalled) {
            r->Finish(WebError::Network, "cannot write the download to " + t.outputPath);
        } else if (t.tooLarge) {
            r->Finish(WebError::Network, "the response is larger than " + std::to_string(t.maxBytes) + " bytes");
        } else if (t.stalled) {
            r->Finish(WebError::Timeout, "no bytes for " + std::to_string(t.stall) + " s");
        } else if (t.aborted) {
            r->Finish(WebError::Aborted, "aborted");
        } else if (t.curlCode == kTransferTimedOut) {
            r->Finish(WebError::Timeout, t.curlError);
        } else if (t.curlCode == kTransferTooLarge) {
            r->Finish(WebError::Network, "the response is larger than " + std::to_string(t.maxBytes) + " bytes");
        } else if (t.curlCode != 0) {
            r->Finish(WebError::Network, t.curlError);
        } else if (!t.redirectRefused.empty()) {
            r->Finish(WebError::Network, t.redirectRefused);
        } else if (t.status >= 400) {
            // To libcurl an answer with an error status is a success, so the status is tested
            // last: 404 ends as Http, while 304, or the 0 of a file URL, ends without error.
            r->Finish(WebError::Http, "HTTP " + std::to_string(t.status));
        } else {
            r->Finish(WebError::None, {});
        }
    }
    // Callbacks last, in the order the requests were sent; they may send new requests.
    std::vector<std::shared_ptr<WebRequest>> done;
    // Done requests leave the list before any callback runs, since a callback that sends a request
    // appends to it and would invalidate the iterator.
    for (auto it = _requests.begin(); it != _requests.end();) {
        if ((*it)->_done) {
            done.push_back(*it);
            it = _requests.erase(it);
        } else {
            ++it;
        }
    }
    // Taken before the callbacks, so what they pass to RunLater waits for the next poll.
    auto later = std::move(_later);
    _later.clear();
    for (auto& r : done) {
        r->_service = nullptr;
        r->_transfer.reset();
        if (r->_callbackDue) {
            r->_callbackDue = false;
            // Moved into a local, the callback is destroyed after its one call, and a captured
            // pointer to the request cannot keep it alive in a cycle.
            if (auto fn = std::move(r->_onComplete)) fn(*r);
        }
    }
    for (auto& fn : later) fn();
}

namespace {
void Install(Engine& e) {
    e.AddHook(Phase::Input, [&e] {
        // The service is made on the first request; before that there is nothing to poll.
        if (auto* s = e.FindService<WebRequests>()) s->Poll();
    }, 100);
}
}  // namespace
RT_ENGINE_MODULE("WebRequests", Install);

}  // namespace rt
