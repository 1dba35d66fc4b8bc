#pragma once
#include "game/content/AssetBundleUpdaterBase.h"

namespace sushi {

// The update of the main content: every archive of the device's variant, cached under "main".
class MainAssetBundleUpdater : public AssetBundleUpdaterBase {
public:
    std::string GetAssetBundleBaseURL() const override;
    bool GetShouldAllAssets() const override { return true; }
    std::vector<std::string> GetForceUpdateAssetBundleNames() const override { return {}; }
    bool GetShouldCheckRemoteManifestVersion() const override { return false; }
    std::string GetCachedManifestAssetBundleName() const override;
    std::string GetPrefsKeyOfLastManifestIntVersion() const override;
    std::string GetCachePath() const override;

protected:
    void Awake() override;
    const char* ClassName() const override { return "MainAssetBundleUpdater"; }
};

}  // namespace sushi
