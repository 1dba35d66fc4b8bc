#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace sushi {

struct HttpCall {
    std::string method;  // "GET" or "POST"
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    double timeoutSeconds = 0;
    uint64_t maxResponseBytes = 0;
};

struct HttpAnswer {
    // True when no answer came (no connection, time-out, refused, too large, aborted).
    bool transportFailed = false;
    std::string error;  // why the transport failed
    long status = 0;
    std::string body;
};

// Sends one HTTP request and later reports its answer once, on the main thread. The real one
// runs on the runtime's web requests; tests put a fake in its place.
class HttpTransport {
public:
    virtual ~HttpTransport() = default;
    virtual void Send(HttpCall call, std::function<void(HttpAnswer)> done) = 0;
};

}  // namespace sushi
