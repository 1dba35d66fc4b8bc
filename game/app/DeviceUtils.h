#pragma once
#include <optional>
#include <string>

#include "runtime/platform/DeviceInfo.h"
#include "runtime/platform/ScreenSleep.h"

namespace sushi {

// Facts about the device the game runs on: its quality class (which content variant is
// downloaded, how large photos and brushes are), screen shape and size, the network, and
// keeping the screen awake. Values that cannot change during a run are computed once.
class DeviceUtils {
public:
    DeviceUtils() = delete;

    enum class ScreenVariantType : int { Invalid = 0, LD = 1, SD = 2, HD = 3 };

    static constexpr float THRESHOLD_INCH_OF_TABLET = 6.5f;
    // The dpi that counts as one (pixel sizes are designed for it); also assumed when the
    // device does not report its dpi.
    static constexpr float BASE_DPI = 160.0f;

    // The quality class, computed the first time and kept for the run.
    static ScreenVariantType GetScreenVariant();
    // The rule itself, for any set of facts.
    static ScreenVariantType ComputeScreenVariant(const rt::DeviceFacts& facts);
    // "ld", "sd", "hd": the content variant suffix; empty for Invalid.
    static std::string ScreenVariantName(ScreenVariantType v);
    // Photo and brush scale of the quality class: LD 0.25, SD 0.5, else 1.
    static float GetScreenVariantScale();
    static float ScreenVariantScale(ScreenVariantType v);

    // Width / height, computed once; 0 (and not kept) while the screen reports no height.
    static float GetScreenAspectRatio();
    static bool IsWidePhone();
    static float DeviceDiagonalSizeInInches();
    static bool IsTablet();
    // dpi / 160, computed once; 1 when the dpi is unknown.
    static float DpiFactor();
    // Scales the interface's drag threshold to the screen's density; never lowers it.
    static void OptimizePixelDragThreshold();
    static bool IsOffline();

    // Keeping the screen awake. The first SetNeverSleep remembers the setting in force;
    // RestoreSleepSetting puts it back. A second SetNeverSleep before the restore keeps the
    // remembered setting, so the restore never leaves the screen awake for good.
    static void SetNeverSleep();
    static void RestoreSleepSetting();

    // The screen's sleep time-out in seconds; NEVER_SLEEP or SYSTEM_SETTING are special. The
    // window applies it (its screen-saver switch).
    static constexpr int NEVER_SLEEP = rt::ScreenSleep::NEVER_SLEEP;
    static constexpr int SYSTEM_SETTING = rt::ScreenSleep::SYSTEM_SETTING;
    static int SleepTimeout();
    static void SetSleepTimeout(int value);

    // Forgets the cached values (the facts changed; tests).
    static void ResetCache();

private:
    static inline ScreenVariantType _screenVariant = ScreenVariantType::Invalid;
    static inline float _aspectRatio = 0;
    static inline float _dpiFactor = -1;
    static inline std::optional<int> _originalSleepTimeout;
};

}  // namespace sushi
