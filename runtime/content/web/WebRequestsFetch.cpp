// Web requests in the browser: its fetch (there is no libcurl), on the main thread. Callbacks
// arrive between frames; the shared poll hands results to the game as on the desktop.
#include <emscripten/emscripten.h>
#include <emscripten/fetch.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "runtime/content/WebRequest.h"
#include "runtime/content/WebRequests.h"
#include "runtime/content/WebTransfer.h"
#include "runtime/core/Log.h"
#include "runtime/core/Player.h"

namespace rt {
namespace {
using Clock = std::chrono::steady_clock;
constexpr int kCouldNotConnect = 7;  // libcurl's number, for a request the browser could not send
constexpr double kStallCheckMs = 250;
int g_running = 0;  // fetches not yet ended, for a lockstep page's frame loop

const bool g_gate = [] {
    Player::SetLockstepBusy([] { return g_running > 0; });
    return true;
}();

// One fetch in flight; lives in the transfer's handle slot until it ends.
struct FetchState {
    std::shared_ptr<WebTransfer> transfer;
    std::vector<std::shared_ptr<WebTransfer>>* finished = nullptr;
    emscripten_fetch_t* fetch = nullptr;
    long stallTimer = 0;
    std::vector<std::string> headerText;
    std::vector<const char*> headers;
};

void End(FetchState* s) {
    --g_running;
    if (s->stallTimer) emscripten_clear_interval(s->stallTimer);
    // Closing a fetch still running aborts it, and the abort reports back at once: detached
    // first, so that report finds no state (it would end this one again).
    if (auto* f = s->fetch) {
        f->userData = nullptr;
        emscripten_fetch_close(f);
    }
    auto t = s->transfer;
    t->easy = nullptr;
    s->finished->push_back(t);
    delete s;
}

// What came back goes to memory or, for a download, through its file and its digest.
void Store(WebTransfer& t, const char* bytes, uint64_t size) {
    if (size > t.maxBytes) {
        t.tooLarge = true;
        return;
    }
    if (t.outputPath.empty()) {
        t.data.assign(bytes, size);
        return;
    }
    std::FILE* f = std::fopen(t.outputPath.c_str(), "wb");
    bool ok = f && std::fwrite(bytes, 1, size, f) == size;
    if (f && std::fclose(f) != 0) ok = false;
    if (!ok) {
        t.writeFailed = true;
        return;
    }
    t.digest.Update(bytes, size);
    t.written = size;
}

void OnSuccess(emscripten_fetch_t* f) {
    auto* s = static_cast<FetchState*>(f->userData);
    if (!s) return;
    auto& t = *s->transfer;
    t.status = f->status;
    Store(t, f->data, f->numBytes);
    t.received.store(f->numBytes, std::memory_order_relaxed);
    End(s);
}

void OnError(emscripten_fetch_t* f) {
    auto* s = static_cast<FetchState*>(f->userData);
    if (!s) return;
    auto& t = *s->transfer;
    t.status = f->status;
    // An HTTP error is an answer (the poll reports its status); no answer at all is a network error.
    if (f->status == 0) {
        t.curlCode = kCouldNotConnect;
        t.curlError = f->statusText[0] ? f->statusText : "the request could not be sent";
    } else if (f->numBytes) {
        t.data.assign(f->data, std::min<uint64_t>(f->numBytes, t.maxBytes));
    }
    End(s);
}

void OnProgress(emscripten_fetch_t* f) {
    if (!f->userData) return;
    auto& t = *static_cast<FetchState*>(f->userData)->transfer;
    const uint64_t got = f->dataOffset + f->numBytes;
    if (got > t.received.load(std::memory_order_relaxed)) t.lastData = Clock::now();
    t.received.store(got, std::memory_order_relaxed);
    if (f->totalBytes) t.expected.store(f->totalBytes, std::memory_order_relaxed);
}

void OnStallCheck(void* user) {
    auto* s = static_cast<FetchState*>(user);
    auto& t = *s->transfer;
    if (std::chrono::duration<double>(Clock::now() - t.lastData).count() <= t.stall) return;
    t.stalled = true;
    End(s);
}
}  // namespace

WebRequests::WebRequests() = default;

WebRequests::~WebRequests() {
    for (auto& r : _requests) {
        if (r->_transfer && r->_transfer->easy) {
            auto* s = static_cast<FetchState*>(r->_transfer->easy);
            std::vector<std::shared_ptr<WebTransfer>> dropped;
            s->finished = &dropped;
            End(s);
        }
        r->_service = nullptr;
        r->Finish(WebError::Aborted, "the engine shut down");
    }
}

void WebRequests::Wake() {}
void WebRequests::Worker() {}
// The browser's fetch cannot be waited on from the main thread; the poll takes what has arrived.
void WebRequests::AwaitInFlight() {}

void WebRequests::Start(const std::shared_ptr<WebRequest>& r) {
    auto t = Adopt(r);
    t->lastData = Clock::now();

    auto* s = new FetchState;
    ++g_running;
    s->transfer = t;
    s->finished = &_finished;
    t->easy = s;
    for (const auto& [k, v] : t->headers) {
        s->headerText.push_back(k);
        s->headerText.push_back(v);
    }
    for (auto& h : s->headerText) s->headers.push_back(h.c_str());
    s->headers.push_back(nullptr);

    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, t->post ? "POST" : "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.onsuccess = OnSuccess;
    attr.onerror = OnError;
    attr.onprogress = OnProgress;
    attr.userData = s;
    attr.requestHeaders = s->headers.data();
    if (t->post) {
        attr.requestData = t->body.data();
        attr.requestDataSize = t->body.size();
    }
    if (t->timeout > 0) attr.timeoutMSecs = static_cast<unsigned>(t->timeout * 1000.0);
    if (t->stall > 0) s->stallTimer = emscripten_set_interval(OnStallCheck, kStallCheckMs, s);
    s->fetch = emscripten_fetch(&attr, t->url.c_str());
}

void WebRequests::Abort(WebRequest& r) {
    if (!r._transfer || !r._transfer->easy) return;
    r._transfer->abort.store(true);
    r._transfer->aborted = true;
    End(static_cast<FetchState*>(r._transfer->easy));
}

}  // namespace rt
