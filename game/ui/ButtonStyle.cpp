/*
 * Dresses a button once in Awake, adding the face, press effect, icon and label layout, then keeps
 * the label's text fitted in LateUpdate. Awake stores the label and its font size, which
 * LateUpdate needs; without a label it does nothing. Missing pictures or components skip their
 * part of the styling.
 */
#include "game/ui/ButtonStyle.h"

#include "game/menus/MenuPicture.h"
#include "runtime/core/GameObject.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/RectTransform.h"
#include "runtime/ui/Selectable.h"
#include "runtime/ui/Text.h"

namespace sushi {

void ButtonStyle::Awake() {
    auto* image = GetComponent<rt::Image>();
    auto* rect = GetComponent<rt::RectTransform>();
    if (!image || !rect) return;
    if (auto picture = LoadMenuPicture("UI/button_" + face + ".png")) {
        image->sprite = picture;
        image->color = rt::Color::White();
        image->sliceBorder = {kCorner, kCorner, kCorner, kCorner};
        image->sliceScale = 0.5f;
    }
    if (auto* button = GetComponent<rt::Selectable>()) {
        button->pressedScale = kPressedScale;
        button->pressedColor = {0.85f, 0.85f, 0.85f, 1};
    }

    // The label may still be empty here: localized texts fill it in later.
    const auto texts = GetComponentsInChildren<rt::Text>(true);
    rt::Text* label = texts.empty() ? nullptr : texts.front();
    if (label) {
        // Only this one font is swapped for its bold face; a label with another font keeps it.
        if (label->font == "DejaVuSans") label->font = "DejaVuSans-Bold";
        label->horizontalOverflow = rt::HorizontalWrapMode::Overflow;
        _label = label;
        _fontSize = label->fontSize;
    }

    std::shared_ptr<rt::Sprite> symbol;
    // The atlas sprite wins; the built-in picture is used only when the atlas gives none.
    if (auto* atlas = iconAtlas.get(); atlas && !iconSprite.empty()) symbol = atlas->GetSprite(iconSprite);
    if (!symbol && !icon.empty()) symbol = LoadMenuPicture(icon);
    if (!symbol) return;
    const rt::Vec2 size = rect->rect().size();
    const float side = iconSize > 0 ? iconSize : 0.7f * size.y;
    auto* go = rt::GameObject::Create("Icon");
    go->transform()->SetParent(transform(), false);
    auto* iconRect = go->AddComponent<rt::RectTransform>();
    iconRect->set_sizeDelta({side, side});
    auto* iconImage = go->AddComponent<rt::Image>();
    iconImage->sprite = symbol;
    iconImage->preserveAspect = true;
    // Keeps the icon from catching the pointer in place of the button beneath it.
    iconImage->raycastTarget = false;
    if (!label) return;  // an icon button: the icon in the middle
    // Icon and label side by side, the pair centred: the label keeps its width, left-aligned.
    const float pad = 0.12f * size.y, gap = 0.06f * size.y;
    // On a 300 by 100 button with the default icon, side is 70 and pad 12, so the icon's centre
    // lies at -150 + 12 + 35 = -103.
    iconRect->set_anchoredPosition({-0.5f * size.x + pad + 0.5f * side, 0});
    if (auto* labelRect = label->GetComponent<rt::RectTransform>()) {
        // With both anchors at one point, sizeDelta is the label's actual size and not an offset
        // from its parent's.
        labelRect->set_anchorMin({0.5f, 0.5f});
        labelRect->set_anchorMax({0.5f, 0.5f});
        // On the same button, left is -62 and right 138: a label 200 wide, centred at 38.
        const float left = -0.5f * size.x + pad + side + gap, right = 0.5f * size.x - pad;
        labelRect->set_sizeDelta({right - left, size.y});
        labelRect->set_anchoredPosition({0.5f * (left + right), 0});
    }
}

void ButtonStyle::LateUpdate() {
    rt::Text* label = _label.get();
    // Fitting measures the text repeatedly, so it runs only when the text has changed.
    if (!label || label->text() == _fittedText) return;
    _fittedText = label->text();
    auto* rect = label->GetComponent<rt::RectTransform>();
    if (!rect) return;
    const float room = rect->rect().width;
    // Starts from the full size each time, so a short text after a long one grows back. A text
    // still too wide at 14 stays there and overflows.
    label->fontSize = _fontSize;
    constexpr int kSmallest = 14;
    while (label->fontSize > kSmallest && label->PreferredSize().x > room) --label->fontSize;
}

RT_REGISTER_COMPONENT(ButtonStyle);

}  // namespace sushi
