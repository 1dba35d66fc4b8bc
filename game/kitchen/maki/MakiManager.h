#pragma once
#include <memory>
#include <string>

#include "game/app/AppConst.h"
#include "game/events/EventManager.h"
#include "game/kitchen/base/KitchenBaseManager.h"

namespace sushi {

// The maki kitchen's service. It measures nothing by radius (the roll is laid out on its own
// board); its photo topping gets the kitchen's overlay drawn over the masked photo.
class MakiManager : public KitchenBaseManager<MakiManager> {
public:
    static inline const std::string PhotoNetaTextureFileName = "makiPhotoNetaTexture.png";

    std::string GetKeyOfPhotoNetaImagePath() const override { return AppConst::PREFS_KEY_MAKI_PHOTO_NETA_IMAGE_PATH; }
    rt::Texture2D* GetPhotoNetaTexture(const std::string* imagePath) override {
        return GetPhotoNetaTextureFrom(imagePath, PhotoNetaTextureFileName);
    }
    std::unique_ptr<rt::Texture2D> ProcessPhotoNetaTexture(const rt::Texture2D* photo, int targetTextureSize) override {
        return ProcessPhotoNeta(photo, targetTextureSize, PhotoNetaOverlay.get());
    }
    void OnPhotoNetaTextureUpdated(rt::Texture2D* texture) override {
        EventManager::Instance()->TriggerEvent(AppConst::EVENT_MAKI_PHOTO_NETA_TEXTURE_UPDATED, EventObject(texture));
    }
};

}  // namespace sushi
