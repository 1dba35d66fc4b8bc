#pragma once
#include "runtime/core/Behaviour.h"
#include "runtime/core/GameObject.h"

namespace sushi {

// Shows the Japanese picture on a Japanese device and the English one elsewhere, before the
// first frame.
class LocalizedSprite : public rt::Behaviour {
public:
    rt::Ref<rt::GameObject> ja;  // serialized
    rt::Ref<rt::GameObject> en;  // serialized

    static void Describe(rt::Fields<LocalizedSprite>& f) {
        f.Field("ja", &LocalizedSprite::ja).Field("en", &LocalizedSprite::en);
    }

protected:
    void Start() override;
};

// The same choice, made when the object is created.
class ImgSwitcher : public rt::Behaviour {
public:
    rt::Ref<rt::GameObject> img_j;  // serialized
    rt::Ref<rt::GameObject> img_e;  // serialized

    static void Describe(rt::Fields<ImgSwitcher>& f) {
        f.Field("img_j", &ImgSwitcher::img_j).Field("img_e", &ImgSwitcher::img_e);
    }

protected:
    void Awake() override;
};

// Deactivates both pictures, then activates the one for the device language.
void ShowPictureForDeviceLanguage(rt::GameObject* japanese, rt::GameObject* english);

}  // namespace sushi
