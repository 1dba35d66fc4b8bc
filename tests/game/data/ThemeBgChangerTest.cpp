/*
 * Tests that a room's background follows the current theme and that theme configurations can be
 * authored in scene files. The theme manager holds the current theme and announces changes; the
 * changer looks up the matching entry in a configuration list and puts its material on the
 * renderer. It does so once at its start, which needs a world step, and then directly on each
 * announcement while enabled. A theme without an entry, or a changer without a list, leaves the
 * look alone and logs a warning.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/data/ThemeBgChanger.h"
#include "game/data/ThemeConfigList.h"
#include "game/data/ThemeManager.h"
#include "runtime/core/GameObject.h"
#include "runtime/platform/PlayerPrefs.h"
#include "runtime/scenefile/AssetSource.h"
#include "runtime/scenefile/SceneFile.h"
#include "tests/game/data/DataFixture.h"

using namespace sushi;
using sushi::testing::DataTest;
using TT = ThemeManager::ThemeType;

namespace {

// Three themes in the table (Default, Sushi, Freedom); configurations for the first two only.
class ThemeApply : public DataTest {
protected:
    void SetUp() override {
        Tables(kNetaHeader + "1002,1,Tuna,1,1,0,0,0,0,0\n");
        list = rt::GameObject::Create("Themes")->AddComponent<ThemeConfigList>();
        // An entry's index is its theme's value, so Default is 0 and Sushi 1. Freedom, 2, falls
        // just past the end, which the lookups must turn into null.
        list->themeConfigs.resize(2);
        list->themeConfigs[0].themeMaterial = &plain;
        list->themeConfigs[1].themeMaterial = &sushi;
    }

    // A changer made inactive, wired, then switched on, as a scene file would.
    ThemeBgChanger* Changer() {
        auto* go = rt::GameObject::Create("Room");
        // The object stays inactive while it is put together, so whatever runs on activation finds
        // the list and the renderer already set. Adding the component to an active object would
        // let it run with both still null.
        go->SetActive(false);
        auto* bg = go->AddComponent<rt::MeshRenderer>();
        bg->set_sharedMaterial(&before);
        auto* c = go->AddComponent<ThemeBgChanger>();
        c->themeConfigList = list;
        c->bgRenderer = bg;
        go->SetActive(true);
        return c;
    }

    // All three are built alike, so the tests tell them apart by address. The material named
    // before marks a renderer that no theme has touched.
    rt::Material before{"Standard"}, plain{"Standard"}, sushi{"Standard"};
    ThemeConfigList* list = nullptr;
};

}  // namespace

TEST_F(ThemeApply, ConfigurationsAreLookedUpByThemeValueWithinTheList) {
    struct Case { const char* what; TT theme; const ThemeConfig* expected; };
    const Case cases[] = {
        {"first entry", TT::Default, &list->themeConfigs[0]},
        {"last entry", TT::Sushi, &list->themeConfigs[1]},
        {"one past the list", TT::Freedom, nullptr},
        {"not read yet", TT::None, nullptr},
        {"negative", static_cast<TT>(-1), nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(list->GetThemeConfig(c.theme), c.expected);
    }
    // The stored number is used directly as the theme value: 1 selects the second entry.
    rt::PlayerPrefs::SetInt("PREFS_CURRENT_THEME", 1);
    EXPECT_EQ(list->GetCurrentThemeConfig(), &list->themeConfigs[1]) << "the stored theme is current";
}

TEST_F(ThemeApply, AppliesTheCurrentThemeBeforeTheFirstFrameAndOnEachChange) {
    // Chosen before the changer exists, so the changer cannot hear this announcement and has to
    // read the current theme at its start.
    ThemeManager::Instance()->SetCurrentTheme(TT::Sushi);
    auto* changer = Changer();
    auto* bg = changer->bgRenderer.get();
    EXPECT_EQ(bg->sharedMaterial(), &before) << "nothing happens before the start";
    world.Step(1);
    EXPECT_EQ(bg->sharedMaterial(), &sushi);
    EXPECT_EQ(changer->debugThemeType, TT::Sushi);

    ThemeManager::Instance()->SetCurrentTheme(TT::Default);
    // There is no world step between the change and this check, so the material must have been
    // swapped inside SetCurrentTheme.
    EXPECT_EQ(bg->sharedMaterial(), &plain) << "applied as the change is announced";
    EXPECT_EQ(changer->debugThemeType, TT::Default);

    // Switched off, it no longer follows; back on, the next change reaches it again.
    changer->set_enabled(false);
    ThemeManager::Instance()->SetCurrentTheme(TT::Sushi);
    EXPECT_EQ(bg->sharedMaterial(), &plain);
    changer->set_enabled(true);
    // The theme already became Sushi while the changer was off. Going through Default first makes
    // the last call a real change for it to hear.
    ThemeManager::Instance()->SetCurrentTheme(TT::Default);
    ThemeManager::Instance()->SetCurrentTheme(TT::Sushi);
    EXPECT_EQ(bg->sharedMaterial(), &sushi);
}

TEST_F(ThemeApply, AThemeWithoutConfigurationIsNeverApplied) {
    auto* changer = Changer();
    world.Step(1);
    auto* bg = changer->bgRenderer.get();
    // The test chose no theme, so Default applies. The rest relies on this material being in
    // place, hence the assertion that stops the test.
    ASSERT_EQ(bg->sharedMaterial(), &plain);

    // Emptied so that the warning found below can only come from the change to Freedom.
    world.log().Clear();
    ThemeManager::Instance()->SetCurrentTheme(TT::Freedom);  // in the table, not in the list
    EXPECT_EQ(bg->sharedMaterial(), &plain);
    // The field reports what is on screen, not what was requested, so a refused theme must not
    // overwrite it.
    EXPECT_EQ(changer->debugThemeType, TT::Default) << "the last theme applied";
    EXPECT_TRUE(world.log().Contains(rt::LogLevel::Warning, "theme 2 has no configuration"));

    // Without any list the scene keeps its look too.
    auto* bare = Changer();
    // Taken away after activation but before the step, so the start is the first moment the
    // changer misses its list.
    bare->themeConfigList.reset();
    world.Step(1);
    EXPECT_EQ(bare->bgRenderer->sharedMaterial(), &before);
    EXPECT_TRUE(world.log().Contains(rt::LogLevel::Warning, "no configuration list"));
}

// Uses the plain data fixture because here the list comes out of a template instead of being built
// in code.
TEST_F(DataTest, ThemeConfigurationsAreAuthoredAsATemplateTheScenesReferTo) {
    Tables(kNetaHeader + "1002,1,Tuna,1,1,0,0,0,0,0\n");
    rt::MemoryAssetSource assets;
    assets.Add("templates/lantern.json", R"({"name": "Lantern"})");
    assets.Add("templates/palm.json", R"({"name": "Palm"})");
    // The first entry leaves out bgmBpm and the second sets it, which shows that defaults are
    // filled in per entry. Assets are registered with their .json ending but referred to without
    // it.
    assets.Add("templates/theme_configs.json", R"({
        "name": "ThemeConfigs",
        "components": [{"type": "ThemeConfigList", "fields": {"themeConfigs": [
            {"objectPrefabsBG1": [{"asset": "templates/lantern"}]},
            {"objectPrefabsBG1": [{"asset": "templates/palm"}], "objectPrefabsBG2": [{"asset": "templates/lantern"}],
             "bgmBpm": 96}
        ]}}]})");
    // The reference names a component as well as an asset, because the field needs the
    // ThemeConfigList on the template and not its game object. The enum is written by name.
    const char* scene = R"({"children": [{"name": "Room", "components": [{"type": "ThemeBgChanger", "fields": {
        "debugThemeType": "Sushi",
        "themeConfigList": {"asset": "templates/theme_configs", "component": "ThemeConfigList"}}}]}]})";
    std::vector<rt::GameObject*> roots;
    ASSERT_TRUE(rt::SceneFile::LoadScene(scene, "room.json", &assets, &roots));
    ASSERT_EQ(roots.size(), 1u);
    auto* changer = roots[0]->GetComponent<ThemeBgChanger>();
    ASSERT_NE(changer, nullptr);
    EXPECT_EQ(changer->debugThemeType, TT::Sushi);
    const ThemeConfigList* list = changer->themeConfigList.get();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->themeConfigs.size(), 2u);
    EXPECT_FLOAT_EQ(list->themeConfigs[0].bgmBpm, 120) << "left out, the default tempo";
    EXPECT_FLOAT_EQ(list->themeConfigs[1].bgmBpm, 96);
    ASSERT_EQ(list->themeConfigs[1].objectPrefabsBG1.size(), 1u);
    EXPECT_EQ(list->themeConfigs[1].objectPrefabsBG1[0]->name(), "Palm");
    EXPECT_EQ(list->themeConfigs[1].objectPrefabsBG2[0]->name(), "Lantern");
    world.Step(1);  // no background renderer: applying leaves the scene as it is
    // The authored Sushi was only a starting value: the start applies the current theme, Default,
    // and records it even without a renderer to paint.
    EXPECT_EQ(changer->debugThemeType, TT::Default);
}
