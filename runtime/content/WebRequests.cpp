#include "runtime/content/WebRequests.h"

#include <curl/curl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "runtime/content/RedirectPolicy.h"
#include "runtime/content/WebRequest.h"
#include "runtime/content/WebTransfer.h"
#include "runtime/core/Application.h"
#include "runtime/core/Log.h"

namespace rt {
static_assert(kTransferTimedOut == CURLE_OPERATION_TIMEDOUT && kTransferTooLarge == CURLE_FILESIZE_EXCEEDED);

namespace {
using Clock = std::chrono::steady_clock;
constexpr double kIdleWaitSeconds = 1.0;
constexpr long kMaxHostConnections = 6;

// libcurl's global setup belongs to the process, while each engine may have its own service.
std::once_flag g_curlInit;

// Called by curl on the worker for each piece of body. Returning less than was offered makes curl
// end the transfer, so the reason is flagged first for Poll to report.
size_t OnData(char* ptr, size_t size, size_t n, void* user) {
    auto* t = static_cast<WebTransfer*>(user);
    const size_t bytes = size * n;
    if (!t->outputPath.empty()) {
        // Checked before writing, so the file never grows past the limit: with a limit of 100 and
        // 90 written, a piece of 20 is refused whole.
        if (t->written + bytes > t->maxBytes) {
            t->tooLarge = true;
            return 0;
        }
        if (!t->out || std::fwrite(ptr, 1, bytes, static_cast<std::FILE*>(t->out)) != bytes) {
            t->writeFailed = true;
            return 0;
        }
        // Hashing the pieces as they are written spares reading the file back.
        t->digest.Update(ptr, bytes);
        t->written += bytes;
        t->received.store(t->written, std::memory_order_relaxed);
        if (bytes) t->lastData = Clock::now();
        return bytes;
    }
    if (t->data.size() + bytes > t->maxBytes) {
        t->tooLarge = true;
        return 0;  // ends the transfer with a write error
    }
    t->data.append(ptr, bytes);
    t->received.store(t->data.size(), std::memory_order_relaxed);
    if (bytes) t->lastData = Clock::now();
    return bytes;
}

// Makes a fresh curl handle from the transfer's settings, also for each redirect. Release must
// have run before a second call, or the old handle, header list and file would be lost. Curl keeps
// the address of `t`, so the transfer must stay where it is until the handle is gone.
void Configure(WebTransfer& t) {
    CURL* e = curl_easy_init();
    t.easy = e;
    curl_easy_setopt(e, CURLOPT_URL, t.url.c_str());
    curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
    // Keeps curl from using signals for timeouts, which does not suit a process with several
    // threads.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https,file");
    // Redirects are followed by hand (FollowRedirect): each target is checked before any byte
    // goes there.
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &OnData);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
    // Stops a response whose announced length is too large; OnData catches those that announce
    // none.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.maxBytes));
    if (t.timeout > 0) curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(t.timeout * 1000.0));
    if (t.post) {
        curl_easy_setopt(e, CURLOPT_POST, 1L);
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.body.size()));
        // Curl does not copy these bytes, so the body must outlive the handle's use of it. The
        // explicit size lets it contain zero bytes.
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, t.body.data());
    }
    curl_slist* list = nullptr;
    for (const auto& [k, v] : t.headers) list = curl_slist_append(list, (k + ": " + v).c_str());
    // An empty value takes out the Expect header curl may add to a larger post, and with it the
    // wait for a "100 Continue".
    if (t.post) list = curl_slist_append(list, "Expect:");
    t.headerList = list;
    if (list) curl_easy_setopt(e, CURLOPT_HTTPHEADER, list);
    // A request aborted before the worker took it up must not leave a file behind.
    if (!t.outputPath.empty() && !t.abort.load()) {
        t.out = std::fopen(t.outputPath.c_str(), "wb");
        if (!t.out) t.writeFailed = true;  // the first bytes end the transfer
    }
    // The stall clock starts here, so a server that never sends a byte runs into the stall limit
    // too.
    t.lastData = Clock::now();
}

bool WritesTo(const std::vector<std::shared_ptr<WebTransfer>>& transfers, const std::string& path) {
    return std::any_of(transfers.begin(), transfers.end(), [&](const auto& t) { return t->outputPath == path; });
}

// Closes the file and frees the curl objects; the pointers end as null, so a transfer that was
// never configured passes through unharmed.
void Release(WebTransfer& t) {
    // Buffered bytes may reach the disk only now, so a full disk can first show up in fclose.
    if (t.out && std::fclose(static_cast<std::FILE*>(t.out)) != 0) t.writeFailed = true;
    t.out = nullptr;
    if (t.easy) curl_easy_cleanup(static_cast<CURL*>(t.easy));
    if (t.headerList) curl_slist_free_all(static_cast<curl_slist*>(t.headerList));
    t.easy = nullptr;
    t.headerList = nullptr;
}

