/*
 * Pins the constants and settings that the rest of the game refers to by value: the scene table,
 * enumeration numbers and names, tags, preference keys, event strings and the configuration. Most
 * tests walk a table of expected values, so a changed constant fails with its own row. The
 * configuration tests create a World before they ask for AppConfig::Instance, and where an option
 * or an early log message matters, it comes between the two. The expected values are typed out
 * here, apart from the default content URL, which is taken from AppConfig itself.
 */
#include <gtest/gtest.h>

#include "game/app/AppConfig.h"
#include "game/app/AppConst.h"
#include "runtime/core/Application.h"
#include "runtime/core/Log.h"
#include "tests/support/World.h"

namespace sushi {
namespace {

using ST = AppConst::SceneType;

// Checks the table in both directions: from scene type to bundle file, scene name and additive
// flag, and from scene name back to the type. CounterScene is the one row that is not additive.
TEST(AppConst, DownloadableScenesTable) {
    struct Row {
        ST type;
        const char* file;
        const char* scene;
        bool additive;
    };
    const Row rows[] = {
        {ST::CounterScene, "counter_scene", "Counter", false},
        {ST::NigiriAquariumScene, "aquarium_scene", "Aquarium", true},
        {ST::NigiriKitchenScene, "nigiri_scene", "Nigiri", true},
        {ST::NigiriKappaCutScene, "transition_scene", "Transition_kappa", true},
        {ST::GunkanKitchenScene, "gunkan_scene", "Gunkan", true},
        {ST::MakiKitchenScene, "maki_scene", "Maki", true},
        {ST::CompleteScene, "completion_scene", "Completion", true},
        {ST::CollectionsScene, "collections_scene", "Collections", true},
        {ST::ThemeShopScene, "themeshop_scene", "ThemeShop", true},
        {ST::CustomerSyncopeCutScene, "customersyncopecut_scene", "CustomerSyncopeCut", true},
    };
    // The loop looks up only the rows listed here, so an extra entry in ABScenes would go
    // unnoticed without this count.
    EXPECT_EQ(AppConst::ABScenes.size(), std::size(rows));
    for (const auto& r : rows) {
        SCOPED_TRACE(r.scene);
        auto it = AppConst::ABScenes.find(r.type);
        // Has to stop the test on failure, because the next lines dereference the iterator.
        ASSERT_NE(it, AppConst::ABScenes.end());
        EXPECT_EQ(it->second.ABFielName, r.file);
        EXPECT_EQ(it->second.ABSceneName, r.scene);
        EXPECT_EQ(it->second.IsAdditive, r.additive);
        EXPECT_EQ(AppConst::GetSceneTypeFromAssetBundleSceneName(r.scene), r.type);
    }
    // The scene types that have no bundle. With the ten rows above they make up all sixteen
    // enumerators, so a new one needs a place in one of the two lists.
    for (ST absent : {ST::SplashScene, ST::StartScene, ST::Loading, ST::ConfirmDialog, ST::EndingScene, ST::Invalid}) {
        SCOPED_TRACE(EnumName(absent));
        EXPECT_EQ(AppConst::ABScenes.count(absent), 0u);
    }
}

// Only the exact scene name is found. Another letter case, a trailing space or the bundle's file
// name gives Invalid, and so does the name of a scene outside the table, such as Splash.
TEST(AppConst, SceneNameLookupIsExact) {
    const std::pair<const char*, ST> cases[] = {
        {"Counter", ST::CounterScene},  {"counter", ST::Invalid},  {"", ST::Invalid},
        {"counter_scene", ST::Invalid}, {"Counter ", ST::Invalid}, {"Transition_kappa", ST::NigiriKappaCutScene},
        {"Splash", ST::Invalid},
    };
    for (const auto& [name, type] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(AppConst::GetSceneTypeFromAssetBundleSceneName(name), type);
    }
}

// Fixes both the number and the printed name of the enumerators. The scene numbers are not
// consecutive: 10009 and 10011 are left out, and EndingScene and Invalid sit far above the rest,
// so inserting or reordering enumerators must not shift them.
TEST(AppConst, EnumerationValuesAndNames) {
    struct Case {
        std::string name;
        int value;
        std::string expectedName;
        int expectedValue;
    };
    // Scene and kitchen types are listed in full, characters and reactions only by sample. The
    // last row casts a number that no enumerator has, and its name is expected to be the plain
    // digits, 42.
    const Case cases[] = {
        {EnumName(ST::SplashScene), static_cast<int>(ST::SplashScene), "SplashScene", 0},
        {EnumName(ST::StartScene), static_cast<int>(ST::StartScene), "StartScene", 1},
        {EnumName(ST::Loading), static_cast<int>(ST::Loading), "Loading", 2},
        {EnumName(ST::ConfirmDialog), static_cast<int>(ST::ConfirmDialog), "ConfirmDialog", 3},
        {EnumName(ST::CounterScene), static_cast<int>(ST::CounterScene), "CounterScene", 10002},
        {EnumName(ST::NigiriAquariumScene), static_cast<int>(ST::NigiriAquariumScene), "NigiriAquariumScene", 10003},
        {EnumName(ST::NigiriKitchenScene), static_cast<int>(ST::NigiriKitchenScene), "NigiriKitchenScene", 10004},
        {EnumName(ST::NigiriKappaCutScene), static_cast<int>(ST::NigiriKappaCutScene), "NigiriKappaCutScene", 10005},
        {EnumName(ST::GunkanKitchenScene), static_cast<int>(ST::GunkanKitchenScene), "GunkanKitchenScene", 10006},
        {EnumName(ST::MakiKitchenScene), static_cast<int>(ST::MakiKitchenScene), "MakiKitchenScene", 10007},
        {EnumName(ST::CompleteScene), static_cast<int>(ST::CompleteScene), "CompleteScene", 10008},
        {EnumName(ST::CollectionsScene), static_cast<int>(ST::CollectionsScene), "CollectionsScene", 10010},
        {EnumName(ST::ThemeShopScene), static_cast<int>(ST::ThemeShopScene), "ThemeShopScene", 10012},
        {EnumName(ST::CustomerSyncopeCutScene), static_cast<int>(ST::CustomerSyncopeCutScene),
         "CustomerSyncopeCutScene", 10013},
        {EnumName(ST::EndingScene), static_cast<int>(ST::EndingScene), "EndingScene", 90001},
        {EnumName(ST::Invalid), static_cast<int>(ST::Invalid), "Invalid", 99999},
        {EnumName(AppConst::KitchenType::Nigiri), 1, "Nigiri", 1},
        {EnumName(AppConst::KitchenType::Gunkan), 2, "Gunkan", 2},
        {EnumName(AppConst::KitchenType::Maki), static_cast<int>(AppConst::KitchenType::Maki), "Maki", 3},
        {EnumName(AppConst::CharacterType::None), static_cast<int>(AppConst::CharacterType::None), "None", 0},
        {EnumName(AppConst::CharacterType::Alien), static_cast<int>(AppConst::CharacterType::Alien), "Alien", 7},
        {EnumName(AppConst::CharacterType::Gorilla), static_cast<int>(AppConst::CharacterType::Gorilla), "Gorilla", 4},
        {EnumName(AppConst::CharacterReaction::Syncope), static_cast<int>(AppConst::CharacterReaction::Syncope),
         "Syncope", 8},
        {EnumName(AppConst::CharacterReaction::BlackoutByHot),
         static_cast<int>(AppConst::CharacterReaction::BlackoutByHot), "BlackoutByHot", 9},
        {EnumName(AppConst::CharacterReaction::StrongSmelly),
         static_cast<int>(AppConst::CharacterReaction::StrongSmelly), "StrongSmelly", 7},
        {EnumName(static_cast<ST>(42)), 42, "42", 42},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expectedName);
        EXPECT_EQ(c.name, c.expectedName);
        EXPECT_EQ(c.value, c.expectedValue);
    }
    // Scene files write enumerations by name.
    int v = 0;
    // The way back, from name to number. It stops the test on failure, since v would then not hold
    // a parsed value.
    ASSERT_TRUE(rt::EnumTraits<AppConst::KitchenType>::Info().ValueOf("Gunkan", v));
    EXPECT_EQ(v, 2);
    // The counts cover what the sampled rows leave out: an added or dropped reaction or character
    // changes them even when no row above mentions it.
    EXPECT_EQ(rt::EnumTraits<AppConst::CharacterReaction>::Info().values.size(), 10u);
    EXPECT_EQ(rt::EnumTraits<AppConst::CharacterType>::Info().values.size(), 8u);
    EXPECT_EQ(rt::EnumTraits<ST>::Info().values.size(), 16u);
}

// The text is spelled out because it can't be derived from the constant's name: the latest-version
// key ends in _v6, and the coin key is PLOVE6_COIN. The keys with PREFIX in their name end in an
// underscore, apart from none in this list, so a suffix can follow directly.
TEST(AppConst, TagsAndPreferenceKeys) {
    // The first member is a std::string so that EXPECT_EQ compares text; with two char pointers it
    // would compare addresses.
    const std::pair<std::string, const char*> cases[] = {
        {AppConst::TAG_UNTAGGED, "Untagged"},
        {AppConst::TAG_DECO, "Deco"},
        {AppConst::TAG_FISH, "Fish"},
        {AppConst::TAG_KAPPA, "Kappa"},
        {AppConst::TAG_PLATE, "Plate"},
        {AppConst::TAG_SYARI, "Syari"},
        {AppConst::TAG_NETA, "Neta"},
        {AppConst::TAG_WASABI, "Wasabi"},
        {AppConst::TAG_MOUSE_CAPTURE, "MouseCapture"},
        {AppConst::PREFS_KEY_INITIAL_CONTENT_DOWNLOAD_DONE, "PREFS_KEY_INITIAL_CONTENT_DOWNLOAD_DONE"},
        {AppConst::PREFS_KEY_LATEST_VER_AB_DOWNLOAD_DONE, "PREFS_KEY_LATEST_VER_AB_DOWNLOAD_DONE_v6"},
        {AppConst::PREFS_KEY_LAST_MANIFEST_VERSION_OF_MAIN, "PREFS_KEY_LAST_MANIFEST_VERSION_OF_MAIN"},
        {AppConst::PREFS_KEY_COIN, "PLOVE6_COIN"},
        {AppConst::PREFS_PREFIX_KEY_COLLECTION_MATCH, "PREFS_PREFIX_KEY_COLLECTION_MATCH_"},
        {AppConst::PREFS_PREFIX_KEY_COLLECTION_FILE, "PREFS_PREFIX_KEY_COLLECTION_FILE_"},
        {AppConst::PREFS_PREFIX_KEY_THEME, "PREFS_PREFIX_KEY_THEME_"},
        {AppConst::PREFS_PREFIX_KEY_INITIAL_GUIDE_DONE_, "PREFS_PREFIX_KEY_INITIAL_GUIDE_DONE_"},
        {AppConst::PREFS_CURRENT_THEME, "PREFS_CURRENT_THEME"},
        {AppConst::PREFS_CUSTOMER_FIRST_ROUND_END, "PREFS_CUSTOMER_FIRST_ROUND_END"},
        {AppConst::PREFS_KEY_GUNKAN_PHOTO_NETA_IMAGE_PATH, "PREFS_KEY_GUNKAN_PHOTO_NETA_IMAGE_PATH"},
        {AppConst::PREFS_KEY_MAKI_PHOTO_NETA_IMAGE_PATH, "PREFS_KEY_MAKI_PHOTO_NETA_IMAGE_PATH"},
        {AppConst::AB_NAME_OF_MASTER_SQLITE, "data"},
        {AppConst::ASSET_NAME_OF_MASTER_SQLITE, "master"},
        {AppConst::MASTER_SQLITE_FILE_NAME, "master.bytes"},
        {AppConst::CACHED_MANIFEST_AB_NAME_OF_MAIN, "main_manifest"},
    };
    for (const auto& [value, expected] : cases) EXPECT_EQ(value, expected);
}

// An event constant normally holds its own name as text. EVENT_MAKI_PHOTO_TAKEN holds the gunkan
// name instead, so code that compares the strings sees the two photo events as the same one.
TEST(AppConst, EventNamesEqualTheirConstantsExceptTheMakiPhoto) {
// The # operator turns the argument into text, so a row compares a constant's value with its
// spelling and the name is typed just once.
#define SAME_NAME(E) \
    { AppConst::E, #E }
    const std::pair<std::string, const char*> cases[] = {
        SAME_NAME(EVENT_ASSET_BUNDLE_UPDATING_FINISHED),
        SAME_NAME(EVENT_ASSET_BUNDLE_LOADING_ERROR),
        SAME_NAME(EVENT_ON_CUSTOMER_ORDER),
        SAME_NAME(EVENT_ON_CUSTOMER_CHAT_BALLOON_TAPPED),
        SAME_NAME(EVENT_ON_CUSTOMER_POST_REACTION),
        SAME_NAME(EVENT_ON_SUSHI_PLATE_COMING),
        SAME_NAME(EVENT_ON_SUSHI_PLATE_SERVED),
        SAME_NAME(EVENT_ON_CUSTOMER_START_GO_OUT),
        SAME_NAME(EVENT_ON_COLLECTION_MATCH_HANDLE_ENDED),
        SAME_NAME(EVENT_ON_INTERSTITIAL_HANDLE_ENDED),
        SAME_NAME(EVENT_ON_CUSTOMER_CHANGED),
        SAME_NAME(EVENT_ON_LAST_CUSTOMER_START_GO_OUT),
        SAME_NAME(EVENT_ON_SKUNK_START_GO_OUT),
        SAME_NAME(EVENT_ON_THEME_CHANGED),
        SAME_NAME(EVENT_ON_KITCHEN_STARTED),
        SAME_NAME(EVENT_ON_KITCHEN_CANCELED),
        SAME_NAME(EVENT_ON_COMPLETION_SCENE_ENDED),
        SAME_NAME(EVENT_REQUEST_SPAWNING_NIGIRI_NETA),
        SAME_NAME(EVENT_NIGIRI_NETA_TAKEN),
        SAME_NAME(EVENT_NIGIRI_NETA_LANDING),
        SAME_NAME(EVENT_GUNKAN_PHOTO_TAKEN),
        SAME_NAME(EVENT_GUNKAN_PHOTO_NETA_TEXTURE_UPDATED),
        SAME_NAME(EVENT_ON_MAKISU_GET_MAX_HEIGHT_WHILE_ROLL_UP),
        SAME_NAME(EVENT_ON_MAKISU_GET_MAX_HEIGHT_WHILE_ROLL_OUT),
        {AppConst::EVENT_MAKI_PHOTO_TAKEN, "EVENT_GUNKAN_PHOTO_TAKEN"},
        SAME_NAME(EVENT_MAKI_PHOTO_NETA_TEXTURE_UPDATED),
        SAME_NAME(EVENT_COIN_CHANGED),
        SAME_NAME(EVENT_ON_COINS_COLLECTED),
    };
#undef SAME_NAME
    for (const auto& [value, expected] : cases) EXPECT_EQ(value, expected);
}

// Covers the static limits first, then the URLs held by the instance, which no command line option
// has changed here.
TEST(AppConfig, Settings) {
    rt::testing::World world;
    auto* config = AppConfig::Instance();
    EXPECT_EQ(AppConfig::APP_ID, "218");
    EXPECT_EQ(AppConfig::ASSET_BUNDLE_DIR_VERSION, "v6");
    EXPECT_EQ(AppConfig::CACHE_PATH_MAIN, "main");
    // 3800000000 is above 2147483647, the largest signed 32-bit value, so the type has to be 64
    // bits wide.
    static_assert(sizeof(AppConfig::MAX_CACHE_SIZE_MAIN) == 8);
    EXPECT_EQ(AppConfig::MAX_CACHE_SIZE_MAIN, 3800000000LL);
    // Checked before the lookup, because at() throws when the key is missing. The key is the same
    // text as CACHE_PATH_MAIN.
    ASSERT_EQ(AppConfig::MAX_CACHE_SIZES.size(), 1u);
    EXPECT_EQ(AppConfig::MAX_CACHE_SIZES.at("main"), 3800000000LL);
    EXPECT_EQ(AppConfig::WEB_REQUEST_TIMEOUT, 180);
    EXPECT_EQ(AppConfig::WEB_REQUEST_TIMEOUT_FOR_INITIAL_DOWNLOAD, 0);
    EXPECT_EQ(AppConfig::HD_THRESHOLD_OF_SCREEN_HEIGHT, 1440);
    EXPECT_EQ(AppConfig::HD_THRESHOLD_OF_MAX_TEXTURE_SIZE, 4096);
    EXPECT_EQ(AppConfig::SD_THRESHOLD_OF_SCREEN_HEIGHT, 720);
    EXPECT_EQ(AppConfig::SD_THRESHOLD_OF_MAX_TEXTURE_SIZE, 2048);
    EXPECT_EQ(AppConfig::SD_THRESHOLD_OF_MIN_MEMORY_SIZE, 1800);

    EXPECT_EQ(config->CONTENT_BASE_URL, AppConfig::DefaultContentBaseUrl());
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    EXPECT_EQ(config->CONTENT_BASE_URL.rfind("file://", 0), 0u);
    EXPECT_TRUE(config->CONTENT_BASE_URL.ends_with("/content-server/"));
    // The two parts are simply joined, which works because the base ends in a slash. The last
    // folder is the text of ASSET_BUNDLE_DIR_VERSION.
    EXPECT_EQ(config->MAIN_ASSET_BUNDLE_BASE_URL, config->CONTENT_BASE_URL + "quillamber/assets/v6/");
}

// An http, https or file URL is taken over, and a missing final slash is added. Another scheme, a
// URL without a host or one with a space is refused, and the default base stays.
TEST(AppConfig, ContentUrlFromTheCommandLine) {
    struct Case {
        const char* given;
        const char* base;  // null: refused, the default stays
    };
    const Case cases[] = {
        {"http://127.0.0.1:8080/", "http://127.0.0.1:8080/"},
        {"https://cdn.example.test/game", "https://cdn.example.test/game/"},
        {"file:///srv/content/", "file:///srv/content/"},
        {"ftp://example.test/", nullptr},
        {"http://", nullptr},
        {"http://host/a b/", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        // A new World for each row, since each expects Instance to hold a different URL. The
        // option must be set before Instance is called, as the config takes it up when it is
        // created.
        rt::testing::World world;
        rt::CommandLine::Set("content-url", c.given);
        auto* config = AppConfig::Instance();
        std::string base = c.base ? c.base : AppConfig::DefaultContentBaseUrl();
        EXPECT_EQ(config->CONTENT_BASE_URL, base);
        EXPECT_EQ(config->MAIN_ASSET_BUNDLE_BASE_URL, base + "quillamber/assets/v6/");
        // The error has to appear for refused values and must be absent for accepted ones, so both
        // sides are compared as booleans.
        EXPECT_EQ(world.log().Contains(rt::LogLevel::Error, "--content-url"), c.base == nullptr);
    }
}

// Creating the config turns off Info as well as Debug messages, while Warning and Error still get
// through.
TEST(AppConfig, CreationSetsTheFrameRateAndSilencesOnlyTheDebugLog) {
    rt::testing::World world;
    // Shows that debug messages are recorded up to this point; without it, the missing later one
    // would prove nothing.
    rt::Log::Debug("before");
    AppConfig::Instance();
    EXPECT_EQ(rt::Application::targetFrameRate(), 60);
    EXPECT_FALSE(rt::Log::DebugEnabled());
    rt::Log::Debug("debug after");
    rt::Log::Info("info after");
    rt::Log::Warning("warning after");
    rt::Log::Error("error after");
    EXPECT_TRUE(world.log().Contains(rt::LogLevel::Debug, "before"));
    EXPECT_FALSE(world.log().Contains("debug after"));
    EXPECT_FALSE(world.log().Contains("info after"));
    EXPECT_TRUE(world.log().Contains(rt::LogLevel::Warning, "warning after"));
    EXPECT_TRUE(world.log().Contains(rt::LogLevel::Error, "error after"));
}

}  // namespace
}  // namespace sushi
