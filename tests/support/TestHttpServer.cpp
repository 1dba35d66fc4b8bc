/*
 * Serves files from a root folder over local HTTP and misbehaves on request, so that client code
 * can be tested against errors, damaged bodies, stalls and redirects. A request is first recorded,
 * then answered by a redirect if one is set for its path, and only then meets a fault or the
 * normal reply. Handlers run on the server's threads while the test changes faults and reads
 * requests, so these lists are shared under one mutex. A watchdog thread shuts the server down
 * when its lifetime runs out.
 */
#include "tests/support/TestHttpServer.h"

#include <httplib.h>

#include <chrono>
#include <fstream>

#include "runtime/platform/DataDirectory.h"

namespace rt::testing {
namespace {
bool IsSafeRequestPath(const std::string& p) {
    if (p.empty() || p.size() > 512) return false;
    for (char c : p) {
        bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
                  c == '.' || c == '-' || c == '/';
        if (!ok) return false;
    }
    return p.find("..") == std::string::npos;
}
}  // namespace

TestHttpServer::TestHttpServer(std::filesystem::path root, double maxLifetimeSeconds)
    : _root(std::move(root)), _server(std::make_unique<httplib::Server>()) {
    _server->set_read_timeout(5, 0);
    _server->set_write_timeout(5, 0);
    _server->set_payload_max_length(16u << 20);
    // One request per connection: a client's idle connection never holds up the server's stop.
    _server->set_keep_alive_max_count(1);
    _server->set_keep_alive_timeout(1);

    // Called first in each handler, so redirected and failed requests are logged too. The copy is
    // built before the lock is taken, which keeps the lock short.
    auto record = [this](const httplib::Request& req) {
        Request r{req.method, req.path, {}, req.body};
        for (const auto& [k, v] : req.headers) r.headers[k] = v;
        std::lock_guard lock(_mutex);
        _requests.push_back(std::move(r));
    };

    // Returns true when it has answered. It runs before TakeFault, so a redirected request uses up
    // no queued fault.
    auto redirect = [this](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(_mutex);
        auto it = _redirects.find(req.path);
        if (it == _redirects.end()) return false;
        res.status = it->second.first;
        res.set_header("Location", it->second.second);
        res.set_content("moved", "text/plain");
        return true;
    };

    // Registered before the catch-all post below, because the library takes the first pattern that
    // matches.
    _server->Post("/echo", [this, record, redirect](const httplib::Request& req, httplib::Response& res) {
        record(req);
        if (redirect(req, res)) return;
        // Only these two faults change an echo; another kind is taken from the queue but the body
        // still comes back whole.
        Fault f = TakeFault(req.path);
        if (f == Fault::NotFound) return void(res.status = 404);
        if (f == Fault::ServerError) return void(res.status = 500);
        res.set_content(req.body, "application/octet-stream");
    });

    // Any other post: a redirect when one is set, else not found.
    _server->Post(R"(/(.*))", [record, redirect](const httplib::Request& req, httplib::Response& res) {
        record(req);
        if (!redirect(req, res)) res.status = 404;
    });

    _server->Get(R"(/(.*))", [this, record, redirect](const httplib::Request& req, httplib::Response& res) {
        record(req);
        if (redirect(req, res)) return;
        // Taken before the file is looked up, so a request for a missing file also uses up a
        // queued fault.
        Fault fault = TakeFault(req.path);
        std::string rel = req.matches[1];
        std::optional<std::string> bytes;
        if (IsSafeRequestPath(rel)) bytes = rt::ReadFile(_root / rel, 64u << 20);
        if (fault == Fault::NotFound || !bytes) return void(res.status = 404);
        if (fault == Fault::ServerError) {
            res.status = 500;
            res.set_content("server error", "text/plain");
            return;
        }
        auto body = std::make_shared<std::string>(std::move(*bytes));
        if (fault == Fault::WrongBytes) {
            // Flips bytes from the middle on and keeps the length: in a 200-byte body, those at
            // 100 and 197.
            for (size_t i = body->size() / 2; i < body->size(); i += 97) (*body)[i] = static_cast<char>((*body)[i] ^ 0x5a);
        }
        if (fault == Fault::None || fault == Fault::WrongBytes) {
            res.set_content(*body, "application/octet-stream");
            return;
        }
        // The provider runs after this handler has returned, so it shares ownership of the body.
        // The full length is announced but only half is sent: of 1000 bytes the client gets 500,
        // then Truncate ends at once while a stall waits first.
        res.set_content_provider(body->size(), "application/octet-stream",
                                 [this, body, fault](size_t offset, size_t, httplib::DataSink& sink) {
                                     size_t part = std::max<size_t>(1, body->size() / 2);
                                     if (offset == 0) {
                                         if (!sink.write(body->data(), std::min(part, body->size()))) return false;
                                         if (fault == Fault::Truncate) return false;
                                     }
                                     // A stall: nothing more until the time is up or the server stops.
                                     auto until = std::chrono::steady_clock::now() +
                                                  std::chrono::duration<double>(_stallSeconds.load());
                                     while (!_stopping && std::chrono::steady_clock::now() < until)
                                         std::this_thread::sleep_for(std::chrono::milliseconds(20));
                                     return false;
                                 });
    });

    _port = _server->bind_to_any_port("127.0.0.1");
    if (_port <= 0) return;
    _thread = std::thread([this] { _server->listen_after_bind(); });
    // The wait returns false only when time runs out before a stop. The lock is released before
    // Down, which waits for handlers that may need the same mutex.
    _watchdog = std::thread([this, maxLifetimeSeconds] {
        std::unique_lock lock(_mutex);
        if (!_stopped.wait_for(lock, std::chrono::duration<double>(maxLifetimeSeconds), [this] { return _stopping.load(); })) {
            lock.unlock();
            Down();
        }
    });
    // Waits, for about 5 seconds at least, until the server is listening, so that a test's first
    // request does not race its start.
    for (int i = 0; i < 5000 && !_server->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TestHttpServer::~TestHttpServer() {
    {
        // Set under the mutex so that the change cannot fall between the watchdog's check and its
        // sleep; the notification would be lost and the join below would last until the lifetime
        // ends.
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _stopped.notify_all();
    Down();
    if (_watchdog.joinable()) _watchdog.join();
}

// Only the first caller does the work. If that is the watchdog, the destructor's call returns at
// once and its join of the watchdog waits for the rest.
void TestHttpServer::Down() {
    if (_down.exchange(true)) return;
    _stopping = true;  // ends stalls, so the pool's threads can finish
    _server->stop();
    if (_thread.joinable() && _thread.get_id() != std::this_thread::get_id()) _thread.join();
}

// Adds the slash itself, while faults and redirects are looked up by the request path with its
// slash: Url("a.png") goes with SetFault("/a.png", ...).
std::string TestHttpServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(_port) + "/" + path;
}

void TestHttpServer::SetFault(const std::string& path, Fault fault) {
    std::lock_guard lock(_mutex);
    _pathFaults[path] = fault;
}

void TestHttpServer::FailNext(Fault fault, int count) {
    std::lock_guard lock(_mutex);
    for (int i = 0; i < count; ++i) _nextFaults.push_back(fault);
}

// Redirects stay in place.
void TestHttpServer::ClearFaults() {
    std::lock_guard lock(_mutex);
    _pathFaults.clear();
    _nextFaults.clear();
}

void TestHttpServer::SetRedirect(const std::string& path, std::string location, int status) {
    std::lock_guard lock(_mutex);
    _redirects[path] = {status, std::move(location)};
}

// Queued faults come first, whatever the path, and are used once; a path's fault stays until
// cleared. With FailNext(NotFound, 2) and ServerError set on an existing file, its requests give
// 404, 404, 500, 500.
TestHttpServer::Fault TestHttpServer::TakeFault(const std::string& path) {
    std::lock_guard lock(_mutex);
    if (!_nextFaults.empty()) {
        Fault f = _nextFaults.front();
        _nextFaults.erase(_nextFaults.begin());
        return f;
    }
    auto it = _pathFaults.find(path);
    return it == _pathFaults.end() ? Fault::None : it->second;
}

// Returns a copy, so the caller can read it while further requests arrive.
std::vector<TestHttpServer::Request> TestHttpServer::Requests() const {
    std::lock_guard lock(_mutex);
    return _requests;
}

size_t TestHttpServer::RequestCount() const {
    std::lock_guard lock(_mutex);
    return _requests.size();
}

}  // namespace rt::testing
