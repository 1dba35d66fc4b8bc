#pragma once
#include <string>
#include <string_view>

namespace rt {

enum class NetworkReachability { NotReachable, ReachableViaCarrier, ReachableViaLocalArea };

// What the game may ask about the machine it runs on.
struct DeviceFacts {
    int screenWidth = 1280;
    int screenHeight = 720;
    float dpi = 96.0f;
    int maxTextureSize = 8192;
    int systemMemoryMB = 0;
    std::string deviceModel;
    std::string operatingSystem;
    std::string systemLanguage = "English";  // "English", "Japanese", "ChineseSimplified", ...
    NetworkReachability networkReachability = NetworkReachability::ReachableViaLocalArea;
    bool debugBuild = false;
};

// The device facts in force: a desktop's by default, changed by the command line or by tests.
class DeviceInfo {
public:
    static const DeviceFacts& Get();
    static void Set(const DeviceFacts& facts);
    // Back to the facts of this machine.
    static void Reset();
    // This machine: memory from /proc/meminfo, language from the locale, the build's debug flag.
    static DeviceFacts Defaults();

    // Reads --screen WxH, --dpi, --lang (en/ja/zh...), --memory, --max-texture-size, --offline.
    // A malformed value is logged and leaves that fact as it was; false when any was refused.
    static bool ApplyCommandLine();

    // "ja_JP.UTF-8" → "Japanese", "zh_TW" → "ChineseTraditional", "C" → "English";
    // an unknown language → "Unknown".
    static std::string LanguageFromLocale(std::string_view locale);
};

}  // namespace rt
