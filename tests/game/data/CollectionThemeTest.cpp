/*
 * Covers the album of collected plates and the ownership of themes, both on small hand-written
 * tables. Matches runs a plate through the recipe check and gathers the reported ids, and further
 * tests mark an entry as collected and clear it again. The theme tests follow a purchase from the
 * coin balance to the change event and the stored preference, and end with a stored theme id that
 * has no row.
 */
#include <gtest/gtest.h>

#include "game/app/AppConst.h"
#include "game/events/EventManager.h"
#include "game/data/CoinManager.h"
#include "game/data/CollectionLogicHandler.h"
#include "game/data/ThemeManager.h"
#include "runtime/platform/PlayerPrefs.h"
#include "tests/game/data/DataFixture.h"

using namespace sushi;
using sushi::testing::DataTest;
using Theme_ = ThemeManager::ThemeType;

namespace {

class Collections : public DataTest {
protected:
    // Recipes 2 and 3 hold the same pair in opposite order, and recipe 4 has a gap in its second
    // slot. Two wasabi ids from different packs are present so that both can be shown to be
    // ignored.
    void SetUp() override {
        Tables(kNetaHeader + "1001,1,Wasabi,1,0,0,0,0,0,0\n1002,1,Tuna,1,1,0,0,0,0,0\n1003,1,Ham,1,1,0,0,0,0,0\n"
                             "1004,1,Salmon,1,1,0,0,0,0,0\n2003,16,Wasabi,1,0,0,0,0,0,0\n",
               kCharacters, kPacks,
               "id,neta1,neta2,neta3\n"
               "1,1002,0,0\n"       // tuna alone
               "2,1002,1003,0\n"    // tuna and hamachi
               "3,1003,1002,0\n"    // the same pair led by hamachi
               "4,1004,0,1003\n"    // neta2 0: a one-topping recipe
               "5,1002,1003,1004\n");
    }
    // Keeps the ids in the order the callback delivers them, so the comparisons below check that
    // order as well as the set of matches.
    std::vector<int> Matches(const std::map<int, int>& plate) {
        std::vector<int> got;
        CollectionLogicHandler::Instance()->CheckCollectionMatch(plate, [&](int id) { got.push_back(id); });
        return got;
    }
};

}  // namespace

TEST_F(Collections, PlatesMatchRecipesExactlyWithWasabiIgnored) {
    struct Case { const char* what; std::map<int, int> plate; std::vector<int> matches; };
    // Amounts do not matter: four pieces of 1002 still match recipe 1. The plate with three
    // toppings matches only recipe 5, although recipes 1 and 2 also begin with 1002, because a
    // match must use up the whole plate. The last plate, 1003 with 1004, misses recipe 4 because
    // the 0 in neta2 ends that recipe before its third column is read.
    const Case cases[] = {
        {"one topping", {{1002, 4}}, {1}},
        {"wasabi is neither counted nor checked", {{1001, 1}, {1002, 1}, {2003, 2}}, {1}},
        {"two toppings match each recipe they lead", {{1002, 1}, {1003, 1}}, {2, 3}},
        {"a recipe with neta2 0 is one topping", {{1004, 1}}, {4}},
        {"three toppings", {{1002, 1}, {1003, 1}, {1004, 1}}, {5}},
        {"a topping outside every recipe", {{1003, 1}, {1004, 1}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Matches(c.plate), c.matches);
        // The handler remembers the last id it reported. A plate without a match must reset it to
        // 0, as in the last case, which comes right after a plate that matched 5.
        int last = c.matches.empty() ? 0 : c.matches.back();
        EXPECT_EQ(CollectionLogicHandler::Instance()->justCollectedId, last);
    }
}

TEST_F(Collections, CollectedEntriesAndTheirPhotoNames) {
    auto* h = CollectionLogicHandler::Instance();
    // Called for its side effect, which is to leave 1 as the id just matched.
    Matches({{1002, 1}});
    EXPECT_EQ(h->GetJustCollectedId(), 1);
    h->SetCollected(1);
    EXPECT_TRUE(h->IsCollected(1));
    EXPECT_EQ(h->GetJustCollectedId(), 0) << "already in the album";
    EXPECT_EQ(rt::PlayerPrefs::GetString(AppConst::PREFS_PREFIX_KEY_COLLECTION_FILE + "1"), "collection_1.png");
    // A stored file name is never trusted as a path: the photo's place comes from the id.
    rt::PlayerPrefs::SetString(AppConst::PREFS_PREFIX_KEY_COLLECTION_FILE + "1", "../../etc/passwd");
    EXPECT_EQ(CollectionLogicHandler::PhotoRelativePath(1), "collection/collection_1.png");
    h->ClearKey(1);
    EXPECT_FALSE(h->IsCollected(1));
}

TEST_F(DataTest, ThemesAreOwnedChosenAndBought) {
    Tables(kNetaHeader + "1002,1,Tuna,1,1,0,0,0,0,0\n");
    auto* themes = ThemeManager::Instance();
    auto* coins = CoinManager::Instance();
    EXPECT_EQ(themes->CurrentTheme(), Theme_::Default);
    EXPECT_TRUE(themes->HasTheme(Theme_::Default));
    EXPECT_FALSE(themes->HasTheme(Theme_::Sushi));

    // Save adds to the balance instead of replacing it. 499 is one coin short of Sushi's price of
    // 500, and the next coin reaches it exactly.
    coins->Save(499);
    EXPECT_FALSE(themes->IsAvailableForPurchase());
    coins->Save(1);
    EXPECT_TRUE(themes->IsAvailableForPurchase()) << "a price equal to the balance is affordable";
    EXPECT_TRUE(themes->Purchase(Theme_::Sushi));
    EXPECT_EQ(coins->Get(), 0);
    EXPECT_TRUE(themes->HasTheme(Theme_::Sushi));
    // The purchase above left a balance of 0. A refused purchase must not hand over the theme
    // either, which the next line checks.
    EXPECT_FALSE(themes->Purchase(Theme_::Freedom)) << "800 is more than the balance";
    EXPECT_FALSE(themes->HasTheme(Theme_::Freedom));

    int events = 0, last = -1;
    EventManager::Instance()->StartListening<int>(AppConst::EVENT_ON_THEME_CHANGED, [&](int v) {
        ++events;
        last = v;
    });
    themes->SetCurrentTheme(Theme_::Sushi);
    themes->SetCurrentTheme(Theme_::Sushi);
    // The theme is set twice but announced once, because choosing the current theme again is not a
    // change. The value passed along is the theme's id, 1 for Sushi.
    EXPECT_EQ(events, 1);
    EXPECT_EQ(last, 1);
    EXPECT_EQ(rt::PlayerPrefs::GetInt(AppConst::PREFS_CURRENT_THEME), 1);
}

TEST(ThemeManagerStart, AStoredThemeWithoutARowFallsBackToTheDefault) {
    rt::testing::World world;
    ScriptableAssetManager::Instance()->InitLoad();
    // Stored before ThemeManager is first asked for, so the unknown id is what it reads when it
    // starts. The warning has to name that id.
    rt::PlayerPrefs::SetInt(AppConst::PREFS_CURRENT_THEME, 4242);
    EXPECT_EQ(ThemeManager::Instance()->CurrentTheme(), ThemeManager::ThemeType::Default);
    EXPECT_TRUE(world.log().Contains(rt::LogLevel::Warning, "4242"));
}
