#pragma once
#include "game/app/AppConst.h"
#include "game/data/SushiConfig.h"
#include "game/events/EventManager.h"
#include "game/kitchen/base/KitchenBaseManager.h"

namespace sushi {

// The gunkan kitchen's service: its plate and turntable sizes, and where a resting piece goes.
class GunkanManager : public KitchenBaseManager<GunkanManager> {
public:
    // The topping that pours.
    SushiConfig::GunkanNetaType SelectedNetaType = SushiConfig::GunkanNetaType::None;

    float GetPlateRadius() const override { return 1.5f; }
    float GetTurntableRadius() const override { return 3.8f; }
    using KitchenBaseManager<GunkanManager>::AddNetaOnSyari;
    using KitchenBaseManager<GunkanManager>::AddNetaCount;
    // Merges the toppings on the rice into "CombinedNeta" meshes.
    void CombineNetaMeshes() { CombineNetaMeshesUnder(Syari()); }
    // Adds every topping marker on the objects and their active descendants to the counter.
    void AnalyzeIngredients(const std::vector<rt::GameObject*>& sushiObjects);

    // The photo topping: cropped, scaled and masked on white; menus hear of each new photo.
    static inline const std::string PhotoNetaTextureFileName = "gunkanPhotoNetaTexture.png";
    std::string GetKeyOfPhotoNetaImagePath() const override { return AppConst::PREFS_KEY_GUNKAN_PHOTO_NETA_IMAGE_PATH; }
    rt::Texture2D* GetPhotoNetaTexture(const std::string* imagePath) override {
        return GetPhotoNetaTextureFrom(imagePath, PhotoNetaTextureFileName);
    }
    std::unique_ptr<rt::Texture2D> ProcessPhotoNetaTexture(const rt::Texture2D* photo, int targetTextureSize) override {
        return ProcessPhotoNeta(photo, targetTextureSize, nullptr);
    }
    void OnPhotoNetaTextureUpdated(rt::Texture2D* texture) override {
        EventManager::Instance()->TriggerEvent(AppConst::EVENT_GUNKAN_PHOTO_NETA_TEXTURE_UPDATED, EventObject(texture));
    }
};

}  // namespace sushi
