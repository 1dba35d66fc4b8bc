/*
 * Runs a counter world under different themes and compares what the room shows with what the
 * theme's content names. One test sets the theme before the counter opens, the next changes it in
 * a running counter and reads materials, lights, props and music through ThemeChanger, and the
 * last draws the room and compares pixels. In each of them the theme goes in through the
 * ThemeManager singleton and the world must then be stepped before the room is looked at.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <set>

#include "game/counter/ThemeChanger.h"
#include "game/data/ThemeManager.h"
#include "runtime/render/MeshRenderer.h"
#include "runtime/render/NullBackend.h"
#include "runtime/render/RenderSystem.h"
#include "tests/game/counter/CounterHarness.h"
#include "tests/runtime/render/RenderTestSupport.h"

namespace sushi {
namespace {

using testing::CounterWorld;
using TT = ThemeManager::ThemeType;

// The theme is chosen before the counter opens, so this covers dressing the room on entry and not
// on a later change.
TEST(CounterThemeContent, TheThemeDressesTheCountersOwnDoorsFromContent) {
    for (auto [theme, material] : {std::pair{ThemeManager::ThemeType::Default, "theme_default"},
                                   std::pair{ThemeManager::ThemeType::Tropical, "theme_tropical"}}) {
        SCOPED_TRACE(material);
        // A new world for each theme, so the doors and decorations found below can't be left over
        // from the theme before.
        CounterWorld w;
        ThemeManager::Instance()->SetCurrentTheme(theme);
        ASSERT_TRUE(w.OpenCounter());
        w.world.Step(2);
        CounterSceneManager* m = CounterWorld::Manager();
        // Fatal, because the loop below indexes the first two doors directly.
        ASSERT_GE(m->slidingDoors.size(), 2u);
        for (size_t i = 0; i < 2; ++i) {
            auto* r = m->slidingDoors[i]->GetComponent<rt::MeshRenderer>();
            ASSERT_NE(r->sharedMaterial(), nullptr);
            EXPECT_EQ(r->sharedMaterial()->name(), material);
        }
        auto* decorations = m->transform()->root()->Find("Room/ThemeObjectsBG1");
        ASSERT_NE(decorations, nullptr);
        // Exactly one child: none would mean the theme brought no decorations, and two that a
        // second set was put up beside the first.
        EXPECT_EQ(decorations->childCount(), 1);
    }
}

// Every theme's configuration loads from content and, when the theme changes in a running counter
// (as buying one in the shop does), walls, counter, floor, woodwork, lanterns, lights, props and
// music all follow it.
TEST(CounterThemeContent, EveryThemeDressesTheWholeRoomWhenItChanges) {
    CounterWorld w;
    ASSERT_TRUE(w.OpenCounter());
    w.world.Step(2);
    auto* changer = CounterWorld::Manager()->GetComponent<ThemeChanger>();
    ASSERT_NE(changer, nullptr);
    ASSERT_NE(changer->themeConfigList.get(), nullptr);
    const auto& configs = changer->themeConfigList->themeConfigs;
    // The configurations are indexed by the theme's number further down, so the count has to be
    // known before the loop starts.
    ASSERT_EQ(configs.size(), 11u);
    // Gathers the distinct material names of a group of renderers. A missing renderer or material
    // is entered as "(none)", so comparing the result with a set of one name demands that name of
    // the whole group: nine right walls and one bare one give two names and fail.
    auto materialOf = [](const std::vector<rt::Ref<rt::MeshRenderer>>& renderers) {
        std::set<std::string> names;
        for (const auto& r : renderers) names.insert(r && r->sharedMaterial() ? r->sharedMaterial()->name() : "(none)");
        return names;
    };
    std::set<std::string> tunes;
    // Walks the enum by number, which relies on the themes running without gaps from 0 and on
    // Horror being the last. A theme added after Horror would not be visited until this bound
    // moves.
    for (int t = 0; t <= static_cast<int>(TT::Horror); ++t) {
        const auto theme = static_cast<TT>(t);
        std::string name = ThemeManager::ThemeName(theme);
        SCOPED_TRACE(name);
        // Material names are in lower case, so a theme called "Tropical" is looked up as
        // "theme_tropical_wall". The lambda takes an unsigned char because tolower is undefined
        // for negative values.
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
        ThemeManager::Instance()->SetCurrentTheme(theme);
        // The room follows the change during a step, so nothing may be read before this one.
        w.world.Step(1);
        const ThemeConfig& config = configs[static_cast<size_t>(t)];
        // Pointers to the lists are paired with the part's name, so the lists themselves aren't
        // copied and a failure can say which part was wrong.
        for (auto [renderers, part] : {std::pair{&changer->wallRenderers, "wall"}, {&changer->counterRenderers, "counter"},
                                       {&changer->floorRenderers, "floor"}, {&changer->trimRenderers, "trim"},
                                       {&changer->lanternRenderers, "lantern"}}) {
            ASSERT_FALSE(renderers->empty()) << part;
            EXPECT_EQ(materialOf(*renderers), std::set<std::string>{"theme_" + name + "_" + part}) << part;
        }
        ASSERT_NE(changer->roomLight.get(), nullptr);
        ASSERT_NE(changer->fillLight.get(), nullptr);
        EXPECT_FLOAT_EQ(changer->roomLight->intensity, config.roomLightIntensity);
        EXPECT_FLOAT_EQ(changer->fillLight->color.g, config.fillLightColor.g);
        auto* props = changer->themeObjectsParentBG1.get();
        ASSERT_NE(props, nullptr);
        // Objects of the previous theme can still hang under the parent after they were destroyed,
        // so children are counted by whether they live and not by childCount().
        int live = 0;
        for (rt::Transform* child : props->children())
            if (!child->gameObject()->IsDestroyed()) {
                ++live;
                // rfind with position 0 matches at the start alone, so this is a test for the
                // prefix "Deco".
                EXPECT_EQ(child->gameObject()->name().rfind("Deco", 0), 0u) << child->gameObject()->name();
            }
        EXPECT_EQ(live, 1);
        ASSERT_NE(changer->bgmAudioSource()->clip.get(), nullptr);
        EXPECT_EQ(changer->bgmAudioSource()->clip->loadState(), rt::AudioDataLoadState::Loaded);
        // A set keeps each name once: a theme that left the previous music in place would add
        // nothing, and the total after the loop would fall short of 11.
        tunes.insert(changer->bgmAudioSource()->clip->name());
    }
    EXPECT_EQ(tunes.size(), 11u) << "each theme has its own music";
}

// Buying a theme must visibly change the room: the counter drawn in each theme differs clearly
// from the counter drawn in every other.
TEST(CounterThemeContent, EachThemesCounterLooksClearlyDifferent) {
    CounterWorld w;
    // Tried before anything is opened, so a machine without OpenGL skips the test instead of
    // failing halfway.
    if (!rt::rendertest::UseOffscreenGL(160, 90)) GTEST_SKIP() << "no OpenGL context on this machine";
    auto& rs = rt::RenderSystem::Get();
    // The null backend stands in while the world opens and runs; the real one returns just for the
    // frame that is read back.
    rs.SetBackend(std::make_unique<rt::NullBackend>());
    ASSERT_TRUE(w.OpenCounter());
    w.world.Step(30);
    std::vector<std::vector<rt::Color32>> shots;
    for (int t = 0; t <= static_cast<int>(TT::Horror); ++t) {
        ThemeManager::Instance()->SetCurrentTheme(static_cast<TT>(t));
        w.world.Step(1);
        // The theme has already had its step under the null backend. The backend is switched now,
        // the next step draws the dressed room, and the screen must be read before the null
        // backend is put back.
        ASSERT_TRUE(rt::rendertest::UseOffscreenGL(160, 90));
        w.world.Step(1);
        shots.push_back(rs.ReadScreen());
        rs.SetBackend(std::make_unique<rt::NullBackend>());
        // 160 by 90 is 14400 pixels. Equal sizes also let the comparison below use one index for
        // both pictures.
        ASSERT_EQ(shots.back().size(), 160u * 90u);
    }
    // Starting b at a + 1 compares each pair once and no picture with itself; 11 pictures make 55
    // pairs.
    for (size_t a = 0; a < shots.size(); ++a)
        for (size_t b = a + 1; b < shots.size(); ++b) {
            double diff = 0;
            for (size_t i = 0; i < shots[a].size(); ++i) {
                const auto &p = shots[a][i], &q = shots[b][i];
                diff += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
            }
            // Dividing by three channels, 255 levels and the pixel count brings the sum into the
            // range 0 to 1. The 0.05 asked for below is therefore a mean difference of about 12.75
            // levels per channel.
            diff /= 3.0 * 255.0 * static_cast<double>(shots[a].size());
            EXPECT_GT(diff, 0.05) << ThemeManager::ThemeName(static_cast<TT>(a)) << " and "
                                  << ThemeManager::ThemeName(static_cast<TT>(b)) << " look alike";
        }
}

}  // namespace
}  // namespace sushi
