/*
 * Keeps in one place the strings and numbers on which separate parts of the game must agree. The
 * string constants are inline statics, so every file that includes them shares one definition. The
 * enumerations have explicit numbers, which the name tables at the end repeat beside their text;
 * EnumName reads those tables. A new scene therefore needs an enumerator and a row in its name
 * table, and a downloadable one also needs an entry in ABScenes.
 */
#pragma once
#include <map>
#include <string>
#include <string_view>

#include "runtime/core/Fields.h"

namespace sushi {

// The game's shared vocabulary: object tags, preference keys, event names, content names, the
// scene, kitchen, character and reaction enumerations, and the downloadable scenes.
class AppConst {
public:
    // Everything here is static or a nested type, so an object of this class would hold nothing.
    AppConst() = delete;

    // Object tags.
    static inline const std::string TAG_UNTAGGED = "Untagged";
    static inline const std::string TAG_DECO = "Deco";
    static inline const std::string TAG_FISH = "Fish";
    static inline const std::string TAG_KAPPA = "Kappa";
    static inline const std::string TAG_PLATE = "Plate";
    static inline const std::string TAG_SYARI = "Syari";
    static inline const std::string TAG_NETA = "Neta";
    static inline const std::string TAG_WASABI = "Wasabi";
    static inline const std::string TAG_MOUSE_CAPTURE = "MouseCapture";

    // Preference keys; a prefix key is followed by an identifier.
    static inline const std::string PREFS_KEY_INITIAL_CONTENT_DOWNLOAD_DONE = "PREFS_KEY_INITIAL_CONTENT_DOWNLOAD_DONE";
    // The stored key carries a version that the constant's name lacks. It matches
    // AppConfig::ASSET_BUNDLE_DIR_VERSION but is written out by hand, so changing one leaves the
    // other as it was. With a new suffix, a value saved under the old key is no longer found.
    static inline const std::string PREFS_KEY_LATEST_VER_AB_DOWNLOAD_DONE = "PREFS_KEY_LATEST_VER_AB_DOWNLOAD_DONE_v6";
    static inline const std::string PREFS_KEY_LAST_MANIFEST_VERSION_OF_MAIN = "PREFS_KEY_LAST_MANIFEST_VERSION_OF_MAIN";
    // The stored key differs from the constant's name. The constant can be renamed freely, but a
    // new string would lose sight of the value already saved.
    static inline const std::string PREFS_KEY_COIN = "PLOVE6_COIN";
    // Prefixes already end in an underscore, so the identifier is appended directly: "3" gives
    // "PREFS_PREFIX_KEY_COLLECTION_MATCH_3".
    static inline const std::string PREFS_PREFIX_KEY_COLLECTION_MATCH = "PREFS_PREFIX_KEY_COLLECTION_MATCH_";
    static inline const std::string PREFS_PREFIX_KEY_COLLECTION_FILE = "PREFS_PREFIX_KEY_COLLECTION_FILE_";
    static inline const std::string PREFS_PREFIX_KEY_THEME = "PREFS_PREFIX_KEY_THEME_";
    static inline const std::string PREFS_PREFIX_KEY_INITIAL_GUIDE_DONE_ = "PREFS_PREFIX_KEY_INITIAL_GUIDE_DONE_";
    static inline const std::string PREFS_CURRENT_THEME = "PREFS_CURRENT_THEME";
    static inline const std::string PREFS_CUSTOMER_FIRST_ROUND_END = "PREFS_CUSTOMER_FIRST_ROUND_END";
    static inline const std::string PREFS_KEY_GUNKAN_PHOTO_NETA_IMAGE_PATH = "PREFS_KEY_GUNKAN_PHOTO_NETA_IMAGE_PATH";
    static inline const std::string PREFS_KEY_MAKI_PHOTO_NETA_IMAGE_PATH = "PREFS_KEY_MAKI_PHOTO_NETA_IMAGE_PATH";

