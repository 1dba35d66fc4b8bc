/*
 * Opens the counter scene under two system languages and measures each styled button found in it:
 * face, icon, then label. The language goes into the process-wide device facts before the world is
 * built, and the inner block ends that world before the facts are reset. Placement is compared in
 * screen rectangles, while the label's fit is judged from its text layout.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/ui/ButtonStyle.h"
#include "runtime/platform/DeviceInfo.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/RectTransform.h"
#include "runtime/ui/Text.h"
#include "tests/game/counter/CounterHarness.h"

namespace sushi {
namespace {

using testing::CounterWorld;

// Every styled button of the counter, in English and in Japanese: a sliced rounded face, its icon
// a real picture inside the button, and the label beside the icon on one line within the button.
TEST(ButtonStyleContent, TheCountersButtonsShowFaceIconAndALabelThatFits) {
    for (const char* language : {"English", "Japanese"}) {
        SCOPED_TRACE(language);
        rt::DeviceFacts facts = rt::DeviceInfo::Get();
        facts.systemLanguage = language;
        rt::DeviceInfo::Set(facts);
        {
            CounterWorld w;
            ASSERT_TRUE(w.OpenCounter());
            w.world.Step(5);
            int styled = 0;
            for (ButtonStyle* style : rt::Object::FindAllOfType<ButtonStyle>()) {
                rt::GameObject* go = style->gameObject();
                SCOPED_TRACE(go->name());
                // Counted before the early continue below, so buttons without a label count too.
                ++styled;
                auto* face = go->GetComponent<rt::Image>();
                ASSERT_NE(face, nullptr);
                ASSERT_NE(face->sprite, nullptr) << "no face picture";
                EXPECT_TRUE(face->sliced());
                rt::Transform* iconT = go->transform()->Find("Icon");
                ASSERT_NE(iconT, nullptr);
                auto* icon = iconT->GetComponent<rt::Image>();
                ASSERT_NE(icon->sprite, nullptr) << "the icon has no picture";
                EXPECT_GT(icon->sprite->rect().width, 16);
                const rt::UIRect button = go->GetComponent<rt::RectTransform>()->ScreenRect();
                const rt::UIRect iconRect = iconT->GetComponent<rt::RectTransform>()->ScreenRect();
                EXPECT_TRUE(button.Contains(iconRect.center()) && iconRect.xMin() >= button.xMin()) << "the icon is off the button";
                rt::Text* label = nullptr;
                // The last text found wins, so a button with several texts is judged by that one
                // alone.
                for (rt::Text* t : go->GetComponentsInChildren<rt::Text>()) label = t;
                if (!label || label->text().empty()) continue;
                const rt::TextLayout layout = label->Layout();
                EXPECT_EQ(layout.lines.size(), 1u) << "'" << label->text() << "' wraps";
                auto* labelRect = label->GetComponent<rt::RectTransform>();
                // Layout width is held against the label's own rect, not its screen rect. Half a
                // unit is allowed: in a rect 120 wide, 120.4 passes and 120.6 fails.
                EXPECT_LE(layout.width, labelRect->rect().width + 0.5f) << "'" << label->text() << "' runs past the button";
                EXPECT_GE(labelRect->ScreenRect().xMin(), iconRect.xMax() - 0.5f) << "the label lies under the icon";
            }
            // Without this count the test would pass with no styled button in the scene. It is a
            // lower bound, so adding buttons does not break it.
            EXPECT_GE(styled, 7) << "three kitchens, home, themes, album and replay";
        }
        rt::DeviceInfo::Reset();
    }
}

}  // namespace
}  // namespace sushi
