#pragma once
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace rt::testing {

// A small HTTP server on 127.0.0.1 (an ephemeral port) that serves a folder, for tests of
// downloads. It can break any request on purpose, records what it was asked, and stops by
// itself after `maxLifetimeSeconds` so a forgotten server never outlives its test binary.
class TestHttpServer {
public:
    enum class Fault {
        None,
        NotFound,     // 404
        ServerError,  // 500
        Truncate,     // announces the full length, sends half, hangs up
        Stall,        // sends a little, then nothing until `stallSeconds` pass, then hangs up
        WrongBytes,   // the full length with some bytes changed
    };

    struct Request {
        std::string method;
        std::string path;
        std::map<std::string, std::string> headers;
        std::string body;
    };

    explicit TestHttpServer(std::filesystem::path root, double maxLifetimeSeconds = 120);
    ~TestHttpServer();
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    bool running() const { return _port > 0 && !_down; }
    int port() const { return _port; }
    // "http://127.0.0.1:<port>/" followed by `path`.
    std::string Url(const std::string& path = {}) const;

    // Every request to `path` (as requested, e.g. "/Linux/data") fails so, until cleared.
    void SetFault(const std::string& path, Fault fault);
    // The next `count` requests, whatever their path, fail so (before per-path faults).
    void FailNext(Fault fault, int count = 1);
    void ClearFaults();
    // Requests to `path` are answered with `status` and a Location of `location`, until cleared.
    void SetRedirect(const std::string& path, std::string location, int status = 302);
    void SetStallSeconds(double seconds) { _stallSeconds = seconds; }

    // Stops listening: later requests meet a refused connection.
    void Down();

    std::vector<Request> Requests() const;
    size_t RequestCount() const;

private:
    Fault TakeFault(const std::string& path);

    std::filesystem::path _root;
    std::unique_ptr<httplib::Server> _server;
    std::thread _thread;
    std::thread _watchdog;
    int _port = 0;
    std::atomic<bool> _down{false};
    std::atomic<bool> _stopping{false};
    std::atomic<double> _stallSeconds{10};

    mutable std::mutex _mutex;
    std::condition_variable _stopped;
    std::map<std::string, Fault> _pathFaults;
    std::map<std::string, std::pair<int, std::string>> _redirects;
    std::vector<Fault> _nextFaults;
    std::vector<Request> _requests;
};

}  // namespace rt::testing