    // Event names. Each equals its constant's name, except that the maki kitchen's photo event
    // shares the gunkan kitchen's name: both kitchens publish and hear it as one event.
    static inline const std::string EVENT_ASSET_BUNDLE_UPDATING_FINISHED = "EVENT_ASSET_BUNDLE_UPDATING_FINISHED";
    static inline const std::string EVENT_ASSET_BUNDLE_LOADING_ERROR = "EVENT_ASSET_BUNDLE_LOADING_ERROR";
    static inline const std::string EVENT_ON_CUSTOMER_ORDER = "EVENT_ON_CUSTOMER_ORDER";
    static inline const std::string EVENT_ON_CUSTOMER_CHAT_BALLOON_TAPPED = "EVENT_ON_CUSTOMER_CHAT_BALLOON_TAPPED";
    static inline const std::string EVENT_ON_CUSTOMER_POST_REACTION = "EVENT_ON_CUSTOMER_POST_REACTION";
    static inline const std::string EVENT_ON_SUSHI_PLATE_COMING = "EVENT_ON_SUSHI_PLATE_COMING";
    static inline const std::string EVENT_ON_SUSHI_PLATE_SERVED = "EVENT_ON_SUSHI_PLATE_SERVED";
    static inline const std::string EVENT_ON_CUSTOMER_START_GO_OUT = "EVENT_ON_CUSTOMER_START_GO_OUT";
    static inline const std::string EVENT_ON_COLLECTION_MATCH_HANDLE_ENDED = "EVENT_ON_COLLECTION_MATCH_HANDLE_ENDED";
    static inline const std::string EVENT_ON_INTERSTITIAL_HANDLE_ENDED = "EVENT_ON_INTERSTITIAL_HANDLE_ENDED";
    static inline const std::string EVENT_ON_CUSTOMER_CHANGED = "EVENT_ON_CUSTOMER_CHANGED";
    static inline const std::string EVENT_ON_LAST_CUSTOMER_START_GO_OUT = "EVENT_ON_LAST_CUSTOMER_START_GO_OUT";
    static inline const std::string EVENT_ON_SKUNK_START_GO_OUT = "EVENT_ON_SKUNK_START_GO_OUT";
    static inline const std::string EVENT_ON_THEME_CHANGED = "EVENT_ON_THEME_CHANGED";
    static inline const std::string EVENT_ON_KITCHEN_STARTED = "EVENT_ON_KITCHEN_STARTED";
    static inline const std::string EVENT_ON_KITCHEN_CANCELED = "EVENT_ON_KITCHEN_CANCELED";
    static inline const std::string EVENT_ON_COMPLETION_SCENE_ENDED = "EVENT_ON_COMPLETION_SCENE_ENDED";
    static inline const std::string EVENT_REQUEST_SPAWNING_NIGIRI_NETA = "EVENT_REQUEST_SPAWNING_NIGIRI_NETA";
    static inline const std::string EVENT_NIGIRI_NETA_TAKEN = "EVENT_NIGIRI_NETA_TAKEN";
    static inline const std::string EVENT_NIGIRI_NETA_LANDING = "EVENT_NIGIRI_NETA_LANDING";
    static inline const std::string EVENT_GUNKAN_PHOTO_TAKEN = "EVENT_GUNKAN_PHOTO_TAKEN";
    static inline const std::string EVENT_GUNKAN_PHOTO_NETA_TEXTURE_UPDATED = "EVENT_GUNKAN_PHOTO_NETA_TEXTURE_UPDATED";
    static inline const std::string EVENT_ON_MAKISU_GET_MAX_HEIGHT_WHILE_ROLL_UP = "EVENT_ON_MAKISU_GET_MAX_HEIGHT_WHILE_ROLL_UP";
    static inline const std::string EVENT_ON_MAKISU_GET_MAX_HEIGHT_WHILE_ROLL_OUT = "EVENT_ON_MAKISU_GET_MAX_HEIGHT_WHILE_ROLL_OUT";
    // A listener cannot tell from this name which kitchen took the photo. Changing either string
    // alone would split the shared event in two.
    static inline const std::string EVENT_MAKI_PHOTO_TAKEN = "EVENT_GUNKAN_PHOTO_TAKEN";
    // Unlike the photo event above, this keeps a string of its own, so the two kitchens' texture
    // updates stay separate.
    static inline const std::string EVENT_MAKI_PHOTO_NETA_TEXTURE_UPDATED = "EVENT_MAKI_PHOTO_NETA_TEXTURE_UPDATED";
    static inline const std::string EVENT_COIN_CHANGED = "EVENT_COIN_CHANGED";
    static inline const std::string EVENT_ON_COINS_COLLECTED = "EVENT_ON_COINS_COLLECTED";

    // Content names of the content update.
    static inline const std::string AB_NAME_OF_MASTER_SQLITE = "data";
    static inline const std::string ASSET_NAME_OF_MASTER_SQLITE = "master";
    // Equal to ASSET_NAME_OF_MASTER_SQLITE plus ".bytes", but spelled out, so it does not follow a
    // change made there.
    static inline const std::string MASTER_SQLITE_FILE_NAME = "master.bytes";
    static inline const std::string CACHED_MANIFEST_AB_NAME_OF_MAIN = "main_manifest";

    // Scenes of the app. Below 10000: built in, equal to the build index. From 10002: stored in
    // downloadable archives. EndingScene is a sub-scene of the counter, not a scene of its own.
    enum class SceneType : int {
        // The four built-in numbers have to follow the build's scene order; if that order changes,
        // they and their rows in the name table change with it.
        SplashScene = 0,
        StartScene = 1,
        Loading = 2,
        ConfirmDialog = 3,
        CounterScene = 10002,
        NigiriAquariumScene = 10003,
        NigiriKitchenScene = 10004,
        NigiriKappaCutScene = 10005,
        GunkanKitchenScene = 10006,
        MakiKitchenScene = 10007,
        CompleteScene = 10008,
        // The numbering skips 10009 here and 10011 below. Each value is written out, so adding or
        // removing a scene does not shift its neighbours.
        CollectionsScene = 10010,
        ThemeShopScene = 10012,
        CustomerSyncopeCutScene = 10013,
        // It has no entry in ABScenes, so a lookup by archive scene name does not return it.
        EndingScene = 90001,
        // Stands for "no scene": the name lookup returns it when nothing matches, and
        // AnalyticsLogger reads it as no open sub-scene. Zero could not serve, since that is
        // SplashScene.
        Invalid = 99999,
    };

