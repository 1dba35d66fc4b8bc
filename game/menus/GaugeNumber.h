#pragma once
#include <memory>
#include <string>
#include <vector>

#include "runtime/anim/Animator.h"
#include "runtime/core/Behaviour.h"
#include "runtime/core/Ref.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Sprite.h"

namespace sushi {

// A number drawn with digit sprites: a percentage of up to three digits, or minutes and seconds.
// digit1 is the rightmost digit.
class GaugeNumber : public rt::Behaviour {
public:
    enum class FormatType : int { MinutesSeconds = 0, TreeDigits = 1 };

    static inline const std::string ANIMATOR_PROP_NAME_IS_SHOWN = "IsShown";

    std::vector<std::shared_ptr<rt::Sprite>> numberImages;  // the digits 0 to 9, from an atlas
    rt::Ref<rt::Image> digit1;                              // serialized
    rt::Ref<rt::Image> digit2;                              // serialized
    rt::Ref<rt::Image> digit3;                              // serialized
    rt::Ref<rt::Image> digit4;                              // serialized
    rt::Ref<rt::Image> colon;                               // serialized
    FormatType formatType = FormatType::TreeDigits;         // serialized

    static void Describe(rt::Fields<GaugeNumber>& f) {
        f.Field("digit1", &GaugeNumber::digit1)
            .Field("digit2", &GaugeNumber::digit2)
            .Field("digit3", &GaugeNumber::digit3)
            .Field("digit4", &GaugeNumber::digit4)
            .Field("colon", &GaugeNumber::colon)
            .Field("formatType", &GaugeNumber::formatType);
    }

    int Number() const { return _number; }
    // A new value is stored and drawn; the same value again draws nothing.
    void SetNumber(int value);
    // Draws the current value again (new digit sprites arrived).
    void Redraw();

    bool IsShown() const { return _isShown; }
    void SetIsShown(bool shown);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Draw();
    void DrawDigit(rt::Image* image, int digit, bool hidden);

    int _number = -1;
    bool _isShown = false;
    rt::Ref<rt::Animator> _animator;
};

}  // namespace sushi

RT_ENUM_NAMES(sushi::GaugeNumber::FormatType, {{"MinutesSeconds", 0}, {"TreeDigits", 1}});
