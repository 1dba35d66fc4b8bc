/*
 * Checks the device facts that DeviceInfo hands out: their desktop defaults, the language name
 * derived from a locale, the command-line overrides and the return to the defaults. An override
 * travels in two steps: CommandLine::Set stores the text, then ApplyCommandLine parses it into the
 * shared facts that Get reads. Tests that read or change those facts build a World first, because
 * its scope bounds how long a change lasts.
 */
#include "runtime/platform/DeviceInfo.h"

#include <gtest/gtest.h>

#include <string>

#include "runtime/core/Application.h"
#include "tests/support/World.h"

using rt::DeviceInfo;
using rt::NetworkReachability;

namespace {

TEST(DeviceInfo, DefaultsDescribeADesktop) {
    rt::testing::World world;
    const auto& f = DeviceInfo::Get();
    EXPECT_EQ(f.screenWidth, 1280);
    EXPECT_EQ(f.screenHeight, 720);
    EXPECT_EQ(f.dpi, 96.0f);
    EXPECT_EQ(f.maxTextureSize, 8192);
    // Memory, model and operating system are checked for being filled in, not for a value, so the
    // test holds on machines that report different ones.
    EXPECT_GT(f.systemMemoryMB, 0);
    EXPECT_FALSE(f.deviceModel.empty());
    EXPECT_FALSE(f.operatingSystem.empty());
    EXPECT_EQ(f.networkReachability, NetworkReachability::ReachableViaLocalArea);
    EXPECT_EQ(f.debugBuild, rt::Application::isDebugBuild());
}

TEST(DeviceInfo, LanguageComesFromTheLocale) {
    struct Case {
        const char* locale;
        const char* language;
    };
    // The encoding after the dot and the modifier after the at sign do not affect the result.
    // Chinese is split by region or script: zh alone and zh_CN give the simplified form, zh_TW and
    // zh-Hant the traditional one. An empty locale, C and POSIX count as English, a full language
    // name maps to itself, and an unlisted code such as xx gives Unknown.
    const Case cases[] = {
        {"en_US.UTF-8", "English"},  {"ja_JP.UTF-8", "Japanese"},          {"zh_CN.UTF-8", "ChineseSimplified"},
        {"zh", "ChineseSimplified"}, {"zh_TW.UTF-8", "ChineseTraditional"}, {"zh-Hant", "ChineseTraditional"},
        {"ko_KR", "Korean"},         {"fr_FR@euro", "French"},             {"de", "German"},
        {"C", "English"},            {"POSIX", "English"},                 {"C.UTF-8", "English"},
        {"", "English"},             {"xx_YY", "Unknown"},                 {"Japanese", "Japanese"},
    };
    for (const auto& c : cases) EXPECT_EQ(DeviceInfo::LanguageFromLocale(c.locale), c.language) << c.locale;
}

TEST(DeviceInfo, TheCommandLineOverridesTheFacts) {
    rt::testing::World world;
    rt::CommandLine::Set("screen", "750x1334");
    rt::CommandLine::Set("dpi", "326");
    rt::CommandLine::Set("lang", "ja");
    rt::CommandLine::Set("memory", "2048");
    rt::CommandLine::Set("max-texture-size", "4096");
    // This option works as a switch: an empty value turns it on, while a word such as maybe is
    // refused in the malformed cases below.
    rt::CommandLine::Set("offline", "");
    EXPECT_TRUE(DeviceInfo::ApplyCommandLine());
    const auto& f = DeviceInfo::Get();
    EXPECT_EQ(f.screenWidth, 750);
    EXPECT_EQ(f.screenHeight, 1334);
    EXPECT_EQ(f.dpi, 326.0f);
    EXPECT_EQ(f.systemLanguage, "Japanese");
    EXPECT_EQ(f.systemMemoryMB, 2048);
    EXPECT_EQ(f.maxTextureSize, 4096);
    EXPECT_EQ(f.networkReachability, NetworkReachability::NotReachable);
}

TEST(DeviceInfo, LanguageCodesOfTheCommandLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"en", "English"}, {"zh", "ChineseSimplified"}, {"ja", "Japanese"}};
    for (const auto& [code, name] : cases) {
        // A new World for each code keeps the language applied in the previous pass from
        // satisfying this one.
        rt::testing::World world;
        rt::CommandLine::Set("lang", code);
        EXPECT_TRUE(DeviceInfo::ApplyCommandLine());
        EXPECT_EQ(DeviceInfo::Get().systemLanguage, name) << code;
    }
}

TEST(DeviceInfo, MalformedValuesAreRefusedAndLeaveTheFact) {
    // A screen value needs two positive whole numbers within a limit, so a missing side, a zero,
    // stray letters and 99999x99999 all fail. The nan case matters because common float parsers
    // accept that text as a number.
    const std::pair<const char*, const char*> cases[] = {
        {"screen", "1280"},        {"screen", "x720"},         {"screen", "0x720"},   {"screen", "-5x5"},
        {"screen", "99999x99999"}, {"screen", "12a0x720"},     {"dpi", "abc"},        {"dpi", "-1"},
        {"dpi", "nan"},            {"lang", "klingon"},        {"lang", ""},          {"memory", "lots"},
        {"memory", "0"},           {"max-texture-size", "-1"}, {"offline", "maybe"},
    };
    for (const auto& [key, value] : cases) {
        SCOPED_TRACE(std::string(key) + "=" + value);
        rt::testing::World world;
        // This is a copy, so the comparisons below keep the old values even if applying the option
        // were to write into the shared facts.
        rt::DeviceFacts before = DeviceInfo::Get();
        rt::CommandLine::Set(key, value);
        EXPECT_FALSE(DeviceInfo::ApplyCommandLine());
        // The warning has to contain the option's key, which tells the user which setting was
        // ignored.
        EXPECT_TRUE(world.log().Contains(rt::LogLevel::Warning, key));
        const auto& after = DeviceInfo::Get();
        EXPECT_EQ(after.screenWidth, before.screenWidth);
        EXPECT_EQ(after.screenHeight, before.screenHeight);
        EXPECT_EQ(after.dpi, before.dpi);
        EXPECT_EQ(after.systemLanguage, before.systemLanguage);
        EXPECT_EQ(after.systemMemoryMB, before.systemMemoryMB);
        EXPECT_EQ(after.maxTextureSize, before.maxTextureSize);
        EXPECT_EQ(after.networkReachability, before.networkReachability);
    }
}

TEST(DeviceInfo, TestsSetFactsAndTheResetRestoresThem) {
    {
        rt::testing::World world;
        // Set takes a whole set of facts, so the test starts from the current ones and changes two
        // fields.
        rt::DeviceFacts f = DeviceInfo::Get();
        f.networkReachability = NetworkReachability::ReachableViaCarrier;
        f.deviceModel = "Phone 9";
        DeviceInfo::Set(f);
        EXPECT_EQ(DeviceInfo::Get().deviceModel, "Phone 9");
        EXPECT_EQ(DeviceInfo::Get().networkReachability, NetworkReachability::ReachableViaCarrier);
    }
    // The World above has ended here, so these reads show that the changed facts do not leak into
    // the next test.
    EXPECT_NE(DeviceInfo::Get().deviceModel, "Phone 9");
    EXPECT_EQ(DeviceInfo::Get().networkReachability, NetworkReachability::ReachableViaLocalArea);
}

}  // namespace
