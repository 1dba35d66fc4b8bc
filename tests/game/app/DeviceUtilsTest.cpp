/*
 * Feeds made-up device facts to DeviceUtils and checks what it derives from them: the content
 * variant, screen shape and size, drag threshold, network state and sleep setting. Facts builds
 * the input, which goes either straight into ComputeScreenVariant or through DeviceInfo::Set to
 * the functions that read the current device. Tests that touch such shared state create a World
 * first, and the table tests create one per row.
 */
#include <gtest/gtest.h>

#include "game/app/DeviceUtils.h"
#include "runtime/input/Input.h"
#include "runtime/platform/DeviceInfo.h"
#include "tests/support/World.h"

namespace sushi {
namespace {

using Variant = DeviceUtils::ScreenVariantType;

// Covers only the facts these tests vary; the remaining fields keep their defaults.
rt::DeviceFacts Facts(int w, int h, int maxTex, int memoryMB, float dpi = 320) {
    rt::DeviceFacts f;
    f.screenWidth = w;
    f.screenHeight = h;
    f.maxTextureSize = maxTex;
    f.systemMemoryMB = memoryMB;
    f.dpi = dpi;
    return f;
}

TEST(DeviceUtils, ScreenVariantFollowsScreenTextureSizeAndMemory) {
    struct Case {
        const char* what;
        rt::DeviceFacts facts;
        Variant expected;
    };
    // The weakest of the three facts decides. 2560 x 1440 with 8192 textures would be HD, but 1536
    // MB is below the 1800 limit, so it drops to LD. A memory size of 0 means unknown and is not
    // held against the device.
    const Case cases[] = {
        {"large screen, large textures, 4 GB", Facts(2560, 1440, 8192, 4096), Variant::HD},
        {"the same with 1.5 GB", Facts(2560, 1440, 8192, 1536), Variant::LD},
        {"portrait counts its short side", Facts(1440, 2560, 4096, 4096), Variant::HD},
        {"HD screen, textures only 2048", Facts(2560, 1440, 2048, 4096), Variant::SD},
        {"1080p", Facts(1920, 1080, 8192, 4096), Variant::SD},
        {"720p, 2048 textures", Facts(1280, 720, 2048, 4096), Variant::SD},
        {"720p, 1024 textures", Facts(1280, 720, 1024, 4096), Variant::LD},
        {"960 x 540", Facts(960, 540, 8192, 4096), Variant::LD},
        {"memory unknown does not demote", Facts(2560, 1440, 8192, 0), Variant::HD},
        {"memory exactly at the threshold", Facts(1920, 1080, 8192, 1800), Variant::SD},
        {"memory just below the threshold", Facts(1920, 1080, 8192, 1799), Variant::LD},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(DeviceUtils::ComputeScreenVariant(c.facts), c.expected);
    }
}

TEST(DeviceUtils, ScreenVariantIsComputedOnceAndNamesItsContentSuffix) {
    rt::testing::World world;
    rt::DeviceInfo::Set(Facts(1920, 1080, 8192, 4096));
    EXPECT_EQ(DeviceUtils::GetScreenVariant(), Variant::SD);
    EXPECT_TRUE(world.log().Contains("ScreenVariant = SD"));
    // These facts alone would give LD, so an unchanged SD shows that the first result was kept.
    rt::DeviceInfo::Set(Facts(960, 540, 8192, 4096));
    EXPECT_EQ(DeviceUtils::GetScreenVariant(), Variant::SD) << "kept for the run";
    EXPECT_FLOAT_EQ(DeviceUtils::GetScreenVariantScale(), 0.5f);

    struct Case {
        Variant v;
        const char* name;
        float scale;
    };
    const Case cases[] = {{Variant::LD, "ld", 0.25f}, {Variant::SD, "sd", 0.5f}, {Variant::HD, "hd", 1.0f},
                          {Variant::Invalid, "", 1.0f}};
    for (const auto& c : cases) {
        EXPECT_EQ(DeviceUtils::ScreenVariantName(c.v), c.name);
        EXPECT_FLOAT_EQ(DeviceUtils::ScreenVariantScale(c.v), c.scale);
    }
}

TEST(DeviceUtils, ScreenShapeAndSize) {
    struct Case {
        const char* what;
        rt::DeviceFacts facts;
        float ratio;
        bool widePhone;
        float inches;
        bool tablet;
        float dpiFactor;
    };
    // The expected inches are the pixel diagonal divided by the dpi: 1920 x 1080 has a diagonal of
    // about 2203 pixels, and at 440 dpi that is 5.006. The factor is dpi / 160, here 2.75. A
    // diagonal of 6.443 is still a phone, 8.0 is a tablet.
    const Case cases[] = {
        {"16:9 phone", Facts(1920, 1080, 8192, 0, 440), 16.0f / 9, false, 5.006f, false, 2.75f},
        {"19.5:9 phone", Facts(2340, 1080, 8192, 0, 400), 2.1667f, true, 6.443f, false, 2.5f},
        {"tablet", Facts(2048, 1536, 8192, 0, 264), 4.0f / 3, false, 9.697f, true, 1.65f},
        {"dpi unknown: taken as 160", Facts(1280, 720, 8192, 0, 0), 16.0f / 9, false, 9.179f, true, 1.0f},
        {"height unknown: no ratio", Facts(1280, 0, 8192, 0, 160), 0.0f, false, 8.0f, true, 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        rt::testing::World world;
        rt::DeviceInfo::Set(c.facts);
        EXPECT_NEAR(DeviceUtils::GetScreenAspectRatio(), c.ratio, 1e-3f);
        EXPECT_EQ(DeviceUtils::IsWidePhone(), c.widePhone);
        EXPECT_NEAR(DeviceUtils::DeviceDiagonalSizeInInches(), c.inches, 1e-2f);
        EXPECT_EQ(DeviceUtils::IsTablet(), c.tablet);
        EXPECT_FLOAT_EQ(DeviceUtils::DpiFactor(), c.dpiFactor);
    }
}

TEST(DeviceUtils, DragThresholdGrowsWithDensityButNeverShrinks) {
    struct Case {
        float dpi;
        float threshold;
    };
    // The base of 10 is scaled by dpi / 160 and the fraction dropped: 440 gives 27.5, so 27. At 96
    // the result would be 6, so 10 stays.
    const Case cases[] = {{480, 30}, {440, 27}, {160, 10}, {96, 10}, {0, 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dpi);
        rt::testing::World world;
        rt::DeviceInfo::Set(Facts(1920, 1080, 8192, 0, c.dpi));
        rt::Input::set_dragThreshold(10);
        DeviceUtils::OptimizePixelDragThreshold();
        EXPECT_FLOAT_EQ(rt::Input::dragThreshold(), c.threshold);
    }
}

TEST(DeviceUtils, OfflineWhenTheNetworkIsNotReachable) {
    rt::testing::World world;
    auto f = Facts(1280, 720, 8192, 0);
    f.networkReachability = rt::NetworkReachability::ReachableViaCarrier;
    rt::DeviceInfo::Set(f);
    EXPECT_FALSE(DeviceUtils::IsOffline());
    f.networkReachability = rt::NetworkReachability::NotReachable;
    rt::DeviceInfo::Set(f);
    EXPECT_TRUE(DeviceUtils::IsOffline());
}

TEST(DeviceUtils, NeverSleepRestoresTheOriginalSettingEvenAfterASecondCall) {
    rt::testing::World world;
    DeviceUtils::SetSleepTimeout(30);
    DeviceUtils::SetNeverSleep();
    EXPECT_EQ(DeviceUtils::SleepTimeout(), DeviceUtils::NEVER_SLEEP);
    EXPECT_TRUE(rt::ScreenSleep::neverSleep()) << "what the window applies";
    // The second call must not store NEVER_SLEEP over the remembered 30, or the restore would
    // bring back the wrong value.
    DeviceUtils::SetNeverSleep();
    DeviceUtils::RestoreSleepSetting();
    EXPECT_EQ(DeviceUtils::SleepTimeout(), 30);
    EXPECT_FALSE(rt::ScreenSleep::neverSleep());

    // A restore without a stored setting leaves the setting alone; the next pair stores anew.
    DeviceUtils::SetSleepTimeout(60);
    DeviceUtils::RestoreSleepSetting();
    EXPECT_EQ(DeviceUtils::SleepTimeout(), 60);
    // Expecting 60 instead of 30 shows that the first pair left no old value behind.
    DeviceUtils::SetNeverSleep();
    DeviceUtils::RestoreSleepSetting();
    EXPECT_EQ(DeviceUtils::SleepTimeout(), 60);
}

}  // namespace
}  // namespace sushi
