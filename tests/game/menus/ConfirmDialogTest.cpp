/*
 * Drives the confirm dialog from a freshly launched start screen, with taps and key presses going
 * through the input layer. Each test enters through Open, which pushes the dialog with a parameter
 * map and waits until it is up, and leaves through Closed, which waits until the start scene is
 * back. An answer is read from two places: the callback fills a list, and the shared DialogParam
 * keeps the result after the dialog is gone.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/data/CoinManager.h"
#include "runtime/ui/Text.h"
#include "tests/game/menus/MenuFixture.h"

namespace sushi::testing {
namespace {

using DT = DialogParam::DialogType;
using DR = DialogParam::DialogResultType;

// The start screen over a fresh launch, with a dialog pushed from it.
class DialogTest : public ::testing::Test {
protected:
    // A failed launch stops here, and googletest then skips the test body, so Start() is not used
    // without a start scene.
    void SetUp() override { ASSERT_TRUE(LaunchToStart(world)); }

    void Open(TransitionParam param) {
        param["SceneType"] = ST::ConfirmDialog;
        StateManager::Instance()->Request(StateManager::SceneManagementAPI::PushScene, Start(), std::move(param));
        // The scene type and the dialog object are both awaited, because callers look up its
        // children right after. A failed assertion returns from this helper only; the calling test
        // runs on.
        ASSERT_TRUE(world.RunUntil([] { return Current() == ST::ConfirmDialog && Dialog() != nullptr; }, 120));
        world.Step();
    }
    void Open(DT type) {
        // Kept in the fixture as well as in the map, so the test can read the result after the
        // pop.
        param = std::make_shared<DialogParam>(type);
        Open(TransitionParam{{"dialogParam", param}, {"Callback", Recorder()}});
    }
    // Copies the result out at each call, so the list shows how often the callback ran, which the
    // single field in param cannot.
    DialogCallback Recorder() {
        return [this](const DialogParam& p) { answers.push_back(p.dialogResultType); };
    }
    bool Closed() {
        // Waiting for the object to be gone too keeps the next Open in a loop from finding the old
        // dialog.
        return world.RunUntil([] { return Current() == ST::StartScene && Dialog() == nullptr; }, 120);
    }
    static bool Active(const char* path) {
        // A missing object reads as inactive.
        rt::GameObject* go = Find(path);
        return go && go->activeInHierarchy();
    }

    rt::testing::World world;
    std::shared_ptr<DialogParam> param;
    std::vector<DR> answers;
};

TEST_F(DialogTest, ShowsTheMessageOfItsKind) {
    struct Case {
        DT type;
        const char* shown;
        bool noButton;
    };
    const Case cases[] = {
        {DT::QuitApp, "Dialog/Frame/EndApp", true},
        {DT::ReturnToStart, "Dialog/Frame/ReturnToStart", true},
        {DT::Offline, "Dialog/Frame/Offline", false},
        {DT::ThemeShop, "Dialog/Frame/Price", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        Open(c.type);
        for (const char* kind : {"Dialog/Frame/EndApp", "Dialog/Frame/ReturnToStart", "Dialog/Frame/Offline", "Dialog/Frame/Price"})
            EXPECT_EQ(Active(kind), std::string(kind) == c.shown) << kind;
        EXPECT_TRUE(Active("Dialog/Frame/YesButton"));
        EXPECT_EQ(Active("Dialog/Frame/NoButton"), c.noButton);
        if (!c.noButton) {
            EXPECT_EQ(Find("Dialog/Frame/YesButton")->GetComponent<rt::RectTransform>()->anchoredPosition().x, 0)
                << "the single button sits in the middle";
        }
        PressBack(world);
        ASSERT_TRUE(Closed());
    }
}

TEST_F(DialogTest, ThemePriceShowsTheBalanceBeforeAndAfter) {
    struct Case {
        int balance, price;
        const char *before, *after;
    };
    // The second case crosses a thousand, so it also covers the separator: 1500 - 100 is shown as
    // "1,400".
    const Case cases[] = {{150, 100, "150", "50"}, {1500, 100, "1,500", "1,400"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        auto* coins = CoinManager::Instance();
        // Empties the balance first, so the 150 of the first case cannot count toward the 1500 of
        // the second.
        coins->Use(coins->Get());
        coins->Save(c.balance);
        param = std::make_shared<DialogParam>(DT::ThemeShop);
        param->price = c.price;
        Open(TransitionParam{{"dialogParam", param}});
        EXPECT_EQ(Find("Dialog/Frame/Price/PriceBefore")->GetComponent<rt::Text>()->text(), c.before);
        EXPECT_EQ(Find("Dialog/Frame/Price/PriceAfter")->GetComponent<rt::Text>()->text(), c.after);
        PressBack(world);
        ASSERT_TRUE(Closed());
    }
}

TEST_F(DialogTest, EveryWayOutAnswersOnceAndPops) {
    struct Case {
        const char* what;
        DT type;
        const char* tap;  // null: the back key
        DR expected;
    };
    const Case cases[] = {
        {"yes", DT::QuitApp, "Dialog/Frame/YesButton", DR::YesButtonSelected},
        {"no", DT::QuitApp, "Dialog/Frame/NoButton", DR::NoButtonSelected},
        {"outside the frame", DT::ReturnToStart, nullptr, DR::Canceled},
        {"back key", DT::ReturnToStart, nullptr, DR::Canceled},
        {"outside the offline notice", DT::Offline, nullptr, DR::Canceled},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The fixture lives through all the cases; without this the count of one below would
        // include earlier answers.
        answers.clear();
        Open(c.type);
        if (c.tap) TapObject(world, c.tap);
        else if (std::string(c.what).starts_with("outside")) Tap(world, {20, 20});
        else PressBack(world);
        ASSERT_TRUE(Closed());
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0], c.expected);
        EXPECT_EQ(param->dialogResultType, c.expected) << "the caller's record holds the answer";
    }
}

TEST_F(DialogTest, TwoInputsInOneFrameAnswerOnce) {
    Open(DT::QuitApp);
    const rt::Vec2 yes = CentreOf(Find("Dialog/Frame/YesButton"));
    rt::Input::FeedPointerDown(0, yes);
    world.Step();
    rt::Input::FeedPointerUp(0, yes);
    rt::Input::FeedKey(rt::KeyCode::Escape, true);  // the release and the back key land together
    world.Step();
    rt::Input::FeedKey(rt::KeyCode::Escape, false);
    ASSERT_TRUE(Closed());
    // Only the count is checked; either input may be the one that wins.
    ASSERT_EQ(answers.size(), 1u);
}

TEST_F(DialogTest, WithoutADescriptionTheCallbackStillGetsTheRealAnswer) {
    // No dialogParam in the map, so the callback is the only place the answer can be read.
    Open(TransitionParam{{"Callback", Recorder()}});
    PressBack(world);
    ASSERT_TRUE(Closed());
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0], DR::Canceled) << "a cancel never reads as the zero value, yes";
}

TEST_F(DialogTest, ACallbackOfTheWrongTypeIsLoggedAndTheButtonsStillWork) {
    param = std::make_shared<DialogParam>(DT::QuitApp);
    // A string sits where a DialogCallback is expected; the result can then be seen only through
    // the shared param.
    Open(TransitionParam{{"dialogParam", param}, {"Callback", std::string("not a callback")}});
    EXPECT_TRUE(world.log().Contains(rt::LogLevel::Error, "Callback"));
    TapObject(world, "Dialog/Frame/NoButton");
    ASSERT_TRUE(Closed());
    EXPECT_EQ(param->dialogResultType, DR::NoButtonSelected);
}

TEST_F(DialogTest, WithoutCallbackItStillCloses) {
    param = std::make_shared<DialogParam>(DT::ReturnToStart);
    Open(TransitionParam{{"dialogParam", param}});
    TapObject(world, "Dialog/Frame/YesButton");
    ASSERT_TRUE(Closed());
    EXPECT_EQ(param->dialogResultType, DR::YesButtonSelected);
}

}  // namespace
}  // namespace sushi::testing
