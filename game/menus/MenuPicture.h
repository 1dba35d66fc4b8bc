#pragma once
#include <memory>
#include <string>
#include <vector>

#include "game/menus/GaugeNumber.h"
#include "runtime/core/Behaviour.h"
#include "runtime/core/Ref.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Sprite.h"

namespace rt {
class Texture2D;
}

namespace sushi {

// A built-in picture ("Title/kappa.png") as a sprite, the whole picture; null (logged) when the
// resource is missing or not a PNG.
std::shared_ptr<rt::Sprite> LoadMenuPicture(const std::string& path);
// The whole of a texture as an interface sprite (a copy of its pixels).
std::shared_ptr<rt::Sprite> SpriteFromTexture(const rt::Texture2D& texture);

// Puts a built-in picture into the image on its object when created, unless the image already
// has a sprite (an atlas got there first).
class MenuPicture : public rt::Behaviour {
public:
    std::string picture;  // serialized

    static void Describe(rt::Fields<MenuPicture>& f) { f.Field("picture", &MenuPicture::picture); }

protected:
    void Awake() override;
};

// Gives a gauge its ten digit sprites from built-in pictures ("{0}" is the digit) when it has
// none yet.
class GaugeDigitPictures : public rt::Behaviour {
public:
    rt::Ref<GaugeNumber> gauge;  // serialized; the one on this object when left empty
    std::string pattern;         // serialized, "Title/DL_{0}.png"

    static void Describe(rt::Fields<GaugeDigitPictures>& f) {
        f.Field("gauge", &GaugeDigitPictures::gauge).Field("pattern", &GaugeDigitPictures::pattern);
    }

protected:
    void Awake() override;
};

}  // namespace sushi
