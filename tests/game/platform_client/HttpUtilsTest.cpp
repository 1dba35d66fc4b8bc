/*
 * Checks the pieces from which a request is put together: escaping, query strings, URLs and path
 * checks, then the settings that choose host and scheme, the error names and the logger.
 * Parameters are collected in order as raw text, escaped when the query string is built, and
 * appended to a URL whose scheme and host come from the settings instance. Tests that touch the
 * settings, the command line or the log create a World first and change the shared instance
 * directly, without any HttpLogic.
 */
#include <gtest/gtest.h>

#include "game/platform_client/HttpUtils.h"
#include "game/platform_client/TavrelErrorUtil.h"
#include "game/platform_client/TavrelLogger.h"
#include "game/platform_client/TavrelSettings.h"
#include "runtime/core/Application.h"
#include "tests/support/World.h"

namespace sushi {
namespace {

TEST(HttpUtils, FormEncodesValuesAsUtf8) {
    struct Case {
        const char* in;
        const char* out;
    };
    // Form encoding, not general URI encoding: a space becomes a plus, the star is kept and the
    // tilde is escaped. Text outside ASCII is escaped byte by byte with upper-case digits, so a
    // three-byte character becomes three groups.
    const Case cases[] = {
        {"a b", "a+b"},
        {"AZaz09*-._", "AZaz09*-._"},
        {"a&b=c?d#e", "a%26b%3Dc%3Fd%23e"},
        {"+/~%", "%2B%2F%7E%25"},
        {"\xe5\xaf\xbf\xe5\x8f\xb8", "%E5%AF%BF%E5%8F%B8"},
        {"\n", "%0A"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(HttpUtils::Escape(c.in), c.out);
    }
}

TEST(HttpUtils, QueryKeepsTheOrderOfAdditionAndEscapesValuesOnly) {
    // z comes before a, so the parameters are neither sorted nor kept in a sorted map.
    EXPECT_EQ(HttpUtils::QueryString({{"z", "1"}, {"a", "x y"}, {"m_id", "&"}}), "z=1&a=x+y&m_id=%26");
    EXPECT_EQ(HttpUtils::QueryString({}), "");
}

TEST(HttpUtils, UrlIsSchemeHostPathAndQueryOnlyWhenThereAreParameters) {
    rt::testing::World world;
    TavrelSettings* s = TavrelSettings::Instance();
    s->Mode = TavrelMode::Production;
    // With no parameters there is no trailing question mark either.
    EXPECT_EQ(HttpUtils::MakeUrl("log/access"), "https://api.tavrel.example/log/access");
    EXPECT_EQ(HttpUtils::MakeUrl("log/access", {{"k", "v"}}), "https://api.tavrel.example/log/access?k=v");
}

TEST(HttpUtils, CommonParametersFollowTheOperationsOwn) {
    rt::testing::World world;
    TavrelSettings* s = TavrelSettings::Instance();
    s->AppId = "218";
    s->appVersion = "2.3.4";
    HttpParams before{{"uuid", "u"}};
    HttpUtils::AddCommonParams(before);
    EXPECT_EQ(HttpUtils::QueryString(before), "uuid=u&application=218&app_version=2.3.4");
    HttpParams after{{"os", "x"}};
    // The user id is passed in raw and lands between the operation's own parameters and the common
    // ones. It is escaped only by QueryString, so escaping it earlier would do it twice.
    HttpUtils::AddCommonParamsWithUser(after, "S 1");
    EXPECT_EQ(HttpUtils::QueryString(after), "os=x&seuid=S+1&application=218&app_version=2.3.4");
}

TEST(HttpUtils, RefusesPathsThatWouldReshapeTheRequest) {
    struct Case {
        const char* path;
        bool ok;
    };
    // A colon is refused in the first segment, where it would read as a scheme, but accepted after
    // a slash as in a/b:c, unless // follows it. Behind ? or # both ".." and a colon are plain
    // data. Control characters are refused, and 0x7f counts as one.
    const Case cases[] = {
        {"users/add/2", true},
        {"a/b.json", true},
        {"a/b:c", true},
        {"log/access?seuid=x", true},
        {"log/access#top", true},
        {"x?at=12:00&up=..", true},
        {"../admin?x", false},
        {"javascript:alert?x", false},
        {"../admin", false},
        {"a/../../b", false},
        {"https://elsewhere.example/x", false},
        {"javascript:alert", false},
        {"a/b://c", false},
        {"log\r\nHost: evil", false},
        {"a\tb", false},
        {"a\x7f", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // CheckPath returns the reason for a refusal, so an empty text means the path is accepted.
        EXPECT_EQ(HttpUtils::CheckPath(c.path).empty(), c.ok);
    }
    // Built with an explicit length, because a plain literal would end at the embedded zero and be
    // tested as just a.
    EXPECT_FALSE(HttpUtils::CheckPath(std::string("a\0b", 3)).empty());
}

TEST(TavrelSettings, DevModeUsesTheDevelopmentHostAndProductionTheProductionHost) {
    rt::testing::World world;
    TavrelSettings* s = TavrelSettings::Instance();
    s->Mode = TavrelMode::Dev;
    EXPECT_TRUE(s->isDev());
    EXPECT_EQ(s->Destination(), TavrelSettings::ServerDestination::Dev);
    EXPECT_EQ(HttpUtils::MakeUrl("p"), "https://dev-api.tavrel.example/p");
    // Changing Mode is enough: the host is worked out at each call and not kept from the first
    // one.
    s->Mode = TavrelMode::Production;
    EXPECT_FALSE(s->isDev());
    EXPECT_EQ(s->Destination(), TavrelSettings::ServerDestination::Production);
    // Pins the numeric value, so reordering the enumerators would be noticed.
    EXPECT_EQ(static_cast<int>(s->Destination()), 0);
    EXPECT_EQ(HttpUtils::MakeUrl("p"), "https://api.tavrel.example/p");
}

TEST(TavrelSettings, HostsLabelsAndSchemeComeFromTheCommandLine) {
    rt::testing::World world;
    // The options are in place before the settings are asked for, so the instance can pick them
    // up.
    rt::CommandLine::Set("tavrel-production-host", "prod.test:8443");
    rt::CommandLine::Set("tavrel-dev-host", "dev.test/evil");  // refused
    rt::CommandLine::Set("tavrel-label", "desk");
    rt::CommandLine::Set("tavrel-plugin-class", "org.test.Plugin");
    rt::CommandLine::Set("tavrel-timeout", "forever");  // refused
    TavrelSettings* s = TavrelSettings::Instance();
    EXPECT_EQ(s->productionHost, "prod.test:8443");
    // A refused option leaves the default in force, here and for the time-out below, and the
    // warning names the option.
    EXPECT_EQ(s->devHost, "dev-api.tavrel.example");
    EXPECT_EQ(s->UserAgent(), "tavrel/desk/1.2.0");
    EXPECT_EQ(s->pluginClassName, "org.test.Plugin");
    EXPECT_EQ(s->timeoutSeconds, 30.0);
    EXPECT_TRUE(world.log().Contains(rt::LogLevel::Warning, "--tavrel-dev-host"));
    EXPECT_TRUE(world.log().Contains(rt::LogLevel::Warning, "--tavrel-timeout"));
}

TEST(TavrelSettings, PlainHttpOnlyTowardsALoopbackHost) {
    rt::testing::World world;
    TavrelSettings* s = TavrelSettings::Instance();
    // This only asks for plain HTTP; Scheme decides from the host of the current destination
    // whether it is granted.
    s->urlScheme = "http";
    s->Mode = TavrelMode::Production;
    EXPECT_EQ(s->Scheme(), "https");  // the real service always over TLS
    // The port plays no part in the loopback test.
    s->productionHost = "127.0.0.1:8080";
    EXPECT_EQ(s->Scheme(), "http");
    s->productionHost = "localhost";
    EXPECT_EQ(s->Scheme(), "http");
    // It begins like the loopback address but is an ordinary host name, so the whole host must be
    // compared and not a prefix.
    s->productionHost = "127.0.0.1.example";
    EXPECT_EQ(s->Scheme(), "https");
}

TEST(TavrelErrorUtil, MapsEveryEnumeratorNameAndNothingElse) {
    // The bound is the value of the last enumerator covered, so it has to grow when one is added.
    for (int i = 0; i <= 6; ++i) {
        auto e = static_cast<TavrelError>(i);
        SCOPED_TRACE(i);
        // The round trip fails if a name is missing, because an empty optional never equals a
        // value, or if two enumerators share one name.
        EXPECT_EQ(TavrelErrorUtil::ToError(TavrelErrorUtil::ToName(e)), e);
    }
    EXPECT_EQ(TavrelErrorUtil::ToError("NETWORK_ERROR"), TavrelError::NETWORK_ERROR);
    // Names are matched with their case, and a number in text form is not taken for an enumerator.
    EXPECT_FALSE(TavrelErrorUtil::ToError("network_error").has_value());
    EXPECT_FALSE(TavrelErrorUtil::ToError("").has_value());
    EXPECT_FALSE(TavrelErrorUtil::ToError("2").has_value());
}

TEST(TavrelLogger, SilentUntilEnabledThenPrefixed) {
    rt::testing::World world;
    TavrelLogger::Debug("quiet");
    TavrelLogger::Error("quiet");
    EXPECT_FALSE(world.log().Contains("quiet"));
    // Enabled is a static switch, and the lines above rely on it still being off.
    TavrelLogger::Enabled = true;
    TavrelLogger::Debug("d1");
    TavrelLogger::Error("e1");
    EXPECT_TRUE(world.log().Contains(rt::LogLevel::Debug, "[tavrel-log]d1"));
    EXPECT_TRUE(world.log().Contains(rt::LogLevel::Error, "[tavrel-log]e1"));
}

}  // namespace
}  // namespace sushi
