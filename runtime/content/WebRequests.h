#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "runtime/core/Engine.h"

namespace rt {

class WebRequest;
struct WebTransfer;

// The download thread of one engine: libcurl's multi interface on a single worker (in a browser,
// its fetch on the main thread), and the per-frame hand-over of results to the main thread. Made
// on the first request.
class WebRequests : public EngineService {
public:
    WebRequests();
    ~WebRequests() override;

    void Start(const std::shared_ptr<WebRequest>& request);
    void Abort(WebRequest& request);
    // Runs `fn` on the main thread at the next poll.
    void RunLater(std::function<void()> fn);
    // Main thread, once a frame: copies progress, finishes what the worker finished, runs callbacks.
    void Poll();
    size_t inFlight() const { return _requests.size(); }
    // How often the download thread woke up so far: it sleeps until there is something to do.
    uint64_t workerWakeups() const { return _wakeups.load(std::memory_order_relaxed); }

private:
    // The transport's copy of a request's settings; the request is in flight from here.
    std::shared_ptr<WebTransfer> Adopt(const std::shared_ptr<WebRequest>& r);
    void Worker();
    // Checks arrived files (WebRequest::SetFileCheck) beside the transfers, so a long check
    // holds up neither the downloads nor the frame; a checked transfer is finished afterwards.
    void Checker();
    void Finished(std::shared_ptr<WebTransfer> t);
    void Wake();
    // Lockstep: blocks until the worker has finished every request sent so far.
    void AwaitInFlight();

    std::vector<std::shared_ptr<WebRequest>> _requests;  // main thread
    std::vector<std::function<void()>> _later;           // main thread

    std::mutex _mutex;
    std::vector<std::shared_ptr<WebTransfer>> _incoming;  // guarded
    std::vector<std::shared_ptr<WebTransfer>> _finished;  // guarded
    std::vector<std::shared_ptr<WebTransfer>> _toCheck;   // guarded
    std::condition_variable _toCheckAdded;
    std::condition_variable _finishedAdded;
    bool _stop = false;                                   // guarded
    std::atomic<uint64_t> _wakeups{0};
    void* _multi = nullptr;
    std::thread _thread;
    std::thread _checker;
};

}  // namespace rt
