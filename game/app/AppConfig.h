#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "game/app/Singleton.h"

namespace sushi {

// The application's settings. Creating it sets the frame rate to 60 and turns the debug log off
// for the rest of the run (warnings and errors still reach every sink).
class AppConfig : public Singleton<AppConfig> {
public:
    AppConfig();

    static inline const std::string APP_ID = "218";
    static inline const std::string ASSET_BUNDLE_DIR_VERSION = "v6";
    static inline const std::string CACHE_PATH_MAIN = "main";
    // Cache limits are byte counts past 32 bits.
    static constexpr int64_t MAX_CACHE_SIZE_MAIN = 3800000000LL;
    static inline const std::map<std::string, int64_t> MAX_CACHE_SIZES = {{CACHE_PATH_MAIN, MAX_CACHE_SIZE_MAIN}};
    static constexpr int WEB_REQUEST_TIMEOUT = 180;                     // seconds
    static constexpr int WEB_REQUEST_TIMEOUT_FOR_INITIAL_DOWNLOAD = 0;  // no time-out
    static constexpr int HD_THRESHOLD_OF_SCREEN_HEIGHT = 1440;
    static constexpr int HD_THRESHOLD_OF_MAX_TEXTURE_SIZE = 4096;
    static constexpr int SD_THRESHOLD_OF_SCREEN_HEIGHT = 720;
    static constexpr int SD_THRESHOLD_OF_MAX_TEXTURE_SIZE = 2048;
    static constexpr int SD_THRESHOLD_OF_MIN_MEMORY_SIZE = 1800;

    // The content server's base URL ("--content-url", else the baked folder as a file:// URL),
    // always ending in '/'.
    std::string CONTENT_BASE_URL;
    // CONTENT_BASE_URL + "quillamber/assets/v6/".
    std::string MAIN_ASSET_BUNDLE_BASE_URL;

    // The default base URL: the content folder next to the build.
    static std::string DefaultContentBaseUrl();
    // A base URL given from outside, checked: file://, http:// or https:// with something after
    // the scheme; a trailing '/' is added. Empty when refused.
    static std::string NormalizeContentBaseUrl(const std::string& url);
};

}  // namespace sushi
