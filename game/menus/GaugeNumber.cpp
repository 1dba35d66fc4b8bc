/*
 * Splits a number into decimal or clock digits and shows each one as a sprite. SetNumber and
 * Redraw both end in Draw, which works out the digits and leaves each image to DrawDigit. An image
 * with no usable sprite is switched off rather than left showing an old digit.
 */
#include "game/menus/GaugeNumber.h"

#include "runtime/core/GameObject.h"

namespace sushi {

void GaugeNumber::Awake() {
    _animator = GetComponent<rt::Animator>();
    const bool clock = formatType == FormatType::MinutesSeconds;
    for (rt::Image* image : {digit4.get(), colon.get()})
        if (image) image->set_enabled(clock);
    // In the percentage format the initial -1 leaves the gauge blank: the ones digit is -1, which
    // DrawDigit rejects, and the zero tens and hundreds are hidden.
    Draw();
}

void GaugeNumber::SetNumber(int value) {
    if (value == _number) return;
    _number = value;
    Draw();
}

void GaugeNumber::Redraw() { Draw(); }

void GaugeNumber::SetIsShown(bool shown) {
    if (shown == _isShown) return;
    _isShown = shown;
    if (auto* a = _animator.get(); a && a->HasParameter(ANIMATOR_PROP_NAME_IS_SHOWN))
        a->SetBool(ANIMATOR_PROP_NAME_IS_SHOWN, shown);
}

void GaugeNumber::Draw() {
    // Copied because DrawDigit may reset _number halfway through the drawing.
    const int n = _number;
    if (formatType == FormatType::TreeDigits) {
        // Leading zeros are hidden: 75 shows two digits, while 100 keeps its zero tens because the
        // hundreds are not zero.
        const int ones = n % 10, tens = (n / 10) % 10, hundreds = (n / 100) % 10;
        DrawDigit(digit1.get(), ones, false);
        DrawDigit(digit2.get(), tens, tens == 0 && hundreds == 0);
        DrawDigit(digit3.get(), hundreds, hundreds == 0);
    } else {
        // For example, 754 seconds give 34 seconds, minute digit 2 and ten-minute digit 1, drawn
        // as 12:34.
        const int seconds = n % 60, tenMinutes = (n / 600) % 10;
        DrawDigit(digit1.get(), seconds % 10, false);
        DrawDigit(digit2.get(), seconds / 10, false);
        DrawDigit(digit3.get(), (n / 60) % 10, false);
        DrawDigit(digit4.get(), tenMinutes, tenMinutes == 0);
    }
}

void GaugeNumber::DrawDigit(rt::Image* image, int digit, bool hidden) {
    if (!image) return;
    if (hidden) {
        image->set_enabled(false);
        return;
    }
    const bool usable = digit >= 0 && digit <= 9 && numberImages.size() >= 10 &&
                        numberImages[static_cast<size_t>(digit)] && numberImages[static_cast<size_t>(digit)]->texture();
    if (!usable) {
        // Nothing to draw it with: the next value (or the same one once sprites arrive) redraws.
        image->set_enabled(false);
        _number = -1;
        return;
    }
    image->sprite = numberImages[static_cast<size_t>(digit)];
    image->set_enabled(true);
}

void GaugeNumber::OnDestroy() {
    for (rt::Image* image : {digit1.get(), digit2.get(), digit3.get(), digit4.get(), colon.get()})
        if (image) image->sprite.reset();
}

RT_REGISTER_COMPONENT(GaugeNumber);

}  // namespace sushi
