/*
 * Queues whole-file writes and carries them out one at a time on a single worker thread. The
 * queue, flags and failure list share one mutex, which is released during the disk work. Failures
 * are collected as text and logged by whichever thread next calls a function of BackgroundWrites.
 */
#include "runtime/platform/BackgroundWrites.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "runtime/core/Log.h"
#include "runtime/platform/DataDirectory.h"

namespace fs = std::filesystem;

namespace rt {
namespace {

class Writer {
public:
    ~Writer() {
        {
            std::lock_guard lock(_mutex);
            _stop = true;
        }
        _wake.notify_all();
        if (_thread.joinable()) _thread.join();  // drains what is waiting first
    }

    void Write(fs::path path, std::string bytes) {
        {
            std::lock_guard lock(_mutex);
            if (!_thread.joinable()) _thread = std::thread([this] { Run(); });
            bool replaced = false;
            // A waiting job keeps its place and takes the newer bytes: A1, B1 followed by A2
            // leaves A2, B1. A job already being written has left the queue, so its successor is
            // appended.
            for (auto& job : _queue)
                if (job.first == path) {
                    job.second = std::move(bytes);
                    replaced = true;
                    break;
                }
            if (!replaced) _queue.emplace_back(std::move(path), std::move(bytes));
        }
        _wake.notify_all();
    }

    void WaitIdle() {
        std::unique_lock lock(_mutex);
        // An empty queue is not enough, since the job being written has already been popped.
        _idle.wait(lock, [this] { return _queue.empty() && !_busy; });
    }

    std::vector<std::string> TakeFailures() {
        std::lock_guard lock(_mutex);
        return std::exchange(_failures, {});
    }

private:
    void Run() {
        std::unique_lock lock(_mutex);
        while (true) {
            _wake.wait(lock, [this] { return _stop || !_queue.empty(); });
            // Checked instead of `_stop`, so a stop request still lets the remaining jobs finish.
            if (_queue.empty()) break;  // stopping with nothing left
            auto job = std::move(_queue.front());
            _queue.pop_front();
            _busy = true;
            lock.unlock();
            std::string why;
            // Passing `why` keeps WriteFileAtomic from logging on this thread.
            const bool ok = WriteFileAtomic(job.first, job.second, &why);
            lock.lock();
            _busy = false;
            if (!ok) _failures.push_back(std::move(why));
            if (_queue.empty()) _idle.notify_all();
        }
        _idle.notify_all();
    }

    std::mutex _mutex;
    std::condition_variable _wake, _idle;
    std::deque<std::pair<fs::path, std::string>> _queue;  // guarded
    std::vector<std::string> _failures;                   // guarded
    bool _busy = false, _stop = false;                    // guarded
    std::thread _thread;
};

Writer& W() {
    // Destroyed at normal exit, when its destructor joins the worker.
    static Writer w;
    return w;
}

}  // namespace

void BackgroundWrites::Write(fs::path path, std::string bytes) {
    ReportFailures();
    W().Write(std::move(path), std::move(bytes));
}

void BackgroundWrites::WaitIdle() {
    W().WaitIdle();
    ReportFailures();
}

void BackgroundWrites::ReportFailures() {
    for (const auto& why : W().TakeFailures()) Log::Error("BackgroundWrites: {}", why);
}

}  // namespace rt
