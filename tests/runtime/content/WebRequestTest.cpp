#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "runtime/content/ContentPaths.h"
#include "runtime/content/RedirectPolicy.h"
#include "runtime/content/Sha256.h"
#include "runtime/content/WebRequest.h"
#include "runtime/content/WebRequests.h"
#include "runtime/core/Application.h"
#include "runtime/core/Engine.h"
#include "runtime/platform/DataDirectory.h"
#include "tests/runtime/content/ContentTestSupport.h"
#include "tests/support/TestHttpServer.h"
#include "tests/support/World.h"

using rt::WebError;
using rt::WebRequest;
using Fault = rt::testing::TestHttpServer::Fault;

namespace {
struct Served {
    rt::testing::World world;
    std::filesystem::path root;
    std::unique_ptr<rt::testing::TestHttpServer> server;
    std::string body;
    Served() : root(world.dataDir() / "www") {
        body.resize(200000);
        for (size_t i = 0; i < body.size(); ++i) body[i] = static_cast<char>(i * 7 + i / 251);
        rt::WriteFileAtomic(root / "files" / "blob.bin", body);
        server = std::make_unique<rt::testing::TestHttpServer>(root);
    }
};
}  // namespace

TEST(WebRequest, GetsAFileOverHttpAndReportsOnTheMainThread) {
    Served s;
    ASSERT_TRUE(s.server->running());
    auto r = WebRequest::Get(s.server->Url("files/blob.bin"));
    const auto mainThread = std::this_thread::get_id();
    int calls = 0;
    r->SetHeader("X-Client", "sushi").OnComplete([&](WebRequest& done) {
        ++calls;
        EXPECT_EQ(std::this_thread::get_id(), mainThread);
        EXPECT_TRUE(done.isDone());
    });
    r->Send();
    EXPECT_FALSE(r->isDone());  // never within the call that sent it
    ASSERT_TRUE(WaitDone(s.world, *r));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(r->error(), WebError::None);
    EXPECT_EQ(r->status(), 200);
    EXPECT_EQ(r->data(), s.body);
    EXPECT_FLOAT_EQ(r->progress(), 1.0f);
    auto reqs = s.server->Requests();
    ASSERT_EQ(reqs.size(), 1u);
    EXPECT_EQ(reqs[0].path, "/files/blob.bin");
    EXPECT_EQ(reqs[0].headers["X-Client"], "sushi");
}

TEST(WebRequest, PostsABodyWithHeaders) {
    Served s;
    auto r = WebRequest::Post(s.server->Url("echo"), "{\"coins\":12}", "application/json");
    r->SetHeader("X-Evil", "a\r\nX-Injected: 1");  // refused, never sent
    r->Send();
    ASSERT_TRUE(WaitDone(s.world, *r));
    EXPECT_EQ(r->error(), WebError::None);
    EXPECT_EQ(r->data(), "{\"coins\":12}");
    auto reqs = s.server->Requests();
    ASSERT_EQ(reqs.size(), 1u);
    EXPECT_EQ(reqs[0].method, "POST");
    EXPECT_EQ(reqs[0].body, "{\"coins\":12}");
    EXPECT_EQ(reqs[0].headers["Content-Type"], "application/json");
    EXPECT_FALSE(reqs[0].headers.contains("X-Injected"));
    EXPECT_FALSE(reqs[0].headers.contains("X-Evil"));
    EXPECT_TRUE(s.world.log().Contains(rt::LogLevel::Warning, "refused a malformed header"));
}