    // Starts at 1, so a zero-initialised value is none of the kitchens.
    enum class KitchenType : int { Nigiri = 1, Gunkan = 2, Maki = 3 };

    // Here zero does have an enumerator, so a zero-initialised value reads as None.
    enum class CharacterType : int { None = 0, Cat = 1, Penguin = 2, Fox = 3, Gorilla = 4, Lion = 5, Pig = 6, Alien = 7 };

    // A plain sequence, not bit flags: joining Smelly (1) and Surprised (2) with "or" would give
    // Awesome (3). Combined reactions such as BlackoutByHot have their own values.
    enum class CharacterReaction : int {
        Nothing = 0,
        Smelly = 1,
        Surprised = 2,
        Awesome = 3,
        Yummy = 4,
        Hot = 5,
        Blackout = 6,
        StrongSmelly = 7,
        Syncope = 8,
        BlackoutByHot = 9,
    };

    // One downloadable scene: its archive, its name inside the archive, and whether it opens on
    // top of the scenes already open.
    class AssetBundleScene {
    public:
        // Takes the strings by value and moves them into the members. With this constructor there
        // is no default one, so a map of these scenes cannot be read with operator[]; use find or
        // at.
        AssetBundleScene(std::string abFileName, std::string abSceneName, bool isAdditive)
            : ABFielName(std::move(abFileName)), ABSceneName(std::move(abSceneName)), IsAdditive(isAdditive) {}
        std::string ABFielName;
        std::string ABSceneName;
        bool IsAdditive;
    };

    // Defined in AppConst.cpp and filled during static initialisation, whose order between source
    // files is not fixed. Another file's static initialisers must therefore not read it.
    static const std::map<SceneType, AssetBundleScene> ABScenes;

    // The scene whose name inside its archive is exactly `sceneName`; Invalid when none is.
    static SceneType GetSceneTypeFromAssetBundleSceneName(std::string_view sceneName);
};

// Enumerator names for log lines and analytics ("CounterScene"); the number when unnamed.
std::string EnumName(AppConst::SceneType v);
// Each enumeration has its own overload because the template behind them is local to AppConst.cpp.
// A new enumeration needs an overload there as well as a name table below.
std::string EnumName(AppConst::KitchenType v);
std::string EnumName(AppConst::CharacterType v);
std::string EnumName(AppConst::CharacterReaction v);

}  // namespace sushi

// Stands outside the namespace, hence the qualified type. The list is kept by hand: an enumerator
// left out here shows up as its number in logs and analytics. These strings are also what
// AnalyticsLogger sends as "scene_name", so rewording one changes the value that analytics
// receives.
RT_ENUM_NAMES(sushi::AppConst::SceneType,
              {{"SplashScene", 0},
               {"StartScene", 1},
               {"Loading", 2},
               {"ConfirmDialog", 3},
               {"CounterScene", 10002},
               {"NigiriAquariumScene", 10003},
               {"NigiriKitchenScene", 10004},
               {"NigiriKappaCutScene", 10005},
               {"GunkanKitchenScene", 10006},
               {"MakiKitchenScene", 10007},
               {"CompleteScene", 10008},
               {"CollectionsScene", 10010},
               {"ThemeShopScene", 10012},
               {"CustomerSyncopeCutScene", 10013},
               {"EndingScene", 90001},
               {"Invalid", 99999}});
// Must cover the same values as the enumeration; a fourth kitchen without a row here would print
// as "4".
RT_ENUM_NAMES(sushi::AppConst::KitchenType, {{"Nigiri", 1}, {"Gunkan", 2}, {"Maki", 3}});
RT_ENUM_NAMES(sushi::AppConst::CharacterType,
              {{"None", 0}, {"Cat", 1}, {"Penguin", 2}, {"Fox", 3}, {"Gorilla", 4}, {"Lion", 5}, {"Pig", 6}, {"Alien", 7}});
// Names are tied to enumerators by number, not by position or spelling. If 4 and 5 were swapped
// here, the code would still use Yummy and Hot correctly but EnumName would report each as the
// other.
RT_ENUM_NAMES(sushi::AppConst::CharacterReaction,
              {{"Nothing", 0},
               {"Smelly", 1},
               {"Surprised", 2},
               {"Awesome", 3},
               {"Yummy", 4},
               {"Hot", 5},
               {"Blackout", 6},
               {"StrongSmelly", 7},
               {"Syncope", 8},
               {"BlackoutByHot", 9}});
