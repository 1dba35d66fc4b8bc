/*
 * Sends HttpLogic's requests over real sockets to a small HTTP server on the loopback interface
 * and checks what arrives there and what comes back. The server runs on its own threads, records
 * each request and chooses its answer by path; the test thread steps the world's frames until the
 * Outcome has been answered. What the two sides share inside the stub is guarded by one mutex. The
 * settings must point at the stub's host and allow plain HTTP before a request is sent.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "game/platform_client/HttpLogic.h"
#include "game/platform_client/TavrelSettings.h"
#include "runtime/platform/PlayerPrefs.h"
#include "runtime/scene/SceneManager.h"
#include "tests/game/platform_client/PlatformClientFakes.h"
#include "tests/support/World.h"

namespace sushi {
namespace {

using testing::Outcome;

// A stand-in for the platform service on 127.0.0.1: canned answers per path, and a record of
// every request with its raw target, so the order of the query is visible.
class ServiceStub {
public:
    struct Seen {
        std::string method;
        std::string path;
        std::string target;
        std::vector<std::pair<std::string, std::string>> params;  // in the order sent, decoded
        std::string userAgent;
        std::string body;
    };

    ServiceStub() {
        // One request per connection, so no idle connection is kept open between requests.
        _server.set_keep_alive_max_count(1);
        // Runs on the server's threads. The request is recorded before the path is looked at, so a
        // request that is held or answered with an error shows up in the list too.
        auto handle = [this](const httplib::Request& req, httplib::Response& res) {
            Record(req);
            if (req.path == "/users/add/2") {
                // The test thread may replace the status and the body through SetUserAnswer, so
                // both are read under one lock and always belong together.
                std::lock_guard lock(_mutex);
                res.status = _userStatus;
                return res.set_content(_userAnswer, "application/json");
            }
            if (req.path.rfind("/status/", 0) == 0) {
                // The prefix /status/ is 8 characters long, so /status/404 leaves 404 for the
                // number.
                res.status = std::stoi(req.path.substr(8));
                return res.set_content("{\"seuid\":\"FROM-ERROR-PAGE\"}", "application/json");
            }
            // 2u << 20 is 2,097,152 bytes, meant to exceed the client's limit for a response.
            if (req.path == "/big") return res.set_content(std::string(2u << 20, 'x'), "text/plain");
            if (req.path == "/hold") {
                std::unique_lock lock(_mutex);
                // Waiting gives up the mutex, so other requests can still be recorded and Release
                // can get in. The predicate covers a release that came before the wait as well as
                // a spurious wake-up. After 10 s the answer goes out anyway, so a forgotten
                // release cannot block for ever.
                _released.wait_for(lock, std::chrono::seconds(10), [this] { return _release; });
                return res.set_content("{\"held\":1}", "application/json");
            }
            if (req.path == "/echo") return res.set_content(req.body, "application/json");
            res.set_content("{}", "application/json");
        };
        _server.Get(R"(/.*)", handle);
        _server.Post(R"(/.*)", handle);
        // The system picks a free port, so parallel runs do not collide. Binding happens before
        // the thread starts, so Host is right as soon as the constructor returns.
        _port = _server.bind_to_any_port("127.0.0.1");
        // listen_after_bind blocks until the server is stopped, so it needs a thread of its own.
        _thread = std::thread([this] { _server.listen_after_bind(); });
        // stop() before the loop runs would be lost, and the join below would wait for ever.
        for (int i = 0; i < 500 && !_server.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ~ServiceStub() {
        // The order matters: a held handler is let go first, or shutting down would have to wait
        // for its 10 s to pass. Then stop ends the listening loop, and only after that can the
        // join return.
        Release();
        _server.stop();
        if (_thread.joinable()) _thread.join();
    }

    std::string Host() const { return "127.0.0.1:" + std::to_string(_port); }
    void SetUserAnswer(int status, std::string body) {
        std::lock_guard lock(_mutex);
        _userStatus = status;
        _userAnswer = std::move(body);
    }
    void Release() {
        // The flag is set under the mutex, so it cannot change between a waiter's check and its
        // going to sleep, which would lose the wake-up. It is not reset, so later requests for
        // /hold are answered at once.
        std::lock_guard lock(_mutex);
        _release = true;
        _released.notify_all();
    }
    std::vector<Seen> Requests() {
        // Returns a copy made under the lock, because a server thread may be appending at the same
        // moment.
        std::lock_guard lock(_mutex);
        return _seen;
    }

private:
    void Record(const httplib::Request& req) {
        // The params stay empty here and are filled from the raw target below, which still has the
        // order in which they were sent.
        Seen s{req.method, req.path, req.target, {}, req.get_header_value("x-tavrel-user-agent"), req.body};
        size_t q = req.target.find('?');
        if (q != std::string::npos) {
            std::string query = req.target.substr(q + 1);
            size_t start = 0;
            // Splits at each ampersand. For a=1&b=x+y the first pass takes a=1 and moves start to
            // 4; the second finds no further ampersand, takes b=x+y, stores it as b and "x y", and
            // stops.
            while (start <= query.size()) {
                size_t end = query.find('&', start);
                std::string pair = query.substr(start, end == std::string::npos ? std::string::npos : end - start);
                size_t eq = pair.find('=');
                // The flag true makes the decoder turn a plus into a space, as form encoding
                // needs.
                s.params.emplace_back(pair.substr(0, eq), httplib::detail::decode_url(pair.substr(eq + 1), true));
                if (end == std::string::npos) break;
                start = end + 1;
            }
        }
        // Locked only for the append; the parsing above works on a local object.
        std::lock_guard lock(_mutex);
        _seen.push_back(std::move(s));
    }

    httplib::Server _server;
    std::thread _thread;
    int _port = 0;
    int _userStatus = 200;
    std::string _userAnswer = "{\"seuid\":\"S-LOOP\"}";
    std::mutex _mutex;
    std::condition_variable _released;
    bool _release = false;
    std::vector<Seen> _seen;
};

// No fake transport is installed here, so requests really travel to the stub. The stub is
// constructed after the world and before the logic, and it is listening by the time SetUp runs.
class LoopbackTest : public ::testing::Test {
protected:
    rt::testing::World world;
    ServiceStub stub;
    HttpLogic logic;

    void SetUp() override {
        TavrelSettings* s = TavrelSettings::Instance();
        // Plain HTTP is granted only for a loopback host, which is what the stub's address is.
        s->urlScheme = "http";
        s->devHost = stub.Host();
        // Short, so that the time-out case ends after about a second, well before the stub would
        // give up holding its answer.
        s->timeoutSeconds = 1.0;
        logic.Initialize("218", TavrelMode::Dev);
    }
    // Steps frames with a short real pause each until the call is answered (the server is a
    // real thread); false after about 20 s.
    bool WaitAnswered(const Outcome& o) {
        for (int i = 0; i < 2000 && o.answers() == 0; ++i) {
            world.Step();
            // Asked again after the step, so an answered call does not cost another pause.
            if (o.answers() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        world.Step(2);  // a second answer, if any, would come now
        return o.answers() > 0;
    }
};

TEST_F(LoopbackTest, UserCreationAndPlayLogReachTheServiceAsSpecified) {
    Outcome created;
    logic.CreateUser(created.Success(), created.Error());
    ASSERT_TRUE(WaitAnswered(created));
    EXPECT_EQ(created.successes, 1);
    EXPECT_EQ(created.response, "{\"seuid\":\"S-LOOP\"}");
    EXPECT_EQ(logic.GetSeuid(), "S-LOOP");

    PlayLogParam p;
    p.isStart = true;
    p.extraStr = "a b";
    Outcome logged;
    logic.SendPlayLog(p, logged.Success(), logged.Error());
    ASSERT_TRUE(WaitAnswered(logged));
    EXPECT_EQ(logged.successes, 1);

    Outcome posted;
    logic.SendPostRequest("echo", "{\"k\":\"v\"}", posted.Success(), posted.Error());
    ASSERT_TRUE(WaitAnswered(posted));
    EXPECT_EQ(posted.response, "{\"k\":\"v\"}");

    auto seen = stub.Requests();
    // Each request was answered before the next one was sent, so the indices below follow the
    // order of the calls.
    ASSERT_EQ(seen.size(), 3u);
    const std::string uuid = rt::PlayerPrefs::GetString("tavrel-uuid");
    EXPECT_EQ(seen[0].method, "GET");
    EXPECT_EQ(seen[0].path, "/users/add/2");
    EXPECT_EQ(seen[0].params, (std::vector<std::pair<std::string, std::string>>{
                                  {"uuid", uuid}, {"application", "218"}, {"app_version", "1.0.0"}}));
    EXPECT_EQ(seen[1].path, "/log/play");
    EXPECT_NE(seen[1].target.find("isStart=True&isSample=False"), std::string::npos);
    EXPECT_NE(seen[1].target.find("extraStr=a+b&seuid=S-LOOP&application=218&app_version=1.0.0"), std::string::npos);
    // Thirteen fields of the play log plus seuid, application and app_version make 16. extraStr is
    // the last of the thirteen, hence index 12.
    ASSERT_EQ(seen[1].params.size(), 16u);
    EXPECT_EQ(seen[1].params[12], (std::pair<std::string, std::string>{"extraStr", "a b"}));
    EXPECT_EQ(seen[2].method, "POST");
    EXPECT_EQ(seen[2].body, "{\"k\":\"v\"}");
    for (const auto& s : seen) EXPECT_EQ(s.userAgent, "tavrel/native/1.2.0");
}

TEST_F(LoopbackTest, FailuresOfTheServiceAndTheTransportAreReportedOnceAsErrors) {
    struct Case {
        const char* what;
        const char* path;
        TavrelError error;
        const char* detailStart;
    };
    // The first two rows get an answer with an error status, so their detail is known in full. The
    // last two are stopped on the client's side, where the rest of the text comes from the
    // transport, so only its beginning is fixed.
    const Case cases[] = {
        {"server error", "status/500", TavrelError::INTERNAL_SERVER_ERROR, "Request is failed. status=500"},
        {"not found", "status/404", TavrelError::INTERNAL_SERVER_ERROR, "Request is failed. status=404"},
        {"answer over the size cap", "big", TavrelError::INTERNAL_SERVER_ERROR, "Request is failed. error="},
        {"no answer within the time-out", "hold", TavrelError::INTERNAL_SERVER_ERROR, "Request is failed. error="},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Outcome o;
        logic.SendGetRequest(c.path, o.Success(), o.Error());
        ASSERT_TRUE(WaitAnswered(o));
        // WaitAnswered steps two more frames after the first answer, so a second callback would be
        // counted here.
        EXPECT_EQ(o.answers(), 1);
        EXPECT_EQ(o.error, c.error);
        // rfind with position 0 can only match at the very start, which makes this a starts-with
        // test.
        EXPECT_EQ(o.detail.rfind(c.detailStart, 0), 0u) << o.detail;
    }
    // Comes after the loop, because an earlier release would let /hold answer in time and the
    // time-out case would not fail as expected.
    stub.Release();
}

TEST_F(LoopbackTest, AFailedUserCreationKeepsTheStoredSeuid) {
    struct Case {
        const char* what;
        int status;
        const char* body;
    };
    // The first row fails because of its body despite status 200; the second has a usable body and
    // fails because of its status alone.
    const Case cases[] = {
        {"an empty seuid", 200, "{\"seuid\":\"\"}"},
        {"an error page that carries an id", 503, "{\"seuid\":\"FROM-ERROR-PAGE\"}"},
    };
    rt::PlayerPrefs::SetString("tavrel-seuid", "OLD");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Set before the request goes out, since the stub reads it while handling the request.
        stub.SetUserAnswer(c.status, c.body);
        Outcome o;
        logic.CreateUserWithUuid("u1", o.Success(), o.Error());
        ASSERT_TRUE(WaitAnswered(o));
        EXPECT_EQ(o.answers(), 1);
        EXPECT_EQ(o.error, TavrelError::INTERNAL_SERVER_ERROR);
        EXPECT_EQ(logic.GetSeuid(), "OLD");
    }
}

// Uses no fixture, since LoopbackTest would keep a running stub for the whole test.
TEST(Loopback, ARefusedConnectionIsAnInternalServerError) {
    rt::testing::World world;
    std::string host;
    {
        // The stub takes a real port and is shut down at the end of the scope, so the address is
        // well formed but nothing listens there any more.
        ServiceStub gone;
        host = gone.Host();
    }
    TavrelSettings* s = TavrelSettings::Instance();
    s->urlScheme = "http";
    s->devHost = host;
    HttpLogic logic;
    logic.Initialize("218", TavrelMode::Dev);
    Outcome o;
    logic.SendGetRequest("log/access", o.Success(), o.Error());
    // The same limit of 2000 passes with 10 ms pauses as in WaitAnswered, about 20 s in all.
    for (int i = 0; i < 2000 && o.answers() == 0; ++i) {
        world.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(o.answers(), 1);
    EXPECT_EQ(o.error, TavrelError::INTERNAL_SERVER_ERROR);
    EXPECT_EQ(o.detail.rfind("Request is failed. error=", 0), 0u) << o.detail;
}

TEST_F(LoopbackTest, ARequestInFlightIsAnsweredAfterASceneChange) {
    // Longer than the stub's 10 s hold, so the request cannot time out while the scene is
    // changing.
    TavrelSettings::Instance()->timeoutSeconds = 20;
    world.Boot();
    logic.Initialize("218", TavrelMode::Dev);  // the start-up pointed it at the real hosts' mode
    TavrelSettings::Instance()->devHost = stub.Host();
    Outcome o;
    logic.SendGetRequest("hold", o.Success(), o.Error());
    rt::SceneManager::LoadSceneAsync(1, rt::LoadSceneMode::Single);
    world.Step(5);
    ASSERT_EQ(rt::SceneManager::GetActiveScene()->buildIndex(), 1);
    // Shows that the request is still open after the scene change; if it had been answered
    // earlier, the rest would prove nothing.
    EXPECT_EQ(o.answers(), 0);
    // Only now may the stub answer, so the response has to find its way back to a callback
    // registered under the previous scene.
    stub.Release();
    ASSERT_TRUE(WaitAnswered(o));
    EXPECT_EQ(o.answers(), 1);
    EXPECT_EQ(o.response, "{\"held\":1}");
}

}  // namespace
}  // namespace sushi
