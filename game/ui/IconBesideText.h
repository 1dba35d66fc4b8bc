#pragma once
#include "runtime/core/Behaviour.h"
#include "runtime/core/Ref.h"
#include "runtime/ui/Text.h"

namespace sushi {

// Keeps an icon (this element) beside the first line of a text, `gap` canvas units from where the
// glyphs end or begin, whatever the number or language shown: "+145" then its coin.
class IconBesideText : public rt::Behaviour {
public:
    enum class Side : int { Right = 0, Left = 1 };

    rt::Ref<rt::Text> text;  // serialized
    Side side = Side::Right; // serialized
    float gap = 8;           // serialized

    static void Describe(rt::Fields<IconBesideText>& f) {
        f.Field("text", &IconBesideText::text).Field("side", &IconBesideText::side).Field("gap", &IconBesideText::gap);
    }

    // Moves the icon now (also done every frame after the text may have changed).
    void Place();

protected:
    void LateUpdate() override { Place(); }
};

}  // namespace sushi

RT_ENUM_NAMES(sushi::IconBesideText::Side, {{"Right", 0}, {"Left", 1}});
