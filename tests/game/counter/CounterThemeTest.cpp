/*
 * Opens the counter once for each of two themes and checks that its first two doors and its
 * background decorations match the chosen theme.
 */
#include <gtest/gtest.h>

#include "game/data/ThemeManager.h"
#include "runtime/render/MeshRenderer.h"
#include "tests/game/counter/CounterHarness.h"

namespace sushi {
namespace {

using testing::CounterWorld;

TEST(CounterThemeContent, TheThemeDressesTheCountersOwnDoorsFromContent) {
    for (auto [theme, material] : {std::pair{ThemeManager::ThemeType::Default, "theme_default"},
                                   std::pair{ThemeManager::ThemeType::Tropical, "theme_tropical"}}) {
        SCOPED_TRACE(material);
        CounterWorld w;
        // The theme is chosen before the counter opens, so the doors are expected to wear it from
        // the start.
        ThemeManager::Instance()->SetCurrentTheme(theme);
        ASSERT_TRUE(w.OpenCounter());
        w.world.Step(2);
        CounterSceneManager* m = CounterWorld::Manager();
        // The loop below indexes two doors, so fewer must stop the test here.
        ASSERT_GE(m->slidingDoors.size(), 2u);
        for (size_t i = 0; i < 2; ++i) {
            auto* r = m->slidingDoors[i]->GetComponent<rt::MeshRenderer>();
            ASSERT_NE(r->sharedMaterial(), nullptr);
            EXPECT_EQ(r->sharedMaterial()->name(), material);
        }
        auto* decorations = m->transform()->root()->Find("Room/ThemeObjectsBG1");
        ASSERT_NE(decorations, nullptr);
        EXPECT_EQ(decorations->childCount(), 1);
    }
}

}  // namespace
}  // namespace sushi
