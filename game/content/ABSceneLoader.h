/*
 * Settles choices the base load leaves open: archives go through the cache, no progress view is
 * shown, and OnLoadingFinished tells the state machine only about loads that failed or were
 * cancelled.
 */
#pragma once
#include "game/content/ABSceneLoaderCommon.h"

namespace sushi {

// The loader placed in the built-in Loading scene.
class ABSceneLoader : public ABSceneLoaderCommon {
public:
    static void Describe(rt::Fields<ABSceneLoader>& f) {
        f.Field("background", &ABSceneLoader::background)
            .Field("delayTimeToShowBackground", &ABSceneLoader::delayTimeToShowBackground);
    }

    std::string GetAssetBundleBaseURL() const override;
    bool GetProgressViewVisible() const override { return false; }
    bool GetUseCaching() const override { return true; }
    void OnLoadingFinished(bool isError, bool isCanceled) override;
};

}  // namespace sushi
