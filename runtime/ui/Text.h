#pragma once
#include <string>

#include "runtime/ui/Graphic.h"
#include "runtime/ui/LayoutGroup.h"
#include "runtime/ui/TextLayout.h"

namespace rt {

class Font;

enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };
enum class VerticalWrapMode { Truncate = 0, Overflow = 1 };

// A label: UTF-8 text drawn in a font (by name), sized, coloured and aligned in the element's
// rectangle, wrapped to its width or running past it, cut to its height or running past it.
// Code points the font lacks are drawn from the CJK fallback font.
class Text : public Graphic {
public:
    std::string font = "DejaVuSans";                                  // serialized
    int fontSize = 14;                                                // serialized
    TextAnchor alignment = TextAnchor::UpperLeft;                     // serialized
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;  // serialized
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;   // serialized
    float lineSpacing = 1;                                            // serialized

    static void Describe(Fields<Text>& f) {
        auto base = f.template As<Graphic>();
        Graphic::Describe(base);
        f.Field("text", &Text::_text)
            .Field("font", &Text::font)
            .Field("fontSize", &Text::fontSize)
            .Field("alignment", &Text::alignment)
            .Field("horizontalOverflow", &Text::horizontalOverflow)
            .Field("verticalOverflow", &Text::verticalOverflow)
            .Field("lineSpacing", &Text::lineSpacing);
    }

    const std::string& text() const { return _text; }
    void SetText(std::string value) { _text = std::move(value); }
    void set_text(std::string value) { SetText(std::move(value)); }

    // Where the glyphs of the current text go in the element's rectangle (local units).
    TextLayout Layout() const;
    // Width: the widest line unwrapped; height: every line at the current wrap width.
    Vec2 PreferredSize() const override;
    void Populate(std::vector<UIQuad>& out) const override;

private:
    TextLayout LayoutIn(const UIRect& r, bool wrap, bool truncate) const;

    std::string _text;
};

}  // namespace rt
RT_ENUM_NAMES(rt::HorizontalWrapMode, {{"Wrap", 0}, {"Overflow", 1}});
RT_ENUM_NAMES(rt::VerticalWrapMode, {{"Truncate", 0}, {"Overflow", 1}});
