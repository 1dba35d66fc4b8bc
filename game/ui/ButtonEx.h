#pragma once
#include "runtime/core/Signal.h"
#include "runtime/ui/Button.h"

namespace sushi {

// A button that also tells when the primary pointer goes down on it; the click still comes on
// release.
class ButtonEx : public rt::Button {
public:
    using ButtonDownEvent = rt::Signal<>;

    static void Describe(rt::Fields<ButtonEx>& f) {
        auto base = f.template As<rt::Button>();
        rt::Button::Describe(base);
    }

    ButtonDownEvent& onDown() { return _onDown; }

    void OnPointerDown(rt::PointerEventData& e) override;

private:
    ButtonDownEvent _onDown;
};

}  // namespace sushi
