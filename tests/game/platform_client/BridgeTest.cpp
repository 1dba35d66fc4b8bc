/*
 * Checks the Android logic against a fake bridge that records plug-in calls instead of making
 * them. An operation registers its callbacks in the holder under a call id, then passes that id
 * and its parameters as JSON to the plug-in. The tests play the plug-in's part by handing JSON
 * answers to the observer, which finds the registration by id, runs the success or error callback
 * and drops the registration. The remaining tests cover refused paths, malformed answers, id
 * collisions, failing calls and the facade's choice of the plug-in.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/platform_client/Android.h"
#include "game/platform_client/LogicFactory.h"
#include "game/platform_client/Tavrel.h"
#include "game/platform_client/TavrelCallbackHolder.h"
#include "game/platform_client/TavrelCallbackObserver.h"
#include "game/platform_client/TavrelSettings.h"
#include "runtime/core/Application.h"
#include "runtime/core/Engine.h"
#include "runtime/scene/SceneManager.h"
#include "tests/game/platform_client/PlatformClientFakes.h"
#include "tests/support/World.h"

namespace sushi {
namespace {

using testing::FakeBridge;
using testing::Outcome;

// Member order matters: the World is built first and destroyed last, and the bridge must exist
// before the logic that is initialised from it.
class BridgeTest : public ::testing::Test {
protected:
    rt::testing::World world;
    std::shared_ptr<FakeBridge> bridge = std::make_shared<FakeBridge>();
    Android logic{bridge};

    // The id is the first argument of a recorded call. The index counts from the last time the
    // calls were cleared.
    std::string CallIdOf(size_t call) { return bridge->StringArg(call, 0); }
    // Builds an answer with all four fields present; for a success, error and detail are simply
    // empty strings.
    static std::string Answer(const std::string& callId, const std::string& response, const std::string& error = {},
                              const std::string& detail = {}) {
        return nlohmann::json{{"callId", callId}, {"response", response}, {"error", error}, {"detail", detail}}.dump();
    }
    // Looked up afresh on each call and null when the object is not in the scene, so a test can
    // compare the results before and after a scene load.
    TavrelCallbackObserver* Observer() {
        rt::GameObject* go = rt::FindGameObject(TavrelCallbackObserver::OBJECT_NAME);
        return go ? go->GetComponent<TavrelCallbackObserver>() : nullptr;
    }
};

TEST_F(BridgeTest, EachOperationCallsItsPluginMethodWithACallIdAndItsParameters) {
    PlayLogParam play;
    play.musicId = 3;
    play.isStart = true;
    play.extraStr = "a b";
    struct Case {
        const char* method;
        std::function<void()> run;
        nlohmann::json params;
    };
    // The two createUser rows cover its overloads: without the flag the parameters are an empty
    // object, with it they carry autoGenerateUuid.
    const Case cases[] = {
        {"sendGetRequest", [&] { logic.SendGetRequest("p/q", nullptr, nullptr); }, {{"path", "p/q"}}},
        {"sendPostRequest", [&] { logic.SendPostRequest("p", "B", nullptr, nullptr); }, {{"path", "p"}, {"body", "B"}}},
        {"createUser", [&] { logic.CreateUser(nullptr, nullptr); }, nlohmann::json::object()},
        {"createUser", [&] { logic.CreateUser(true, nullptr, nullptr); }, {{"autoGenerateUuid", true}}},
        {"createUserWithUuid", [&] { logic.CreateUserWithUuid("u", nullptr, nullptr); }, {{"uuid", "u"}}},
        {"createUserByGoogleAccount", [&] { logic.CreateUserByGoogleAccount(nullptr, nullptr); },
         nlohmann::json::object()},
        {"sendAccessLog", [&] { logic.SendAccessLog(nullptr, nullptr); }, nlohmann::json::object()},
        {"sendPlayLog", [&] { logic.SendPlayLog(play, nullptr, nullptr); }, nlohmann::json(play)},
        {"playMovieWithFileName", [&] { logic.PlayMovieWithFileName("m.mp4", nullptr, nullptr); },
         {{"fileName", "m.mp4"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method);
        // Cleared for each case, so index 0 below is this case's own call.
        bridge->calls.clear();
        c.run();
        ASSERT_EQ(bridge->calls.size(), 1u);
        const auto& call = bridge->calls[0];
        EXPECT_EQ(call.className, "com.tavrel.plugin.TavrelPlugin");
        EXPECT_EQ(call.method, c.method);
        ASSERT_EQ(call.args.size(), 2u);
        std::string id = bridge->StringArg(0, 0);
        // The call stays pending even with null callbacks, because nothing has answered it yet.
        EXPECT_TRUE(TavrelCallbackHolder::Instance()->IsPending(id));
        // Compared as parsed JSON, so key order and spacing in the sent text do not matter.
        EXPECT_EQ(nlohmann::json::parse(bridge->StringArg(0, 1)), c.params);
    }
    // The sendPlayLog row converts the same struct on both sides and would not notice a renamed
    // field. These two lines pin the names and values themselves.
    EXPECT_EQ(nlohmann::json(play)["isStart"], true);
    EXPECT_EQ(nlohmann::json(play)["extraStr"], "a b");
}

TEST_F(BridgeTest, QueriesAndInitializeGoStraightToThePlugin) {
    bridge->seuid = "S1";
    bridge->userCreated = true;
    logic.Initialize("218", TavrelMode::Dev);
    EXPECT_EQ(logic.GetSeuid(), "S1");
    EXPECT_EQ(logic.GetSeuidByGoogleAccount(), "S1");
    EXPECT_TRUE(logic.IsUserCreated());
    ASSERT_EQ(bridge->calls.size(), 4u);
    EXPECT_EQ(bridge->calls[0].method, "initialize");
    // Dev arrives as the number 1, and no call id precedes the arguments.
    EXPECT_EQ(bridge->calls[0].args, (std::vector<PlatformBridge::Arg>{std::string("218"), 1}));
    EXPECT_EQ(bridge->calls[1].method, "getSeuid");
    EXPECT_EQ(bridge->calls[2].method, "getSeuidByGoogleAccount");
    EXPECT_EQ(bridge->calls[3].method, "isUserCreated");
    // These calls return their result directly, so they leave no registration behind.
    EXPECT_EQ(TavrelCallbackHolder::Instance()->pendingCount(), 0u);
}

TEST_F(BridgeTest, PathsThatWouldSendTheRequestElsewhereNeverReachThePlugin) {
    struct Case {
        const char* path;
        bool sent;
    };
    // A relative path may carry a query, a space and a fragment. Climbing to a parent, naming
    // another host or containing a line break gets it refused.
    const Case cases[] = {
        {"items/find?name=a b#top", true},
        {"../admin", false},
        {"https://elsewhere.example/x", false},
        {"a\r\nHost: evil", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        bridge->calls.clear();
        Outcome get, post;
        logic.SendGetRequest(c.path, get.Success(), get.Error());
        logic.SendPostRequest(c.path, "B", post.Success(), post.Error());
        // An accepted path gives two recorded calls, one GET and one POST; a refused one gives
        // none.
        EXPECT_EQ(bridge->calls.size(), c.sent ? 2u : 0u);
        for (const Outcome* o : {&get, &post}) {
            // A refusal reaches the error callback before the send returns, once per request.
            // Accepted requests have had no answer yet and so show no error.
            EXPECT_EQ(o->errors, c.sent ? 0 : 1);
            if (!c.sent) {
                EXPECT_EQ(o->error, TavrelError::ILLEGAL_ARGUMENT_ERROR);
            }
        }
    }
}

TEST_F(BridgeTest, TwoCallsInFlightHaveDifferentIdsAndEachIsAnsweredOnce) {
    Outcome a, b;
    logic.SendGetRequest("a", a.Success(), a.Error());
    logic.SendGetRequest("b", b.Success(), b.Error());
    std::string idA = CallIdOf(0), idB = CallIdOf(1);
    EXPECT_NE(idA, idB);
    for (const std::string& id : {idA, idB}) {
        // An id is decimal text from 1 to 2147483646. Converting it back must give the same text,
        // so "042" would fail by returning as "42".
        long n = std::stol(id);
        EXPECT_GE(n, 1);
        EXPECT_LT(n, 2147483647L);
        EXPECT_EQ(std::to_string(n), id);
    }
    TavrelCallbackObserver* observer = Observer();
    ASSERT_NE(observer, nullptr);

    // The second call is answered first, which shows that answers are matched by id and not by
    // order.
    observer->OnSuccess(Answer(idB, "{\"b\":1}"));
    EXPECT_EQ(b.successes, 1);
    EXPECT_EQ(b.response, "{\"b\":1}");
    EXPECT_EQ(a.answers(), 0);
    EXPECT_FALSE(TavrelCallbackHolder::Instance()->IsPending(idB));

    observer->OnError(Answer(idA, "", "NETWORK_ERROR", "offline"));
    EXPECT_EQ(a.errors, 1);
    EXPECT_EQ(a.error, TavrelError::NETWORK_ERROR);
    EXPECT_EQ(a.detail, "offline");

    // A repeated answer finds nothing: only the debug line.
    world.log().Clear();
    observer->OnSuccess(Answer(idB, "{}"));
    observer->OnError(Answer(idA, "", "NETWORK_ERROR", "again"));
    EXPECT_EQ(a.answers() + b.answers(), 2);
    EXPECT_TRUE(world.log().Contains(rt::LogLevel::Debug, "Callback is not registered. callId=" + idB));
    EXPECT_TRUE(world.log().Contains(rt::LogLevel::Debug, "Callback is not registered. callId=" + idA));
}

TEST_F(BridgeTest, UnknownErrorNamesAreUnexpectedClientErrorsAndTheRegistrationGoesOnce) {
    Outcome o;
    logic.SendAccessLog(o.Success(), o.Error());
    std::string id = CallIdOf(0);
    Observer()->OnError(Answer(id, "", "SOMETHING_NEW", "d1"));
    EXPECT_EQ(o.errors, 1);
    EXPECT_EQ(o.error, TavrelError::UNEXPECTED_CLIENT_ERROR);
    EXPECT_EQ(o.detail, "d1");
    // The callback gets only the general error, so the unknown name is kept in a warning.
    EXPECT_TRUE(world.log().Contains(rt::LogLevel::Warning, "SOMETHING_NEW"));
    EXPECT_FALSE(TavrelCallbackHolder::Instance()->IsPending(id));
    Observer()->OnError(Answer(id, "", "SOMETHING_NEW", "d2"));
    EXPECT_EQ(o.answers(), 1);
}

TEST_F(BridgeTest, MalformedAnswersAreRefusedAndLeaveTheCallPending) {
    Outcome o;
    logic.SendGetRequest("a", o.Success(), o.Error());
    std::string id = CallIdOf(0);
    const char* bad[] = {"", "not json", "[1,2]", "{\"callId\":5}"};
    for (const char* json : bad) {
        SCOPED_TRACE(json);
        Observer()->OnSuccess(json);
        Observer()->OnError(json);
    }
    EXPECT_EQ(o.answers(), 0);
    EXPECT_TRUE(TavrelCallbackHolder::Instance()->IsPending(id));
    // Four bad strings through two entry points give 8 warnings. The last string is valid JSON but
    // is refused because its callId is a number, not a string.
    EXPECT_EQ(world.log().Count(rt::LogLevel::Warning), 8);
    // Missing fields read as empty.
    Observer()->OnSuccess("{\"callId\":\"" + id + "\"}");
    EXPECT_EQ(o.successes, 1);
    EXPECT_EQ(o.response, "");
}

TEST_F(BridgeTest, CallIdsAreDrawnAgainOnACollisionAtMostThreeTimes) {
    std::vector<int> draws{42, 42, 42, 7, 42, 42, 42};
    size_t next = 0;
    TavrelCallbackHolder* holder = TavrelCallbackHolder::Instance();
    // Replaces the id source with a fixed list. The first registration uses one draw, the second
    // three and the third the last three, which all collide with the pending 42. A fourth try
    // would run past the end, and at() would throw an error with a different message.
    holder->SetIdSource([&] { return draws.at(next++); });
    EXPECT_EQ(holder->RegisterCallback(nullptr, nullptr), "42");
    EXPECT_EQ(holder->RegisterCallback(nullptr, nullptr), "7");  // 42, 42, then 7
    EXPECT_EQ(next, 4u);
    try {
        holder->RegisterCallback(nullptr, nullptr);
        ADD_FAILURE() << "three collisions must fail";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Generating callId is failed.");
    }
    EXPECT_EQ(next, 7u);
    // The failed registration adds nothing: only "42" and "7" are pending.
    EXPECT_EQ(holder->pendingCount(), 2u);
}

TEST_F(BridgeTest, AFailingBridgeCallReachesTheCallerAndLeavesNothingRegistered) {
    bridge->throwOnCall = true;
    EXPECT_THROW(logic.SendGetRequest("a", nullptr, nullptr), std::runtime_error);
    // The callbacks are registered under an id that goes into the call, so a throw from the bridge
    // has to take that registration back.
    EXPECT_EQ(TavrelCallbackHolder::Instance()->pendingCount(), 0u);
    try {
        // The bridge is still set to throw, so the message checked below shows that this call is
        // refused before the bridge is reached.
        logic.PlayMovieWithFilePath("/m.mp4", nullptr, nullptr);
        ADD_FAILURE() << "not offered by the plug-in";
    } catch (const NotImplementedError& e) {
        EXPECT_STREQ(e.what(), "this method is not supported in Android.");
    }
}

TEST_F(BridgeTest, TheObserverLivesThroughSceneLoads) {
    world.Boot();
    logic.SendGetRequest("a", nullptr, nullptr);
    TavrelCallbackObserver* before = Observer();
    ASSERT_NE(before, nullptr);
    // A Single load replaces the scenes already loaded, which would destroy an ordinary object.
    // The observer must survive as the same instance, or answers to earlier calls would find no
    // receiver.
    rt::SceneManager::LoadSceneAsync(1, rt::LoadSceneMode::Single);
    world.Step(3);
    Outcome o;
    logic.SendGetRequest("b", o.Success(), o.Error());
    EXPECT_EQ(Observer(), before);
    EXPECT_EQ(rt::FindObjectsOfType<TavrelCallbackObserver>().size(), 1u);
    // Index 1 is the request sent after the load, since the calls were not cleared in between.
    Observer()->OnSuccess(Answer(CallIdOf(1), "{}"));
    EXPECT_EQ(o.successes, 1);
}

TEST(TavrelFacadeBridge, AnInstalledBridgeMakesTheFacadeUseThePlugin) {
    rt::testing::World world;
    auto bridge = std::make_shared<FakeBridge>();
    // The bridge and the class name are both set before Initialize, which is already the first
    // call that goes to the plug-in.
    LogicFactory::InstallBridge(bridge);
    rt::CommandLine::Set("tavrel-plugin-class", "org.test.Plugin");
    Tavrel::Initialize("218", Tavrel::Mode::Production);
    // The cast gives null for any other implementation, so this proves which one the facade chose.
    EXPECT_NE(dynamic_cast<Android*>(&Tavrel::Logic()), nullptr);
    Tavrel::SendAccessLog();
    ASSERT_EQ(bridge->calls.size(), 2u);
    EXPECT_EQ(bridge->calls[0].className, "org.test.Plugin");
    // Production arrives as the number 2, where Dev is 1.
    EXPECT_EQ(bridge->calls[0].args, (std::vector<PlatformBridge::Arg>{std::string("218"), 2}));
    EXPECT_EQ(bridge->calls[1].method, "sendAccessLog");
}

}  // namespace
}  // namespace sushi