TEST(WebRequest, ReportsEachFailureWithItsKind) {
    struct Case {
        const char* what;
        Fault fault;
        bool down;
        const char* path;
        WebError kind;
        long status;
    };
    const Case cases[] = {
        {"404", Fault::NotFound, false, "files/blob.bin", WebError::Http, 404},
        {"missing file", Fault::None, false, "files/none.bin", WebError::Http, 404},
        {"500", Fault::ServerError, false, "files/blob.bin", WebError::Http, 500},
        {"truncated body", Fault::Truncate, false, "files/blob.bin", WebError::Network, 200},
        {"stall", Fault::Stall, false, "files/blob.bin", WebError::Timeout, 200},
        {"server down", Fault::None, true, "files/blob.bin", WebError::Network, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Served s;
        s.server->FailNext(c.fault);
        s.server->SetStallSeconds(20);
        if (c.down) s.server->Down();
        auto r = WebRequest::Get(s.server->Url(c.path));
        r->SetStallTimeout(0.5).SetTimeout(15);
        r->Send();
        ASSERT_TRUE(WaitDone(s.world, *r));
        EXPECT_EQ(r->error(), c.kind) << rt::ToString(r->error()) << ": " << r->errorText();
        EXPECT_EQ(r->status(), c.status);
        EXPECT_TRUE(s.world.log().Contains(rt::LogLevel::Warning, rt::ToString(c.kind)));
        if (c.fault == Fault::Stall) {
            EXPECT_NE(r->errorText().find("no bytes"), std::string::npos);
        }
    }
}

TEST(WebRequest, OverallTimeoutAndSizeCap) {
    Served s;
    rt::WriteFileAtomic(s.root / "files" / "slow.bin", s.body);
    s.server->SetFault("/files/slow.bin", Fault::Stall);
    auto slow = WebRequest::Get(s.server->Url("files/slow.bin"));
    slow->SetTimeout(0.5);
    slow->Send();
    auto big = WebRequest::Get(s.server->Url("files/blob.bin"));
    big->SetMaxResponseBytes(1000);
    big->Send();
    ASSERT_TRUE(WaitDone(s.world, *slow));
    ASSERT_TRUE(WaitDone(s.world, *big));
    EXPECT_EQ(slow->error(), WebError::Timeout);
    EXPECT_EQ(big->error(), WebError::Network);
    EXPECT_NE(big->errorText().find("larger than 1000"), std::string::npos);
    EXPECT_LE(big->data().size(), 1000u);
}

// The download thread sleeps until there is something to do: a transfer that receives nothing
// wakes it once its stall limit is due, not on a fixed tick.
TEST(WebRequest, TheDownloadThreadSleepsThroughAStallUntilItsLimit) {
    Served s;
    s.server->SetStallSeconds(20);
    s.server->SetFault("/files/blob.bin", Fault::Stall);
    auto r = WebRequest::Get(s.server->Url("files/blob.bin"));
    r->SetStallTimeout(1.5);
    r->Send();
    auto& service = rt::Engine::Current().Service<rt::WebRequests>();
    ASSERT_TRUE(s.world.RunUntil([&] { return r->bytesReceived() > 0; }, 1 << 30));
    const uint64_t before = service.workerWakeups();
    ASSERT_TRUE(WaitDone(s.world, *r));
    EXPECT_EQ(r->error(), WebError::Timeout);
    // A 50 ms tick would have woken it about 30 times in those 1.5 s.
    EXPECT_LT(service.workerWakeups() - before, 10u);
}

TEST(WebRequest, AbortEndsAtOnceAndCallsBackAtTheNextPoll) {
    Served s;
    s.server->FailNext(Fault::Stall);
    auto r = WebRequest::Get(s.server->Url("files/blob.bin"));
    int calls = 0;
    r->OnComplete([&](WebRequest&) { ++calls; });
    r->Send();
    s.world.Step(3);
    r->Abort();
    EXPECT_TRUE(r->isDone());
    EXPECT_EQ(r->error(), WebError::Aborted);
    EXPECT_TRUE(r->isNetworkError());
    EXPECT_EQ(calls, 0);
    s.world.Step();
    EXPECT_EQ(calls, 1);
    s.world.Step(5);
    EXPECT_EQ(calls, 1);
}

TEST(WebRequest, InLockstepEveryRequestIsHandedOverAtTheNextFrameHoweverLongItTakes) {
    Served s;
    rt::Application::set_lockstep(true);
    s.server->SetFault("/files/slow.bin", Fault::Stall);
    s.server->SetStallSeconds(20);
    rt::WriteFileAtomic(s.root / "files" / "slow.bin", s.body);
    std::vector<std::string> order;
    auto fast = WebRequest::Get(s.server->Url("files/blob.bin"));
    auto slow = WebRequest::Get(s.server->Url("files/slow.bin"));
    auto missing = WebRequest::Get(s.server->Url("files/none.bin"));
    std::shared_ptr<WebRequest> next;
    fast->OnComplete([&](WebRequest&) {
        order.push_back("fast");
        // Sent from a callback: handed over one frame later, like any other.
        next = WebRequest::Get(s.server->Url("files/blob.bin"));
        next->OnComplete([&](WebRequest&) { order.push_back("next"); });
        next->Send();
    });
    slow->SetStallTimeout(0.3).OnComplete([&](WebRequest&) { order.push_back("slow"); });
    missing->OnComplete([&](WebRequest&) { order.push_back("missing"); });
    fast->Send();
    slow->Send();
    missing->Send();
    s.world.Step();
    EXPECT_EQ(order, (std::vector<std::string>{"fast", "slow", "missing"}));
    EXPECT_EQ(fast->data(), s.body);
    EXPECT_FLOAT_EQ(fast->progress(), 1.0f);
    EXPECT_EQ(slow->error(), WebError::Timeout);
    EXPECT_EQ(missing->status(), 404);
    ASSERT_TRUE(next);
    EXPECT_FALSE(next->isDone());
    s.world.Step();
    EXPECT_EQ(order.back(), "next");
    EXPECT_EQ(next->data(), s.body);
}

// The check of an arrived file runs beside the frame and comes with the request: in lockstep
// at the next frame however long it takes; a failed transfer is not checked.
TEST(WebRequest, AFileCheckRunsOffTheMainThreadAndIsHandedOverWithItsRequest) {
    Served s;
    rt::Application::set_lockstep(true);
    const auto mainThread = std::this_thread::get_id();
    std::atomic<int> checks{0};
    std::atomic<bool> offMain{true};
    auto check = [&](const std::filesystem::path& file, const std::string& sha256) -> std::string {
        ++checks;
        if (std::this_thread::get_id() == mainThread) offMain = false;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));  // a slow check still lands
        auto bytes = rt::ReadFile(file);
        if (!bytes || *bytes != s.body) return "not the body";
        return sha256 == rt::Sha256::HexOf(*bytes) ? "" : "wrong digest";
    };
    auto good = WebRequest::Get(s.server->Url("files/blob.bin"));
    auto missing = WebRequest::Get(s.server->Url("files/none.bin"));
    good->SetOutputFile(s.world.dataDir() / "good.part").SetFileCheck(check);
    missing->SetOutputFile(s.world.dataDir() / "missing.part").SetFileCheck(check);
    good->Send();
    missing->Send();
    s.world.Step();
    ASSERT_TRUE(good->isDone());
    ASSERT_TRUE(missing->isDone());
    EXPECT_TRUE(good->isFileChecked());
    EXPECT_EQ(good->fileCheckFailure(), "");
    EXPECT_FALSE(missing->isFileChecked()) << "a 404 is not worth a check";
    EXPECT_EQ(checks.load(), 1);
    EXPECT_TRUE(offMain.load());
}

