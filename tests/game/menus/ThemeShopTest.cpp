/*
 * Plays the theme shop from the counter and checks what a purchase does to the coins, the owned
 * themes, the current theme and the music. The shop tests share a fixture that opens the counter,
 * sets the balance, turns to a theme's page and presses its button, after which each test answers
 * the dialog in its own way. Another test kills a purchase part way in a child process and reads
 * from disk what was left. The last one builds an album page on its own, over tables with a row
 * left out.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "game/data/CoinManager.h"
#include "game/data/ThemeManager.h"
#include "game/menus/CollectionPanel.h"
#include "game/menus/ConfirmDialog.h"
#include "runtime/core/Application.h"
#include "runtime/platform/DataDirectory.h"
#include "runtime/platform/PlayerPrefs.h"
#include "runtime/ui/RectTransform.h"
#include "tests/game/data/DataFixture.h"
#include "tests/game/menus/CounterScreensHarness.h"

namespace sushi {
namespace {

using testing::CounterScreens;
using testing::ST;
using TT = ThemeManager::ThemeType;

// Starts each test at the counter and counts theme changes from then on. The helpers that return a
// pointer give null when their scene does not come in time, so callers must check it before going
// on.
class ShopFlow : public ::testing::Test {
protected:
    CounterScreens s;
    int themeEvents = 0;
    void SetUp() override {
        ASSERT_TRUE(s.Open());
        EventManager::Instance()->StartListening<int>(AppConst::EVENT_ON_THEME_CHANGED, [this](int) { ++themeEvents; });
    }
    // Writes the stored balance directly and then announces it, so that whatever is listening for
    // the change can follow, even with the shop or its dialog already open.
    void SetCoins(int n) {
        rt::PlayerPrefs::SetInt(AppConst::PREFS_KEY_COIN, n);
        EventManager::Instance()->TriggerEvent(AppConst::EVENT_COIN_CHANGED);
    }
    ThemeShopUIHandler* OpenShop() {
        s.Tap(CounterScreens::CounterButton("Button_ThemeShop"));
        if (!s.WaitFor(ST::ThemeShopScene)) return nullptr;
        s.w.world.Step(2);
        return CounterScreens::One<ThemeShopUIHandler>();
    }
    // Turns the shop to the theme's page and presses its button.
    void PressTheme(ThemeShopUIHandler* shop, TT theme) {
        // Pages are in the order of the theme enum, so its value is the page number. The 90 frames
        // let the page come to rest, as the tap goes to where the button is on screen.
        shop->scrollSnap->GoToPage(static_cast<int>(theme));
        s.w.world.Step(90);
        ThemeShopPanel* panel = CounterScreens::Panel(theme);
        ASSERT_NE(panel, nullptr);
        s.Tap(panel->button->GetComponent<rt::Button>());
    }
    ConfirmDialog* Dialog() {
        if (!s.WaitFor(ST::ConfirmDialog, 120)) return nullptr;
        s.w.world.Step(2);
        return CounterScreens::One<ConfirmDialog>();
    }
    static rt::Text* PriceOf(TT theme) {
        return CounterScreens::Panel(theme)->button->transform()->Find("Price")->GetComponent<rt::Text>();
    }
};

TEST_F(ShopFlow, EveryThemeHasItsPageWithPriceAndPreview) {
    SetCoins(1000);
    ThemeShopUIHandler* shop = OpenShop();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->scrollSnap->pageCount(), 11);
    struct Case { TT theme; const char* price; bool interactable; };
    // With 1000 coins the line falls between 1,000 and 1,200. A price out of reach leaves the
    // button disabled, and the price is still shown.
    const Case cases[] = {
        {TT::Default, "", true},        // always owned
        {TT::Sushi, "500", true},
        {TT::Tropical, "1,000", true},  // a balance equal to the price can buy
        {TT::Ice, "1,200", false},
        {TT::Horror, "5,000", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ThemeManager::ThemeName(c.theme));
        ThemeShopPanel* panel = CounterScreens::Panel(c.theme);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(PriceOf(c.theme)->text(), c.price);
        EXPECT_EQ(panel->button->GetComponent<rt::Button>()->interactable(), c.interactable);
        auto* preview = panel->transform()->Find("Frame/Preview");
        ASSERT_NE(preview, nullptr);
        EXPECT_NE(preview->GetComponent<rt::Image>()->sprite, nullptr) << "a real picture";
    }
}

TEST_F(ShopFlow, BuyingWithExactlyEnoughCoinsDressesTheCounterAtOnce) {
    SetCoins(500);
    ThemeShopUIHandler* shop = OpenShop();
    ASSERT_NE(shop, nullptr);
    PressTheme(shop, TT::Sushi);
    ConfirmDialog* dialog = Dialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->priceBefore->text(), "500");
    EXPECT_EQ(dialog->priceAfter->text(), "0");
    s.Tap(dialog->yesButton.get());
    // Read straight after the tap: the coins are taken and the theme granted before the dialog and
    // the shop have closed.
    EXPECT_EQ(CoinManager::Instance()->Get(), 0);
    EXPECT_TRUE(ThemeManager::Instance()->HasTheme(TT::Sushi));
    EXPECT_EQ(ThemeManager::Instance()->CurrentTheme(), TT::Sushi);
    ASSERT_TRUE(s.WaitFor(ST::CounterScene, 120)) << "the shop closes once the dialog has gone";
    auto* changer = CounterScreens::One<CounterSceneManager>()->themeChanger.get();
    ASSERT_NE(changer, nullptr);
    EXPECT_EQ(changer->debugThemeType, TT::Sushi);
    // One purchase must announce one change; a second event would mean that the counter was told
    // to dress twice.
    EXPECT_EQ(themeEvents, 1);
    // On disk, not only in memory.
    rt::PlayerPrefs::Save();
}

TEST_F(ShopFlow, AnAnswerOtherThanYesOrABalanceGoneMeanwhileBuysNothing) {
    struct Case { const char* what; int coinsAtYes; const char* answer; };
    const Case cases[] = {
        {"No", 800, "No"},
        {"a tap outside", 800, "Outside"},
        {"Yes, but the balance fell below the price", 499, "Yes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetCoins(800);
        ThemeShopUIHandler* shop = OpenShop();
        ASSERT_NE(shop, nullptr);
        PressTheme(shop, TT::Sushi);
        ConfirmDialog* dialog = Dialog();
        ASSERT_NE(dialog, nullptr);
        // The balance changes while the dialog is open. In the last case it was opened with 800
        // coins, but only 499 are left at Yes, one short of the price of 500, so the balance has
        // to be checked again at the answer.
        SetCoins(c.coinsAtYes);
        const std::string answer = c.answer;
        if (answer == "Yes") s.Tap(dialog->yesButton.get());
        else if (answer == "No") s.Tap(dialog->noButton.get());
        else {
            // Five pixels in from the detector's lowest corner, to land on the detector and not on
            // the dialog's buttons.
            const rt::Vec2 corner = dialog->touchDetector->GetComponent<rt::RectTransform>()->ScreenRect().min() + rt::Vec2(5, 5);
            rt::Input::FeedPointerDown(0, corner);
            s.w.world.Step(2);
            rt::Input::FeedPointerUp(0, corner);
        }
        ASSERT_TRUE(s.WaitFor(ST::ThemeShopScene, 60));
        // Waits a further second after the shop is back, so that a close which comes late would
        // still be caught.
        s.w.world.Step(60);
        EXPECT_EQ(s.Current(), ST::ThemeShopScene) << "the shop stays open";
        EXPECT_EQ(CoinManager::Instance()->Get(), c.coinsAtYes);
        EXPECT_FALSE(ThemeManager::Instance()->HasTheme(TT::Sushi));
        EXPECT_EQ(ThemeManager::Instance()->CurrentTheme(), TT::Default);
        EXPECT_EQ(themeEvents, 0);
        // Returns to the counter, because the next case opens the shop from there. The event count
        // is never reset, so it must stay at zero through all the cases.
        s.PressBack();
        ASSERT_TRUE(s.WaitFor(ST::CounterScene, 60));
        s.w.world.Step(5);
    }
}

TEST_F(ShopFlow, TheCurrentThemeClosesTheShopWithoutAChange) {
    ThemeShopUIHandler* shop = OpenShop();
    ASSERT_NE(shop, nullptr);
    // Default is the theme in use, so its button leads straight back to the counter, with no
    // dialog to answer.
    PressTheme(shop, TT::Default);
    ASSERT_TRUE(s.WaitFor(ST::CounterScene, 60));
    EXPECT_EQ(themeEvents, 0);
}

// Every page's music is loaded once, however often the player pages, and let go when the
// shop closes; the counter's own hold on its music stays, so the counter plays on.
TEST_F(ShopFlow, PagingLoadsEachClipOnceAndLeavingKeepsTheCountersMusic) {
    rt::AudioSource* counterBgm = CounterScreens::One<CounterSceneManager>()->bgmAudioSource.get();
    ASSERT_NE(counterBgm, nullptr);
    rt::Ref<rt::AudioClip> counterClip = counterBgm->clip;
    ASSERT_TRUE(counterClip);
    // The baseline for the clip's users, taken before the shop opens; the later checks are
    // relative to it, so they hold however many there are.
    const int usersBefore = counterClip->dataUsers();
    ThemeShopUIHandler* shop = OpenShop();
    ASSERT_NE(shop, nullptr);
    // Pages 1 and 0 are visited twice, which would record their clips again if the shop did not
    // remember them.
    for (int page : {1, 2, 1, 0, 3, 0}) {
        shop->scrollSnap->GoToPage(page);
        s.w.world.Step(60);
    }
    EXPECT_TRUE(shop->bgmAudioSource->isPlaying());
    std::set<const rt::AudioClip*> distinct;
    for (const auto& c : shop->LoadedClips()) distinct.insert(c.get());
    EXPECT_EQ(distinct.size(), shop->LoadedClips().size()) << "a clip is recorded once";
    // The shop may load the very clip the counter is playing. It then counts as one more user, so
    // 1 becomes 2, and otherwise the number must not move.
    EXPECT_EQ(counterClip->dataUsers(), usersBefore + (distinct.count(counterClip.get()) ? 1 : 0));
    s.Tap(shop->closeButton.get());
    ASSERT_TRUE(s.WaitFor(ST::CounterScene, 60));
    s.w.world.Step(90);
    EXPECT_EQ(counterClip->dataUsers(), usersBefore);
    EXPECT_EQ(counterClip->loadState(), rt::AudioDataLoadState::Loaded);
    EXPECT_TRUE(counterBgm->isPlaying()) << "the counter's music is back";
}

// A purchase killed at any point: coins and themes on disk always add up, and nothing is free.
class PurchaseKill : public testing::DataTest {};

// Each case forks: the child carries out the purchase and is killed on the way, and the parent
// then judges by the disk alone. The child works on a copy of the memory, so nothing it changes
// reaches the parent except through saved files.
TEST_F(PurchaseKill, AKilledPurchaseNeverGrantsAFreeThemeNorLosesCoins) {
    struct Case { const char* killAt; bool bought; };
    // The kill comes as soon as a log line contains the text, so the wording of those lines is
    // part of this test. The save between "Save Coin Before" and "Save Coin After" is the turning
    // point: killed before it nothing is bought, after it everything is.
    const Case cases[] = {
        {"OnDialogClosed start", false},
        {"Save Coin Before", false},
        {"Save Coin After", true},
        {"(after the answer)", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.killAt);
        rt::PlayerPrefs::DeleteAll();
        rt::PlayerPrefs::SetInt(AppConst::PREFS_KEY_COIN, 500);
        // Saved before the fork, so the child starts from 500 coins that are already on disk.
        ASSERT_TRUE(rt::PlayerPrefs::Save());
        Tables(kNetaHeader);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            rt::Log::SetDebugEnabled(true);
            const std::string at = c.killAt;
            // The sink runs within the logging call, so the child stops at that very statement.
            // SIGKILL cannot be caught, so no destructor or exit handler gets to save anything
            // more.
            rt::Log::AddSink([at](const rt::LogLine& line) {
                if (line.text.find(at) != std::string::npos) ::kill(::getpid(), SIGKILL);
            });
            auto* go = rt::GameObject::Create("Panel");
            auto* panel = go->AddComponent<ThemeShopPanel>();
            panel->themeId = TT::Sushi;
            // The dialog's answer is made by hand and given to a lone panel, so the child needs no
            // scenes.
            DialogParam answer(DialogParam::DialogType::ThemeShop);
            answer.themeId = TT::Sushi;
            answer.price = 500;
            answer.dialogResultType = DialogParam::DialogResultType::YesButtonSelected;
            panel->OnDialogClosed(answer);
            ::kill(::getpid(), SIGKILL);
            _exit(1);
        }
        int status = 0;
        waitpid(child, &status, 0);
        // Proves that the child died by a signal; had it reached _exit, the status would be a
        // normal exit and the test would stop here.
        ASSERT_TRUE(WIFSIGNALED(status));
        rt::Application::ResetForTests();  // forget what is cached: read the disk
        // Points back to the directory the child wrote to, as the reset comes first and the
        // managers below must read those files.
        rt::DataDirectory::Set(world.dataDir());
        Tables(kNetaHeader);
        const int coins = CoinManager::Instance()->Get();
        const bool owned = ThemeManager::Instance()->HasTheme(TT::Sushi);
        EXPECT_EQ(owned, c.bought);
        // Coins and theme must be worth 500 together: 500 + 0 when nothing was bought, 0 + 500
        // when it was. A free theme would give 1000, and lost coins 0.
        EXPECT_EQ(coins + (owned ? 500 : 0), 500);
        const TT current = ThemeManager::Instance()->CurrentTheme();
        EXPECT_TRUE(ThemeManager::Instance()->HasTheme(current)) << "the current theme is always one the player owns";
    }
}

// The album's page fills every cell it can; an id without a row leaves its cell empty.
class AlbumRows : public testing::DataTest {};

TEST_F(AlbumRows, AMissingCollectionRowLeavesItsCellEmpty) {
    std::string rows = "id,neta1,neta2,neta3\n", neta = kNetaHeader;
    // Rows 1 to 11 each name one neta of their own, 1101 to 1111, and the page has twelve cells,
    // so only id 12 has no row.
    for (int id = 1; id <= 11; ++id) {
        rows += std::to_string(id) + "," + std::to_string(1100 + id) + ",0,0\n";
        neta += std::to_string(1100 + id) + ",1,Fish" + std::to_string(id) + ",1,1,0,0,0,0,0\n";
    }
    Tables(neta, kCharacters, kPacks, rows);
    auto* cell = rt::GameObject::Create("Cell");
    cell->AddComponent<rt::RectTransform>();
    cell->AddComponent<CollectionContent>();
    auto* go = rt::GameObject::Create("Page");
    go->AddComponent<rt::RectTransform>();
    auto* panel = go->AddComponent<CollectionPanel>();
    // The panel makes its cells from this one, so it is set before the first step.
    panel->content = cell;
    world.Step(2);
    ASSERT_EQ(panel->Cells().size(), 12u);
    for (size_t k = 0; k < 12; ++k) {
        auto* c = panel->Cells()[k].get();
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->gameObject()->name(), std::to_string(k + 1));
        // Cells count from 0 and ids from 1: cell 0 holds id 1 and cell 10 holds id 11. Cell 11
        // still exists and is named "12", but its collection keeps id 0.
        EXPECT_EQ(c->collection.id, k < 11 ? static_cast<int>(k + 1) : 0);
    }
    EXPECT_TRUE(world.log().Contains(rt::LogLevel::Error, "no collection row for id 12"));
    EXPECT_FALSE(panel->pageCompleteStamp);
}

}  // namespace
}  // namespace sushi