// After a finished answer: when it redirects somewhere allowed, the transfer is set up again for
// the new place and true comes back. A refused redirect is noted for the request to report.
bool FollowRedirect(WebTransfer& t) {
    auto* e = static_cast<CURL*>(t.easy);
    long status = 0;
    curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &status);
    if (status != 301 && status != 302 && status != 303 && status != 307 && status != 308) return false;
    char* location = nullptr;
    // Curl gives the target as an absolute URL, even when the server sent a relative one.
    curl_easy_getinfo(e, CURLINFO_REDIRECT_URL, &location);
    if (!location) return false;
    // The string belongs to the handle, which is freed before the new one is set up; hence the
    // copy.
    const std::string next = location;
    // `redirects` counts those already followed, so five pass and the sixth is refused.
    if (t.redirects >= kMaxRedirects) {
        t.redirectRefused = "more than " + std::to_string(kMaxRedirects) + " redirects";
        return false;
    }
    if (!RedirectAllowed(next)) {
        t.redirectRefused = "a redirect to " + UrlForLog(next) + " is not followed (https only)";
        return false;
    }
    ++t.redirects;
    t.url = next;
    // As browsers do: 307 and 308 repeat the request, the others fetch the new place.
    if (status != 307 && status != 308) {
        t.post = false;
        t.body.clear();
    }
    t.data.clear();
    t.received.store(0, std::memory_order_relaxed);
    t.expected.store(0, std::memory_order_relaxed);
    return true;
}
}  // namespace

