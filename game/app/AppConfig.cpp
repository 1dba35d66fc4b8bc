/*
 * Settles the content URLs once, in the constructor: the baked folder is the default, an
 * acceptable --content-url replaces it, and the asset bundle URL is built from whichever won.
 */
#include "game/app/AppConfig.h"

#include "runtime/content/ContentPaths.h"
#include "runtime/core/Application.h"
#include "runtime/core/Log.h"


namespace sushi {

AppConfig::AppConfig() {
    set_name("AppConfig");
    rt::Application::set_targetFrameRate(60);
    rt::Log::SetDebugEnabled(false);

    // Set before the option is read, so a refused URL leaves this value in force and the error
    // line can name it.
    CONTENT_BASE_URL = DefaultContentBaseUrl();
    if (auto given = rt::CommandLine::Get("content-url")) {
        std::string url = NormalizeContentBaseUrl(*given);
        if (url.empty())
            rt::Log::Error("AppConfig: --content-url '{}' is not a file://, http:// or https:// URL; using {}", *given,
                           CONTENT_BASE_URL);
        else
            CONTENT_BASE_URL = url;
    }
    // Plain joining, which relies on the base ending in '/'.
    MAIN_ASSET_BUNDLE_BASE_URL = CONTENT_BASE_URL + "quillamber/assets/" + ASSET_BUNDLE_DIR_VERSION + "/";
}

std::string AppConfig::DefaultContentBaseUrl() {
    return rt::ContentPaths::FileUrl(rt::ContentPaths::BakedServerDir());
}

std::string AppConfig::NormalizeContentBaseUrl(const std::string& url) {
    for (const char* scheme : {"file://", "http://", "https://"}) {
        std::string s = scheme;
        if (url.size() > s.size() && url.compare(0, s.size(), s) == 0) {
            // Control characters and spaces have no place in a URL we splice paths onto.
            for (unsigned char c : url)
                if (c <= 0x20 || c == 0x7f) return {};
            return url.back() == '/' ? url : url + "/";
        }
    }
    return {};
}

}  // namespace sushi
