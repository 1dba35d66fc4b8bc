/*
 * Sorts the device into a quality class from the facts in rt::DeviceInfo and switches the screen's
 * sleep time-out. The class, aspect ratio and dpi factor sit in static members whose start values
 * (Invalid, 0, -1) mean not computed yet; the getters fill them on first use and ResetCache puts
 * the start values back. Diagonal size and network state are read afresh on each call.
 * SetNeverSleep and RestoreSleepSetting work as a pair around one remembered time-out.
 */
#include "game/app/DeviceUtils.h"

#include <algorithm>
#include <cmath>

#include "game/app/AppConfig.h"
#include "runtime/core/Application.h"
#include "runtime/core/Log.h"
#include "runtime/input/Input.h"
#include "runtime/platform/ScreenSleep.h"

namespace sushi {

namespace {
// The enumerator as the log lines name it ("HD"); the lower-case name selects content.
const char* EnumeratorName(DeviceUtils::ScreenVariantType v) {
    switch (v) {
        case DeviceUtils::ScreenVariantType::LD: return "LD";
        case DeviceUtils::ScreenVariantType::SD: return "SD";
        case DeviceUtils::ScreenVariantType::HD: return "HD";
        case DeviceUtils::ScreenVariantType::Invalid: break;
    }
    return "Invalid";
}
}  // namespace

namespace {
// The initialiser runs for its side effect, hooking ResetCache into the application's reset.
const bool kResetRegistered = rt::Application::AddResetHook([] { DeviceUtils::ResetCache(); });
}

DeviceUtils::ScreenVariantType DeviceUtils::GetScreenVariant() {
    (void)kResetRegistered;
    if (_screenVariant == ScreenVariantType::Invalid) _screenVariant = ComputeScreenVariant(rt::DeviceInfo::Get());
    return _screenVariant;
}

DeviceUtils::ScreenVariantType DeviceUtils::ComputeScreenVariant(const rt::DeviceFacts& f) {
    rt::Log::Debug("screen w={0}, h={1}; dpi={2}, maxTexSize={3}, systemMemorySize={4}", f.screenWidth,
                   f.screenHeight, f.dpi, f.maxTextureSize, f.systemMemoryMB);
    // The shorter side makes the class independent of orientation: 1920x1080 and 1080x1920 both
    // give 1080.
    const int s = std::min(f.screenWidth, f.screenHeight);
    ScreenVariantType v = ScreenVariantType::LD;
    // HD needs both the texture size and the screen to reach their thresholds. A device that
    // misses either is tried against the SD pair, and stays LD if it misses one there too.
    if (f.maxTextureSize >= AppConfig::HD_THRESHOLD_OF_MAX_TEXTURE_SIZE && s >= AppConfig::HD_THRESHOLD_OF_SCREEN_HEIGHT)
        v = ScreenVariantType::HD;
    else if (s >= AppConfig::SD_THRESHOLD_OF_SCREEN_HEIGHT && f.maxTextureSize >= AppConfig::SD_THRESHOLD_OF_MAX_TEXTURE_SIZE)
        v = ScreenVariantType::SD;
    rt::Log::Debug("deviceModel={0}", f.deviceModel);
    // Too little memory for the larger variants, whatever the screen (0: not known).
    if (f.systemMemoryMB > 0 && f.systemMemoryMB < AppConfig::SD_THRESHOLD_OF_MIN_MEMORY_SIZE) v = ScreenVariantType::LD;
    rt::Log::Debug("ScreenVariant = {0}", EnumeratorName(v));
    return v;
}

std::string DeviceUtils::ScreenVariantName(ScreenVariantType v) {
    switch (v) {
        case ScreenVariantType::LD: return "ld";
        case ScreenVariantType::SD: return "sd";
        case ScreenVariantType::HD: return "hd";
        case ScreenVariantType::Invalid: break;
    }
    return "";
}

float DeviceUtils::GetScreenVariantScale() { return ScreenVariantScale(GetScreenVariant()); }

float DeviceUtils::ScreenVariantScale(ScreenVariantType v) {
    switch (v) {
        case ScreenVariantType::LD: return 0.25f;
        case ScreenVariantType::SD: return 0.5f;
        default: return 1.0f;
    }
}

float DeviceUtils::GetScreenAspectRatio() {
    if (_aspectRatio <= 0) {
        const auto& f = rt::DeviceInfo::Get();
        if (f.screenHeight <= 0) {
            rt::Log::Warning("DeviceUtils: the screen reports a height of {0}; no aspect ratio", f.screenHeight);
            return 0;
        }
        _aspectRatio = static_cast<float>(f.screenWidth) / static_cast<float>(f.screenHeight);
        rt::Log::Debug("AspectRatio: {0}", _aspectRatio);
    }
    return _aspectRatio;
}

// 2400x1080 gives 2.22 and counts as wide, 1920x1080 gives 1.78 and does not. An unknown ratio of
// 0 also answers false.
bool DeviceUtils::IsWidePhone() { return GetScreenAspectRatio() > 2.0f; }

float DeviceUtils::DeviceDiagonalSizeInInches() {
    const auto& f = rt::DeviceInfo::Get();
    const float dpi = f.dpi > 0 ? f.dpi : BASE_DPI;
    const float w = static_cast<float>(f.screenWidth) / dpi;
    const float h = static_cast<float>(f.screenHeight) / dpi;
    // Pythagoras on the sides in inches: 1280x800 at 160 dpi is 8 by 5, about 9.4 inches, which
    // IsTablet accepts.
    const float inches = std::sqrt(w * w + h * h);
    rt::Log::Debug("Getting device inches: {0}", inches);
    return inches;
}

bool DeviceUtils::IsTablet() { return DeviceDiagonalSizeInInches() > THRESHOLD_INCH_OF_TABLET; }

float DeviceUtils::DpiFactor() {
    if (_dpiFactor < 0) {
        const float dpi = rt::DeviceInfo::Get().dpi;
        // An infinite or NaN dpi would otherwise be cached and spoil the drag threshold. The
        // fallback is cached too, so the warning is not repeated until a reset.
        if (dpi > 0 && std::isfinite(dpi)) {
            _dpiFactor = dpi / BASE_DPI;
        } else {
            rt::Log::Warning("DeviceUtils: the screen reports a dpi of {0}; taking {1}", dpi, BASE_DPI);
            _dpiFactor = 1.0f;
        }
    }
    return _dpiFactor;
}

void DeviceUtils::OptimizePixelDragThreshold() {
    const float current = rt::Input::dragThreshold();
    // Truncated to whole pixels: 10 at 240 dpi becomes 15, while at 120 dpi the scaled 7 loses to
    // the current 10. The result replaces the input, so a second call scales again.
    const float scaled = std::trunc(current * DpiFactor());
    rt::Input::set_dragThreshold(std::max(current, scaled));
}

bool DeviceUtils::IsOffline() {
    return rt::DeviceInfo::Get().networkReachability == rt::NetworkReachability::NotReachable;
}

void DeviceUtils::SetNeverSleep() {
    if (!_originalSleepTimeout) _originalSleepTimeout = SleepTimeout();
    SetSleepTimeout(NEVER_SLEEP);
}

void DeviceUtils::RestoreSleepSetting() {
    if (!_originalSleepTimeout) return;
    SetSleepTimeout(*_originalSleepTimeout);
    // Emptied so that the next SetNeverSleep remembers the setting in force then.
    _originalSleepTimeout.reset();
}

int DeviceUtils::SleepTimeout() { return rt::ScreenSleep::timeout(); }
void DeviceUtils::SetSleepTimeout(int value) { rt::ScreenSleep::set_timeout(value); }

void DeviceUtils::ResetCache() {
    _screenVariant = ScreenVariantType::Invalid;
    _aspectRatio = 0;
    _dpiFactor = -1;
    _originalSleepTimeout.reset();
    rt::ScreenSleep::set_timeout(SYSTEM_SETTING);
}

}  // namespace sushi