WebRequests::WebRequests() {
    std::call_once(g_curlInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    _multi = curl_multi_init();
    // As browsers do: a launch's dozen archives share a few connections to the content host
    // instead of each opening its own (a server with a small pool served the last of twelve
    // only once an earlier connection timed out).
    curl_multi_setopt(static_cast<CURLM*>(_multi), CURLMOPT_MAX_HOST_CONNECTIONS, kMaxHostConnections);
    _thread = std::thread([this] { Worker(); });
    _checker = std::thread([this] { Checker(); });
}

WebRequests::~WebRequests() {
    {
        std::lock_guard lock(_mutex);
        _stop = true;
    }
    Wake();
    _toCheckAdded.notify_all();
    if (_thread.joinable()) _thread.join();
    if (_checker.joinable()) _checker.join();
    curl_multi_cleanup(static_cast<CURLM*>(_multi));
    // What never finished ends as aborted; the engine is going, so no callbacks run.
    for (auto& r : _requests) {
        r->_service = nullptr;
        r->Finish(WebError::Aborted, "the engine shut down");
    }
}

// The one multi call that libcurl allows from another thread while the worker is polling.
void WebRequests::Wake() { curl_multi_wakeup(static_cast<CURLM*>(_multi)); }

void WebRequests::Start(const std::shared_ptr<WebRequest>& r) {
    auto t = Adopt(r);
    {
        std::lock_guard lock(_mutex);
        _incoming.push_back(std::move(t));
    }
    Wake();
}

void WebRequests::Abort(WebRequest& r) {
    if (r._transfer) r._transfer->abort.store(true);
    Wake();
}

void WebRequests::Worker() {
    auto* multi = static_cast<CURLM*>(_multi);
    std::vector<std::shared_ptr<WebTransfer>> active;
    auto finish = [&](const std::shared_ptr<WebTransfer>& t) {
        curl_easy_getinfo(static_cast<CURL*>(t->easy), CURLINFO_RESPONSE_CODE, &t->status);
        curl_multi_remove_handle(multi, static_cast<CURL*>(t->easy));
        Release(*t);
        // The requester dropped its file when it aborted, perhaps before this thread had opened
        // or last written it; once closed here it goes, unless a newer transfer writes there.
        if (t->abort.load() && !t->outputPath.empty() && !WritesTo(active, t->outputPath)) {
            std::error_code ec;
            std::filesystem::remove(t->outputPath, ec);
        }
        if (!t->outputPath.empty()) t->sha256 = Sha256::ToHex(t->digest.Finish());
        Finished(t);
    };
    while (true) {
        {
            std::lock_guard lock(_mutex);
            if (_stop) break;
            for (auto& t : _incoming) {
                Configure(*t);
                curl_multi_add_handle(multi, static_cast<CURL*>(t->easy));
                active.push_back(std::move(t));
            }
            _incoming.clear();
        }
        int running = 0;
        curl_multi_perform(multi, &running);
        while (CURLMsg* msg = curl_multi_info_read(multi, &running)) {
            if (msg->msg != CURLMSG_DONE) continue;
            WebTransfer* raw = nullptr;
            curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &raw);
            auto it = std::find_if(active.begin(), active.end(), [&](auto& p) { return p.get() == raw; });
            if (it == active.end()) continue;
            auto t = *it;
            if (msg->data.result == CURLE_OK && FollowRedirect(*t)) {
                curl_multi_remove_handle(multi, static_cast<CURL*>(t->easy));
                Release(*t);
                Configure(*t);
                curl_multi_add_handle(multi, static_cast<CURL*>(t->easy));
                continue;
            }
            active.erase(it);
            t->curlCode = msg->data.result;
            t->curlError = curl_easy_strerror(msg->data.result);
            finish(t);
        }
        // Aborts, stalls and the expected size, checked each time the thread wakes.
        const auto now = Clock::now();
        for (size_t i = 0; i < active.size();) {
            auto& t = active[i];
            curl_off_t length = -1;
            curl_easy_getinfo(static_cast<CURL*>(t->easy), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
            if (length > 0) t->expected.store(static_cast<uint64_t>(length), std::memory_order_relaxed);
            bool stalled = t->stall > 0 && std::chrono::duration<double>(now - t->lastData).count() > t->stall;
            if (t->abort.load() || stalled) {
                t->aborted = !stalled;
                t->stalled = stalled;
                auto keep = t;
                active.erase(active.begin() + static_cast<long>(i));
                finish(keep);
                continue;
            }
            ++i;
        }
        // Asleep until a socket is ready, libcurl's own timer is due, a request comes or goes
        // (Wake), or the nearest stall limit is reached: no fixed tick, so a finished transfer
        // is handed over as soon as libcurl reports it.
        double waitSeconds = kIdleWaitSeconds;
        long curlMs = -1;
        curl_multi_timeout(multi, &curlMs);
        if (curlMs >= 0) waitSeconds = std::min(waitSeconds, static_cast<double>(curlMs) / 1000.0);
        for (const auto& t : active)
            if (t->stall > 0)
                waitSeconds = std::min(waitSeconds,
                                       t->stall - std::chrono::duration<double>(now - t->lastData).count());
        const int waitMs = static_cast<int>(std::clamp(std::ceil(waitSeconds * 1000.0), 0.0, kIdleWaitSeconds * 1000.0));
        curl_multi_poll(multi, nullptr, 0, waitMs, nullptr);
        _wakeups.fetch_add(1, std::memory_order_relaxed);
    }
    for (auto& t : active) {
        curl_multi_remove_handle(multi, static_cast<CURL*>(t->easy));
        Release(*t);
    }
    std::lock_guard lock(_mutex);
    for (auto& t : _incoming) Release(*t);
    _incoming.clear();
}

// Whole and sound as far as the transfer knows: only such a file is worth a check.
static bool Arrived(const WebTransfer& t) {
    return !t.writeFailed && !t.tooLarge && !t.stalled && !t.aborted && !t.abort.load() && t.curlCode == CURLE_OK &&
           t.redirectRefused.empty() && t.status < 400;
}

void WebRequests::Finished(std::shared_ptr<WebTransfer> t) {
    std::lock_guard lock(_mutex);
    if (t->check && Arrived(*t)) {
        _toCheck.push_back(std::move(t));
        _toCheckAdded.notify_one();
        return;
    }
    _finished.push_back(std::move(t));
    _finishedAdded.notify_all();
}

void WebRequests::Checker() {
    std::unique_lock lock(_mutex);
    while (true) {
        _toCheckAdded.wait(lock, [&] { return _stop || !_toCheck.empty(); });
        if (_stop) return;
        auto t = _toCheck.front();
        _toCheck.erase(_toCheck.begin());
        lock.unlock();
        t->checkFailure = t->check(t->outputPath, t->sha256);
        t->checked = true;
        lock.lock();
        _finished.push_back(std::move(t));
        _finishedAdded.notify_all();
    }
}

void WebRequests::AwaitInFlight() {
    std::unique_lock lock(_mutex);
    auto allFinished = [&] {
        return std::all_of(_requests.begin(), _requests.end(), [&](const auto& r) {
            return r->_done || std::find(_finished.begin(), _finished.end(), r->_transfer) != _finished.end();
        });
    };
    // The worker's time-outs and stall checks end every transfer; this limit only keeps a
    // request that has neither from hanging the run.
    if (!_finishedAdded.wait_for(lock, std::chrono::minutes(10), allFinished))
        Log::Warning("WebRequests: a request is still running after 10 minutes; the run goes on without it");
}

}  // namespace rt
