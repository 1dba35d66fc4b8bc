#pragma once
#include <string>

#include "runtime/core/Behaviour.h"
#include "runtime/core/Ref.h"
#include "runtime/ui/SpriteAtlas.h"
#include "runtime/ui/Text.h"

namespace sushi {

// Gives a button the game's look when created: a rounded face ("UI/button_{face}.png", sliced),
// an icon left of its label (or centred without one), and a press that shrinks and darkens it.
// The icon is a built-in picture, or a sprite of an atlas (the kitchens' rendered icons). The
// label stays on one line, its font made smaller where a language's word is too long.
class ButtonStyle : public rt::Behaviour {
public:
    std::string face = "blue";         // serialized: blue, red, green, purple, orange, dark
    std::string icon;                  // serialized: a built-in picture, "UI/icon_home.png"
    rt::Ref<rt::SpriteAtlas> iconAtlas;  // serialized
    std::string iconSprite;            // serialized: its name in iconAtlas
    float iconSize = 0;                // serialized: canvas units; 0 = 70 % of the button's height

    static void Describe(rt::Fields<ButtonStyle>& f) {
        f.Field("face", &ButtonStyle::face)
            .Field("icon", &ButtonStyle::icon)
            .Field("iconAtlas", &ButtonStyle::iconAtlas)
            .Field("iconSprite", &ButtonStyle::iconSprite)
            .Field("iconSize", &ButtonStyle::iconSize);
    }

    static constexpr float kPressedScale = 0.93f;
    static constexpr float kCorner = 48;  // slice border of the face pictures, pixels

protected:
    void Awake() override;
    // Labels change with the language after creation: each new text is fitted on one line.
    void LateUpdate() override;

private:
    rt::Ref<rt::Text> _label;
    std::string _fittedText;
    int _fontSize = 0;  // the label's own size, the most it is drawn at
};

}  // namespace sushi
