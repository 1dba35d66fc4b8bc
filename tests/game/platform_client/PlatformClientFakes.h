/*
 * Stands in for the HTTP transport and the platform bridge so that a test decides each reply
 * itself. A request is queued with its completion callback, and nothing comes back until the test
 * calls Answer or Fail with its index in `sent`. The bridge instead logs a call and returns its
 * preset value at once. Outcome supplies the success and error callbacks and counts what they
 * receive.
 */
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/platform_client/HTTP.h"
#include "game/platform_client/HttpTransport.h"
#include "game/platform_client/PlatformBridge.h"
#include "game/platform_client/TavrelError.h"

namespace sushi::testing {

// Keeps every request until the test answers it.
class FakeTransport : public HttpTransport {
public:
    struct Sent {
        HttpCall call;
        std::function<void(HttpAnswer)> done;
    };
    std::vector<Sent> sent;
    bool throwOnSend = false;

    void Send(HttpCall call, std::function<void(HttpAnswer)> done) override {
        // Throws before queueing, so a failed send leaves `sent` as it was.
        if (throwOnSend) throw std::runtime_error("transport exploded");
        sent.push_back({std::move(call), std::move(done)});
    }
    void Answer(size_t i, long status, std::string body) {
        HttpAnswer a;
        a.status = status;
        a.body = std::move(body);
        // The callback stays in the list, so answering the same index twice calls it twice.
        sent.at(i).done(std::move(a));
    }
    void Fail(size_t i, std::string error) {
        HttpAnswer a;
        a.transportFailed = true;
        a.error = std::move(error);
        sent.at(i).done(std::move(a));
    }

    // Installs a fresh fake as the client's transport.
    static std::shared_ptr<FakeTransport> Install() {
        auto t = std::make_shared<FakeTransport>();
        HTTP::Instance()->SetTransport(t);
        return t;
    }
};

// Records what a back end asked of the plug-in.
class FakeBridge : public PlatformBridge {
public:
    struct Call {
        std::string className;
        std::string method;
        std::vector<Arg> args;
    };
    std::vector<Call> calls;
    std::string seuid;
    bool userCreated = false;
    bool throwOnCall = false;

    void CallStatic(const std::string& className, const std::string& method, const std::vector<Arg>& args) override {
        // Thrown before the call is logged. The two getters below ignore this flag.
        if (throwOnCall) throw std::runtime_error("no such method");
        calls.push_back({className, method, args});
    }
    std::string CallStaticString(const std::string& className, const std::string& method) override {
        calls.push_back({className, method, {}});
        return seuid;
    }
    bool CallStaticBool(const std::string& className, const std::string& method) override {
        calls.push_back({className, method, {}});
        return userCreated;
    }

    // A bad index or an argument that holds no string throws, which fails the test.
    std::string StringArg(size_t call, size_t arg) const { return std::get<std::string>(calls.at(call).args.at(arg)); }
};

// What the callbacks of one call received.
struct Outcome {
    int successes = 0;
    int errors = 0;
    std::string response;
    TavrelError error = TavrelError::UNEXPECTED_CLIENT_ERROR;
    std::string detail;

    // The callbacks write through `this`, so the Outcome must stay in place until the call has
    // been answered.
    OnSuccess Success() {
        return [this](const std::string& json) {
            ++successes;
            response = json;
        };
    }
    OnError Error() {
        return [this](TavrelError e, const std::string& d) {
            ++errors;
            error = e;
            detail = d;
        };
    }
    int answers() const { return successes + errors; }
};

}  // namespace sushi::testing