TEST(WebRequest, ReadsFileUrlsThroughTheSamePath) {
    rt::testing::World world;
    ASSERT_TRUE(rt::WriteFileAtomic(world.dataDir() / "dir with space" / "a.txt", "hello"));
    auto base = rt::ContentPaths::FileUrl(world.dataDir() / "dir with space");
    EXPECT_NE(base.find("dir%20with%20space/"), std::string::npos);
    auto ok = WebRequest::Get(base + "a.txt");
    auto missing = WebRequest::Get(base + "b.txt");
    ok->Send();
    missing->Send();
    ASSERT_TRUE(WaitDone(world, *ok));
    ASSERT_TRUE(WaitDone(world, *missing));
    EXPECT_EQ(ok->error(), WebError::None);
    EXPECT_EQ(ok->data(), "hello");
    EXPECT_EQ(missing->error(), WebError::Network);
}

TEST(WebRequest, RefusesOtherSchemesAndRedactsLoggedUrls) {
    rt::testing::World world;
    auto r = WebRequest::Get("ftp://127.0.0.1/x");
    r->Send();
    ASSERT_TRUE(WaitDone(world, *r));
    EXPECT_EQ(r->error(), WebError::Network);
    EXPECT_EQ(rt::UrlForLog("https://user:secret@host/p/a?token=abc#f"), "https://host/p/a");
}

TEST(WebRequest, ShutdownEndsRequestsInFlight) {
    auto s = std::make_unique<Served>();
    s->server->FailNext(Fault::Stall);
    auto r = WebRequest::Get(s->server->Url("files/blob.bin"));
    r->Send();
    s->world.Step();
    s.reset();
    EXPECT_TRUE(r->isDone());
    EXPECT_EQ(r->error(), WebError::Aborted);
}

