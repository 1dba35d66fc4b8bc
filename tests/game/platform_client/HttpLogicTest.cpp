/*
 * Runs HttpLogic against a fake transport, so a test sees the exact call that would go out and
 * decides by hand when and how it is answered. The usual path is Init, a user id written straight
 * into the preferences where one is needed, an operation called with the callbacks of an Outcome,
 * and then Answer or Fail with the index of the call in transport->sent. Results are read from the
 * Outcome, the recorded call, the preferences and the log. The preferences, the settings and the
 * HTTP instance are reached through static calls, so they are state shared by whatever runs within
 * one test.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <optional>

#include "game/platform_client/HttpLogic.h"
#include "game/platform_client/Tavrel.h"
#include "game/platform_client/TavrelSettings.h"
#include "runtime/core/Application.h"
#include "runtime/platform/DeviceInfo.h"
#include "runtime/platform/PlayerPrefs.h"
#include "runtime/scene/SceneManager.h"
#include "tests/game/platform_client/PlatformClientFakes.h"
#include "tests/support/World.h"

namespace sushi {
namespace {

using testing::FakeTransport;
using testing::Outcome;

// What the preference file on disk holds for `key` (none when absent).
std::optional<std::string> StoredOnDisk(const std::filesystem::path& dataDir, const std::string& key) {
    // Reads through a separate connection, so the result shows what has really been written and
    // not what PlayerPrefs would answer. A read-only open does not create a missing file: it
    // fails, and the result stays empty.
    sqlite3* db = nullptr;
    std::optional<std::string> out;
    if (sqlite3_open_v2((dataDir / "prefs.sqlite").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        // Preparing fails when the table does not exist yet, which also counts as nothing stored.
        if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?", -1, &st, nullptr) == SQLITE_OK) {
            // SQLITE_TRANSIENT makes SQLite take its own copy of the key, and -1 means the text
            // runs up to its terminating zero.
            sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            // The text belongs to the statement and is gone after finalize, so it is copied into
            // the string here.
            if (sqlite3_step(st) == SQLITE_ROW) out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        }
        // After a failed prepare the statement is null, which finalize accepts. It must come
        // before the close, because sqlite3_close refuses a connection that still has open
        // statements.
        sqlite3_finalize(st);
    }
    // Needed after a failed open too, since SQLite normally hands out a handle even then.
    sqlite3_close(db);
    return out;
}

using Operation = std::function<void(HttpLogic&, Outcome&)>;
// The name goes into SCOPED_TRACE, so a failure inside a loop tells which operation it belongs to.
struct NamedOperation {
    const char* name;
    Operation run;
};

// The arguments are all acceptable ones, so a refusal can only come from the state a test has set
// up. The order matters: the test for logs without a user picks entries 5 and 6 by index, so a new
// entry belongs at the end, or those indices must change with it.
const std::vector<NamedOperation> kSendingOperations = {
    {"get", [](HttpLogic& l, Outcome& o) { l.SendGetRequest("x/y", o.Success(), o.Error()); }},
    {"post", [](HttpLogic& l, Outcome& o) { l.SendPostRequest("x/y", "{}", o.Success(), o.Error()); }},
    {"create user", [](HttpLogic& l, Outcome& o) { l.CreateUser(o.Success(), o.Error()); }},
    {"create user (auto)", [](HttpLogic& l, Outcome& o) { l.CreateUser(true, o.Success(), o.Error()); }},
    {"create user with uuid", [](HttpLogic& l, Outcome& o) { l.CreateUserWithUuid("u1", o.Success(), o.Error()); }},
    {"access log", [](HttpLogic& l, Outcome& o) { l.SendAccessLog(o.Success(), o.Error()); }},
    {"play log", [](HttpLogic& l, Outcome& o) { l.SendPlayLog(PlayLogParam{}, o.Success(), o.Error()); }},
};

// GoogleTest builds a new fixture object for each test. Members are constructed from top to bottom
// and destroyed in reverse, so the world exists before the transport is installed and outlasts
// both the transport pointer and the logic.
class HttpLogicTest : public ::testing::Test {
protected:
    rt::testing::World world;
    std::shared_ptr<FakeTransport> transport = FakeTransport::Install();
    HttpLogic logic;

    // Called by the tests and not from a SetUp, because some of them need a logic that has not
    // been initialized.
    void Init(TavrelMode mode = TavrelMode::Dev) { logic.Initialize("218", mode); }
    // Writes the key that GetSeuid reads, so a test gets a user without a creation request showing
    // up in transport->sent.
    void GiveUser(const std::string& seuid = "SEUID1") { rt::PlayerPrefs::SetString("tavrel-seuid", seuid); }
    // Needs at least one sent call, since back() on an empty list is undefined; callers assert the
    // size first.
    const HttpCall& Last() { return transport->sent.back().call; }

    // Each operation answers once with `error` and `detail`, and nothing reaches the transport.
    void ExpectEachFailsUnsent(const std::vector<NamedOperation>& ops, TavrelError error, const std::string& detail) {
        for (const NamedOperation& op : ops) {
            SCOPED_TRACE(op.name);
            // A new Outcome for each operation, so the counts below start from zero every time.
            Outcome o;
            op.run(logic, o);
            // Checked right after the call with no frame stepped in between, so the refusal has to
            // arrive before the operation returns.
            EXPECT_EQ(o.errors, 1);
            EXPECT_EQ(o.successes, 0);
            EXPECT_EQ(o.error, error);
            EXPECT_EQ(o.detail, detail);
        }
        // Looks at the whole list, so this helper only fits a test that has not sent anything
        // before.
        EXPECT_TRUE(transport->sent.empty());
    }
};

TEST_F(HttpLogicTest, EveryRequestBeforeInitializeFailsAsIllegalStatementAndSendsNothing) {
    // With a user in place, the two log operations cannot be refused for lack of one, which leaves
    // the missing initialization as the only cause.
    GiveUser();
    ExpectEachFailsUnsent(kSendingOperations, TavrelError::ILLEGAL_STATEMENT_ERROR,
                          "Tavrel is not initialized. Please call Tavrel#initialize.");
    EXPECT_FALSE(rt::PlayerPrefs::HasKey("tavrel-uuid"));  // no id is made for a refused call
}

TEST_F(HttpLogicTest, LogsWithoutAUserFailAsUserNotCreatedAndSendNothing) {
    Init();
    // Entries 5 and 6 are the access log and the play log, the operations that need a stored
    // seuid.
    ExpectEachFailsUnsent({kSendingOperations[5], kSendingOperations[6]}, TavrelError::USER_NOT_CREATED_ERROR,
                          "User is not created. Please call Tavrel#createUser");
}

TEST_F(HttpLogicTest, WithoutANetworkEveryRequestFailsAtOnceWithoutSending) {
    Init();
    // Initialized and with a user, every operation would be sent if the network were there.
    GiveUser();
    // The facts are copied, changed in one field and set back as a whole, so the other fields keep
    // their values.
    rt::DeviceFacts facts = rt::DeviceInfo::Get();
    facts.networkReachability = rt::NetworkReachability::NotReachable;
    rt::DeviceInfo::Set(facts);
    ExpectEachFailsUnsent(kSendingOperations, TavrelError::NETWORK_ERROR, "Network is not reachable.");
}

TEST_F(HttpLogicTest, PlayLogQueryHasTheFieldsInOrderThenTheCommonParameters) {
    Init(TavrelMode::Production);
    GiveUser("S-1");
    PlayLogParam p;
    p.musicId = 7;
    p.bookId = -2;
    p.isStart = true;
    p.extraVal05 = 5;
    p.extraStr = "a b";
    // Both callbacks are null here, so sending must work for a caller that does not want an
    // answer.
    logic.SendPlayLog(p, nullptr, nullptr);
    ASSERT_EQ(transport->sent.size(), 1u);
    EXPECT_EQ(Last().method, "GET");
    // Fields left unset are still sent with their defaults, such as contentId=0 and
    // isSample=False. Booleans are written with a capital letter, a negative number keeps its
    // sign, and the space in the text becomes a plus.
    EXPECT_EQ(Last().url,
              "https://api.tavrel.example/log/play?musicId=7&bookId=-2&contentId=0&actionId=0&isStart=True"
              "&isSample=False&type=0&extraVal01=0&extraVal02=0&extraVal03=0&extraVal04=0&extraVal05=5"
              "&extraStr=a+b&seuid=S-1&application=218&app_version=1.0.0");
}

TEST_F(HttpLogicTest, AccessLogNamesTheDeviceThenTheCommonParameters) {
    Init();
    GiveUser("S-1");
    rt::DeviceFacts facts = rt::DeviceInfo::Get();
    facts.deviceModel = "Desk Top";
    facts.operatingSystem = "Linux 6.1";
    rt::DeviceInfo::Set(facts);
    Outcome o;
    logic.SendAccessLog(o.Success(), o.Error());
    ASSERT_EQ(transport->sent.size(), 1u);
    // The operation's own two fields come first, then seuid, then application and app_version.
    // Only the spaces change in the values; the dot in 6.1 stays as it is.
    EXPECT_EQ(Last().url,
              "https://dev-api.tavrel.example/log/access?device_name=Desk+Top&os=Linux+6.1&seuid=S-1"
              "&application=218&app_version=1.0.0");
    // Index 0 is the first call sent; its body must reach the success callback unchanged.
    transport->Answer(0, 200, "{\"ok\":true}");
    EXPECT_EQ(o.successes, 1);
    EXPECT_EQ(o.response, "{\"ok\":true}");
}

TEST_F(HttpLogicTest, GenericRequestsCarryTheUserAgentTheBodyAndTheLimits) {
    Init();
    logic.SendGetRequest("items/list", nullptr, nullptr);
    logic.SendPostRequest("items/add", "{\"n\":1}", nullptr, nullptr);
    // The generic channel's only way to pass a query: it goes as given.
    logic.SendGetRequest("items/find?name=a:b&from=..#top", nullptr, nullptr);
    ASSERT_EQ(transport->sent.size(), 3u);
    EXPECT_EQ(transport->sent[2].call.url, "https://dev-api.tavrel.example/items/find?name=a:b&from=..#top");
    // The references are taken after the last send, since a list that grows may move its elements.
    const HttpCall& get = transport->sent[0].call;
    const HttpCall& post = transport->sent[1].call;
    EXPECT_EQ(get.method, "GET");
    EXPECT_EQ(get.url, "https://dev-api.tavrel.example/items/list");
    EXPECT_EQ(get.body, "");
    EXPECT_EQ(post.method, "POST");
    EXPECT_EQ(post.url, "https://dev-api.tavrel.example/items/add");
    EXPECT_EQ(post.body, "{\"n\":1}");
    for (const HttpCall* c : {&get, &post}) {
        // Asserted because the next lines read element 0, and also to show that GET and POST carry
        // no second header in this list.
        ASSERT_EQ(c->headers.size(), 1u);
        EXPECT_EQ(c->headers[0].first, "x-tavrel-user-agent");
        EXPECT_EQ(c->headers[0].second, "tavrel/native/1.2.0");
        // Only the presence of a limit is checked, not its value, so changing the configured
        // limits does not break this test.
        EXPECT_GT(c->timeoutSeconds, 0);
        EXPECT_GT(c->maxResponseBytes, 0u);
    }
}

TEST_F(HttpLogicTest, BadPathsAndMissingArgumentsAreIllegalArgumentsAndSendNothing) {
    Init();
    struct Case {
        const char* path;
        // Compared below with the whole detail, so it has to be the full message and not just its
        // beginning.
        const char* detailStart;
    };
    // The rows with a query show that a question mark does not switch the checks off: the part
    // before it is still tested for ".." and a scheme, and a control character is refused even
    // behind it.
    const Case cases[] = {
        {"", "Argument path is required"},
        {"../x", "Argument path must not have \"..\""},
        {"../x?q=1", "Argument path must not have \"..\""},
        {"http://other.example/?a", "Argument path must not have a scheme"},
        {"a?q=1\r\nHost: evil", "Argument path has a control character"},
        {"http://other.example/", "Argument path must not have a scheme"},
        {"a\nb", "Argument path has a control character"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        Outcome get, post;
        logic.SendGetRequest(c.path, get.Success(), get.Error());
        logic.SendPostRequest(c.path, "b", post.Success(), post.Error());
        // GET and POST go through the same checks, so both must refuse a path with the same error
        // and text.
        for (const Outcome* o : {&get, &post}) {
            EXPECT_EQ(o->errors, 1);
            EXPECT_EQ(o->error, TavrelError::ILLEGAL_ARGUMENT_ERROR);
            EXPECT_EQ(o->detail, c.detailStart);
        }
    }
    Outcome o;
    logic.CreateUserWithUuid("", o.Success(), o.Error());
    EXPECT_EQ(o.error, TavrelError::ILLEGAL_ARGUMENT_ERROR);
    EXPECT_EQ(o.detail, "Argument uuid is required");
    // Covers every path above as well as the empty uuid, because nothing in this test may have
    // been sent.
    EXPECT_TRUE(transport->sent.empty());
}

TEST_F(HttpLogicTest, CreateUserMakesTheInstallationIdOnceSavesItAtOnceAndStoresTheSeuid) {
    Init();
    Outcome first;
    logic.CreateUser(first.Success(), first.Error());
    ASSERT_EQ(transport->sent.size(), 1u);
    // Read before any answer is given, so the id must have been stored by the call itself.
    std::string uuid = rt::PlayerPrefs::GetString("tavrel-uuid");
    ASSERT_EQ(uuid.size(), 32u);
    // No character outside the set means lower-case hexadecimal without hyphens.
    EXPECT_EQ(uuid.find_first_not_of("0123456789abcdef"), std::string::npos);
    // On disk before any answer came.
    EXPECT_EQ(StoredOnDisk(world.dataDir(), "tavrel-uuid"), uuid);
    // A creation request carries the uuid and the two common parameters but no seuid, since there
    // is no user yet.
    EXPECT_EQ(Last().url,
              "https://dev-api.tavrel.example/users/add/2?uuid=" + uuid + "&application=218&app_version=1.0.0");

    transport->Answer(0, 200, "{\"seuid\":\"S9\",\"extra\":1}");
    EXPECT_EQ(first.successes, 1);
    // Unknown fields such as extra do not disturb the creation, and the caller receives the whole
    // body, not only the seuid.
    EXPECT_EQ(first.response, "{\"seuid\":\"S9\",\"extra\":1}");
    EXPECT_EQ(logic.GetSeuid(), "S9");
    EXPECT_TRUE(logic.IsUserCreated());
    EXPECT_EQ(StoredOnDisk(world.dataDir(), "tavrel-seuid"), "S9");

    // The id is reused; a new successful creation overwrites the seuid.
    logic.CreateUser(false, nullptr, nullptr);
    ASSERT_EQ(transport->sent.size(), 2u);
    // The trailing ampersand makes the match cover the complete value and not just a prefix of a
    // longer one.
    EXPECT_NE(Last().url.find("uuid=" + uuid + "&"), std::string::npos);
    // Status 201 counts as success just like 200.
    transport->Answer(1, 201, "{\"seuid\":\"S10\"}");
    EXPECT_EQ(logic.GetSeuid(), "S10");
}

TEST_F(HttpLogicTest, AUserCreationAnswerWithoutASeuidKeepsTheStoredOne) {
    Init();
    GiveUser("OLD");
    // An empty string, a missing field, no JSON at all, a number in place of text, an array that
    // merely contains the word, and an empty body. The status is 200 each time, so only the body
    // can cause the refusal.
    const char* answers[] = {"{\"seuid\":\"\"}", "{}", "not json", "{\"seuid\":5}", "[\"seuid\"]", ""};
    for (const char* body : answers) {
        SCOPED_TRACE(body);
        Outcome o;
        logic.CreateUserWithUuid("u1", o.Success(), o.Error());
        // Each pass adds one call, so the newest one is at size() - 1.
        transport->Answer(transport->sent.size() - 1, 200, body);
        EXPECT_EQ(o.successes, 0);
        EXPECT_EQ(o.errors, 1);
        EXPECT_EQ(o.error, TavrelError::INTERNAL_SERVER_ERROR);
        EXPECT_EQ(logic.GetSeuid(), "OLD");
    }
}

TEST_F(HttpLogicTest, AnHttpErrorStatusIsAServerErrorNeverASuccess) {
    Init();
    GiveUser("OLD");
    // 199 lies just below the success range and 301 is a redirect, so neither may pass as a
    // success merely for being below 400.
    const long statuses[] = {199, 301, 400, 404, 500, 503};
    for (long status : statuses) {
        SCOPED_TRACE(status);
        Outcome get, user;
        logic.SendGetRequest("a", get.Success(), get.Error());
        transport->Answer(transport->sent.size() - 1, status, "{\"seuid\":\"FROM-ERROR-PAGE\"}");
        logic.CreateUserWithUuid("u1", user.Success(), user.Error());
        // The body alone would be a valid creation answer, so the status has to be tested before
        // the seuid is read from it.
        transport->Answer(transport->sent.size() - 1, status, "{\"seuid\":\"FROM-ERROR-PAGE\"}");
        for (const Outcome* o : {&get, &user}) {
            EXPECT_EQ(o->successes, 0);
            EXPECT_EQ(o->error, TavrelError::INTERNAL_SERVER_ERROR);
            EXPECT_EQ(o->detail, "Request is failed. status=" + std::to_string(status));
        }
        EXPECT_EQ(logic.GetSeuid(), "OLD");
    }
    Outcome noContent;
    logic.SendGetRequest("a", noContent.Success(), noContent.Error());
    // Success is wider than 200, and a generic request may have an empty body, unlike a user
    // creation.
    transport->Answer(transport->sent.size() - 1, 204, "");
    EXPECT_EQ(noContent.successes, 1);
}

TEST_F(HttpLogicTest, ATransportFailureIsAnInternalServerError) {
    Init();
    Outcome o;
    logic.SendGetRequest("a", o.Success(), o.Error());
    // There is no status when the transport itself fails, so the detail carries error= with the
    // transport's text where an HTTP failure carries status=.
    transport->Fail(0, "Connection refused");
    EXPECT_EQ(o.errors, 1);
    EXPECT_EQ(o.error, TavrelError::INTERNAL_SERVER_ERROR);
    EXPECT_EQ(o.detail, "Request is failed. error=Connection refused");
}

TEST_F(HttpLogicTest, EachRequestEndsInExactlyOneCallback) {
    Init();
    Outcome twice;
    logic.SendGetRequest("a", twice.Success(), twice.Error());
    // The first report settles the request. The two that follow, one failure and one further
    // answer, must reach neither callback.
    transport->Answer(0, 200, "{}");
    transport->Fail(0, "late");  // a second report of one request
    transport->Answer(0, 500, "");
    EXPECT_EQ(twice.answers(), 1);
    EXPECT_EQ(twice.successes, 1);
    // Must be exactly zero: a request left open would leave it above, and counting the repeated
    // reports again would take it below.
    EXPECT_EQ(HTTP::Instance()->inFlight(), 0);

    // A transport that throws: the guard reports it once as a client error.
    transport->throwOnSend = true;
    Outcome thrown;
    logic.SendGetRequest("a", thrown.Success(), thrown.Error());
    // The exception does not leave SendGetRequest; it has become one error callback by the time
    // the call returns.
    EXPECT_EQ(thrown.answers(), 1);
    EXPECT_EQ(thrown.error, TavrelError::UNEXPECTED_CLIENT_ERROR);
    EXPECT_EQ(thrown.detail, "transport exploded");
    EXPECT_TRUE(world.log().Contains(rt::LogLevel::Error, "Invokeing API is failed. reason=transport exploded"));
    EXPECT_EQ(HTTP::Instance()->inFlight(), 0);
    transport->throwOnSend = false;

    // A callback that throws is logged; no second callback follows.
    int errors = 0;
    logic.SendGetRequest(
        "a", [](const std::string&) { throw std::runtime_error("caller bug"); },
        [&](TavrelError, const std::string&) { ++errors; });
    // Counts from the end, so it does not matter whether the throwing send above was recorded.
    transport->Answer(transport->sent.size() - 1, 200, "{}");
    // The success callback was already the one answer, so its exception must not be turned into a
    // call of the error callback.
    EXPECT_EQ(errors, 0);
    EXPECT_TRUE(world.log().Contains(rt::LogLevel::Error, "caller bug"));
}

TEST_F(HttpLogicTest, ReleaseBuildsKeepTheSeuidAndBodiesOutOfTheLog) {
    // Debug comes first, so the release pass runs on a logic that has already been initialized
    // once.
    for (bool debug : {true, false}) {
        SCOPED_TRACE(debug);
        rt::Application::set_debugBuild(debug);
        // Without this, the release pass would find the texts logged by the debug pass and fail.
        world.log().Clear();
        Init();
        GiveUser("SECRET-SEUID");
        // The access log brings the seuid into the logged URL and its answer brings in a response
        // body; the POST below adds a request body. Each has its own marker text, so a failure
        // shows which one got through.
        logic.SendAccessLog(nullptr, nullptr);
        transport->Answer(transport->sent.size() - 1, 200, "{\"seuid\":\"SECRET-ANSWER\"}");
        logic.SendPostRequest("p", "SECRET-BODY", nullptr, nullptr);
        transport->Answer(transport->sent.size() - 1, 200, "{}");
        // The lines are written either way; only what they show differs.
        EXPECT_TRUE(world.log().Contains(rt::LogLevel::Debug, "tavrel-log sendRequest method=GET"));
        // Comparing with debug tests both directions: the text must be there in a debug build and
        // must be absent in a release build.
        EXPECT_EQ(world.log().Contains("SECRET-SEUID"), debug);
        EXPECT_EQ(world.log().Contains("SECRET-ANSWER"), debug);
        EXPECT_EQ(world.log().Contains("SECRET-BODY"), debug);
    }
}

TEST_F(HttpLogicTest, RequestsInFlightSurviveASceneChange) {
    world.Boot();
    Init();
    Outcome o;
    logic.SendGetRequest("slow", o.Success(), o.Error());
    rt::SceneManager::LoadSceneAsync(1, rt::LoadSceneMode::Single);
    world.Step(3);
    // Makes sure that the scene has really changed, because otherwise the late answer would prove
    // nothing.
    ASSERT_EQ(rt::SceneManager::GetActiveScene()->buildIndex(), 1);
    transport->Answer(0, 200, "{\"late\":1}");
    EXPECT_EQ(o.successes, 1);
    EXPECT_EQ(o.response, "{\"late\":1}");
}

TEST_F(HttpLogicTest, GoogleAccountUsersAreRefusedThroughOnError) {
    // Initialized first, so the refusal cannot be the one for a missing initialization.
    Init();
    Outcome o;
    logic.CreateUserByGoogleAccount(o.Success(), o.Error());
    EXPECT_EQ(o.errors, 1);
    EXPECT_EQ(o.error, TavrelError::CANNOT_ACCESS_GOOGLE_ACCOUNT_ERROR);
    EXPECT_EQ(logic.GetSeuidByGoogleAccount(), "");
    EXPECT_TRUE(transport->sent.empty());
}

TEST_F(HttpLogicTest, MoviesAreSkippedWithSuccess) {
    // Init is not called, so skipping a movie does not depend on the initialization.
    Outcome byName, byPath;
    logic.PlayMovieWithFileName("intro.mp4", byName.Success(), byName.Error());
    logic.PlayMovieWithFilePath("/x/intro.mp4", byPath.Success(), byPath.Error());
    EXPECT_EQ(byName.response, "{}");
    EXPECT_EQ(byPath.response, "{}");
    EXPECT_TRUE(world.log().Contains(rt::LogLevel::Debug, "PlayMovieWithFileName is unsupported in Editor. skip movie."));
    EXPECT_TRUE(world.log().Contains(rt::LogLevel::Debug, "PlayMovieWithFilePath is unsupported in Editor. skip movie."));
}

TEST(HttpLogicUuid, InstallationIdsAreRandomVersion4AndNotFromTheSeededGenerator) {
    std::string a, b;
    {
        // The inner scope ends the first world before the second starts, so both ids are made
        // under the same seed of 7 and not one after the other in a single sequence.
        rt::testing::World world(7);
        a = HttpLogic::NewUuid();
    }
    {
        rt::testing::World world(7);
        b = HttpLogic::NewUuid();
    }
    ASSERT_EQ(a.size(), 32u);
    EXPECT_NE(a, b);  // the same game seed must not give the same installation id
    // In the 32 digits without hyphens, digit 12 counted from zero holds the UUID version. Digit
    // 16 holds the variant, whose top two bits are 10, which leaves 8, 9, a or b.
    EXPECT_EQ(a[12], '4');
    EXPECT_NE(std::string("89ab").find(a[16]), std::string::npos);
}

TEST(TavrelFacade, InitializesTheDirectBackEndByDefault) {
    rt::testing::World world;
    auto transport = FakeTransport::Install();
    Tavrel::Initialize("218", Tavrel::Mode::Dev);
    // The cast gives null when the facade holds any other back end.
    EXPECT_NE(dynamic_cast<HttpLogic*>(&Tavrel::Logic()), nullptr);
    EXPECT_TRUE(TavrelSettings::Instance()->Initialized);
    EXPECT_EQ(TavrelSettings::Instance()->AppId, "218");
    EXPECT_TRUE(TavrelSettings::Instance()->isDev());
    EXPECT_TRUE(Tavrel::IsInitialized());

    Tavrel::SendAccessLog();  // no user yet: refused quietly
    EXPECT_TRUE(transport->sent.empty());
    rt::PlayerPrefs::SetString("tavrel-seuid", "S");
    EXPECT_TRUE(Tavrel::IsUserCreated());
    Tavrel::SendPlayLog(PlayLogParam{});
    ASSERT_EQ(transport->sent.size(), 1u);
    // Answered so that the request does not stay open when the test ends.
    transport->Answer(0, 200, "{}");
}

}  // namespace
}  // namespace sushi
