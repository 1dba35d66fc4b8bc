/*
 * Both components pass their two pictures to one function, which asks the device itself, so a
 * language set on LocalizeManager does not change the picture.
 */
#include "game/l10n/LocalizedSprite.h"

#include "game/l10n/LocalizeManager.h"

namespace sushi {

void ShowPictureForDeviceLanguage(rt::GameObject* japanese, rt::GameObject* english) {
    // Either picture may be absent; the other is still switched.
    if (japanese) japanese->SetActive(false);
    if (english) english->SetActive(false);
    rt::GameObject* shown = LocalizeManager::DeviceLanguage() == "Japanese" ? japanese : english;
    if (shown) shown->SetActive(true);
}

void LocalizedSprite::Start() { ShowPictureForDeviceLanguage(ja.get(), en.get()); }

void ImgSwitcher::Awake() { ShowPictureForDeviceLanguage(img_j.get(), img_e.get()); }

RT_REGISTER_COMPONENT(LocalizedSprite);
RT_REGISTER_COMPONENT(ImgSwitcher);

}  // namespace sushi