TEST(WebRequest, StreamsTheBodyIntoAFileAndReportsAFileItCannotWrite) {
    Served s;
    const auto out = s.world.dataDir() / "blob.part";
    auto r = WebRequest::Get(s.server->Url("files/blob.bin"));
    r->SetOutputFile(out).Send();
    ASSERT_TRUE(WaitDone(s.world, *r));
    EXPECT_EQ(r->error(), WebError::None) << r->errorText();
    EXPECT_TRUE(r->data().empty());
    EXPECT_EQ(r->bytesReceived(), s.body.size());
    EXPECT_EQ(rt::ReadFile(out), s.body);

    auto bad = WebRequest::Get(s.server->Url("files/blob.bin"));
    bad->SetOutputFile(s.world.dataDir() / "no-such-folder" / "blob.part").Send();
    ASSERT_TRUE(WaitDone(s.world, *bad));
    EXPECT_EQ(bad->error(), WebError::Network);
    EXPECT_NE(bad->errorText().find("cannot write"), std::string::npos) << bad->errorText();

    auto capped = WebRequest::Get(s.server->Url("files/blob.bin"));
    capped->SetOutputFile(out).SetMaxResponseBytes(1000).Send();
    ASSERT_TRUE(WaitDone(s.world, *capped));
    EXPECT_EQ(capped->error(), WebError::Network);
}

TEST(WebRequest, FollowsRedirectsOnlyToHttpsOrThisMachineAndOnlySoOften) {
    Served s;
    s.server->SetRedirect("/moved", s.server->Url("files/blob.bin"));
    s.server->SetRedirect("/loop", s.server->Url("loop"));
    s.server->SetRedirect("/clear", "http://content.example/files/blob.bin");
    s.server->SetRedirect("/file", "file:///etc/passwd", 301);
    s.server->SetRedirect("/post", s.server->Url("echo"), 307);
    struct Case {
        const char* what;
        const char* path;
        WebError kind;
        const char* textHas;
    };
    const Case cases[] = {
        {"to this machine over http", "moved", WebError::None, ""},
        {"over and over", "loop", WebError::Network, "more than 5 redirects"},
        {"to another machine in the clear", "clear", WebError::Network, "http://content.example/files/blob.bin"},
        {"to a local file", "file", WebError::Network, "is not followed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t before = s.server->RequestCount();
        auto r = WebRequest::Get(s.server->Url(c.path));
        r->Send();
        ASSERT_TRUE(WaitDone(s.world, *r));
        EXPECT_EQ(r->error(), c.kind) << r->errorText();
        EXPECT_NE(r->errorText().find(c.textHas), std::string::npos) << r->errorText();
        if (c.kind == WebError::None) {
            EXPECT_EQ(r->data(), s.body);
        }
        if (std::string(c.path) == "loop") {
            EXPECT_EQ(s.server->RequestCount() - before, 6u) << "the first and five more";
        }
    }
    // A 307 repeats the post with its body at the new place.
    auto post = WebRequest::Post(s.server->Url("post"), "{\"coins\":3}", "application/json");
    post->Send();
    ASSERT_TRUE(WaitDone(s.world, *post));
    EXPECT_EQ(post->error(), WebError::None) << post->errorText();
    EXPECT_EQ(post->data(), "{\"coins\":3}");
}

TEST(RedirectPolicy, HttpsAnywhereHttpOnlyToThisMachine) {
    struct Case {
        const char* url;
        bool allowed;
    };
    const Case cases[] = {
        {"https://cdn.example/a", true},
        {"HTTPS://cdn.example:8443/a?b", true},
        {"http://cdn.example/a", false},
        {"http://127.0.0.1:8080/a", true},
        {"http://127.9.9.9/a", true},
        {"http://localhost/a", true},
        {"http://[::1]:99/a", true},
        {"http://127.0.0.1.evil.example/a", false},
        {"http://127.0.0.1@evil.example/a", false},
        {"http://evil.example@127.0.0.1/a", true},
        {"ftp://127.0.0.1/a", false},
        {"file:///etc/passwd", false},
        {"https://", false},
        {"/relative", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(rt::RedirectAllowed(c.url), c.allowed);
    }
}
