#pragma once
#include "game/content/ABSceneLoaderBase.h"
#include "runtime/core/Ref.h"
#include "runtime/ui/Image.h"

namespace sushi {

// The loader's shared settings (the main cache, its manifest and version key) and the
// background that covers the screen when a load takes longer than a moment.
class ABSceneLoaderCommon : public ABSceneLoaderBase {
public:
    rt::Ref<rt::Image> background;          // serialized; may be absent
    float delayTimeToShowBackground = 1.0f;  // serialized

    static void Describe(rt::Fields<ABSceneLoaderCommon>& f) {
        f.Field("background", &ABSceneLoaderCommon::background)
            .Field("delayTimeToShowBackground", &ABSceneLoaderCommon::delayTimeToShowBackground);
    }

    bool GetNeverSleepWhileLoading() const override { return true; }
    std::string GetCachedManifestAssetBundleName() const override;
    std::string GetPrefsKeyOfLastManifestIntVersion() const override;
    std::string GetCachePath() const override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    rt::Routine ShowBackgroundLater();
    void SetBackgroundShown(bool shown);

    rt::RoutineHandle _showBGCoroutine;
};

}  // namespace sushi
