/*
 * Drives the start screen through its logo states, its start button, its quit dialog and the first
 * content download. Tests either mark the content as downloaded before launching, which brings the
 * logo straight away, or leave it unmarked and serve it from a local HTTP server, which brings the
 * progress gauge. From there they tap, press keys or raise events, step the world until a state is
 * reached, and look at the objects by path. Waits on game time alone count frames, while waits on
 * the server also let real time pass.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "game/app/DeviceUtils.h"
#include "game/content/AssetBundleUpdateManager.h"
#include "game/menus/GaugeBar.h"
#include "game/menus/GaugeNumber.h"
#include "game/events/EventManager.h"
#include "runtime/content/ContentPaths.h"
#include "runtime/platform/DeviceInfo.h"
#include "runtime/platform/PlayerPrefs.h"
#include "runtime/scenefile/Resources.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/RectTransform.h"
#include "runtime/ui/SpriteAtlas.h"
#include "tests/game/menus/MenuFixture.h"
#include "tests/support/TestHttpServer.h"

namespace sushi::testing {
namespace {

using LS = LogoState;

// A path that finds nothing counts as inactive, so this can be polled while a scene is still
// opening or closing.
bool Active(const char* path) {
    rt::GameObject* go = Find(path);
    return go && go->activeInHierarchy();
}
// Falls back to Default when there is no start scene, which keeps it usable in waits that run
// across a scene change.
LS State() { return Start() ? Start()->currentLogoState() : LS::Default; }

// Steps until `pred` with a short real pause a frame: the loopback server is a real thread, and a
// fast build would otherwise run out of frames before it answers.
bool RunUntilServed(rt::testing::World& world, const std::function<bool()>& pred, int maxFrames = 5000) {
    // The default 5000 frames sleep 2 ms each, so the server has at least 10 s of real time to
    // answer.
    for (int i = 0; i < maxFrames; ++i) {
        if (pred()) return true;
        world.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // The last step may have been the one that met the condition, so it is tested once more.
    return pred();
}

// Call it after building the World and before LaunchToStart: both flags have to be in place when
// the start screen decides between the gauge and the logo.
void MarkContentDownloaded() {
    rt::PlayerPrefs::SetInt(AppConst::PREFS_KEY_INITIAL_CONTENT_DOWNLOAD_DONE, 1);
    rt::PlayerPrefs::SetInt(AppConst::PREFS_KEY_LATEST_VER_AB_DOWNLOAD_DONE, 1);
    rt::PlayerPrefs::Save();
}

TEST(StartScreen, WithTheContentInPlaceTheLogoComesAtOnceAndAPressHidesItEarly) {
    rt::testing::World world;
    MarkContentDownloaded();
    ASSERT_TRUE(LaunchToStart(world));
    world.Step();
    EXPECT_FALSE(Active("Canvas/ProgressPanel")) << "no gauge on a later launch";
    EXPECT_FALSE(Active("Canvas/StartButton"));
    ASSERT_TRUE(world.RunUntil([] { return State() == LS::LogoShown; }, 120));
    // Taken as soon as the logo is seen, so the elapsed time below shows that the press, and not
    // the timer, sent it away.
    const float shownAt = rt::Time::time();

    rt::Input::FeedPointerDown(0, {640, 500});
    world.Step(3);
    rt::Input::FeedPointerUp(0, {640, 500});
    EXPECT_EQ(State(), LS::HidingLogo);
    ASSERT_TRUE(world.RunUntil([] { return Active("Canvas/StartButton"); }, 120));
    EXPECT_EQ(State(), LS::LogoHidden);
    EXPECT_LT(rt::Time::time() - shownAt, StartScene::DURATION_OF_SHOWING_LOGO);

    // The 5 s timer was dropped with the press: nothing stirs the logo later.
    world.Step(60 * 6);
    EXPECT_EQ(State(), LS::LogoHidden);
    EXPECT_FALSE(Find("Canvas/LogoPanel")->GetComponent<rt::Animator>()->GetBool("IsLogoShown"));

    // Out of the way of "Tap to start", the title stays: smaller, wholly on screen, in the top half.
    const rt::UIRect title = Find("Canvas/LogoPanel/LogoE")->GetComponent<rt::RectTransform>()->ScreenRect();
    const rt::UIRect start = Find("Canvas/StartButton/Button")->GetComponent<rt::RectTransform>()->ScreenRect();
    const rt::Vec2 screen = rt::Canvas::screenSize();
    EXPECT_TRUE(Active("Canvas/LogoPanel/LogoE"));
    EXPECT_GT(title.width, 0.3f * screen.x) << "still a title, not a speck";
    EXPECT_TRUE(title.xMin() >= 0 && title.xMax() <= screen.x && title.yMax() <= screen.y) << title.x << "," << title.y;
    // Screen y grows upwards, so a lower edge above the middle puts the whole title in the top
    // half: above 360 on a screen 720 high.
    EXPECT_GT(title.yMin(), 0.5f * screen.y);
    const rt::UIRect overlap = title.Intersect(start);
    // Both sides must be positive for a real overlap; rectangles that share only an edge, or only
    // a range of x or y, pass.
    EXPECT_FALSE(overlap.width > 0 && overlap.height > 0) << "the title covers the start button";
}

TEST(StartScreen, TheLogoGoesByItselfAfterFiveSecondsAndStartOpensTheCounter) {
    rt::testing::World world;
    MarkContentDownloaded();
    ASSERT_TRUE(LaunchToStart(world));
    ASSERT_TRUE(world.RunUntil([] { return State() == LS::LogoShown; }, 120));
    const float shownAt = rt::Time::time();
    // Seven seconds of frames for a five second timer, so a late change fails on the measured time
    // below rather than by running out of frames.
    ASSERT_TRUE(world.RunUntil([] { return State() == LS::HidingLogo; }, 60 * 7));
    EXPECT_NEAR(rt::Time::time() - shownAt, StartScene::DURATION_OF_SHOWING_LOGO, 1.0);
    ASSERT_TRUE(world.RunUntil([] { return Active("Canvas/StartButton"); }, 120));
    world.Step(30);  // the button's entrance

    // The title music plays, and start plays its sound over the way to the counter.
    auto* music = Find("BGM") ? Find("BGM")->GetComponent<rt::AudioSource>() : nullptr;
    ASSERT_NE(music, nullptr);
    ASSERT_NE(music->clip.get(), nullptr);
    EXPECT_GT(music->clip->length(), 5.0f);
    EXPECT_TRUE(music->isPlaying());
    // Held as a Ref because the tap may take the scene's objects away; the check after the tap
    // relies on it turning false once its object is destroyed.
    rt::Ref<rt::AudioSource> startSound(Find("StartSound")->GetComponent<rt::AudioSource>());
    ASSERT_NE(startSound->clip.get(), nullptr);
    EXPECT_FALSE(startSound->isPlaying());

    // Switched on only now, so that the count below covers the two presses.
    rt::Log::SetDebugEnabled(true);
    TapObject(world, "Canvas/StartButton/Button");
    ASSERT_TRUE(startSound);
    EXPECT_TRUE(startSound->isPlaying());
    TapObject(world, "Canvas/StartButton/Button");  // a second press changes nothing
    EXPECT_EQ(StateManager::Instance()->GetCurrentRequestedAssetBundleScene(), ST::CounterScene);
    int requests = 0;
    for (const auto& line : world.log().Lines()) requests += line.text.find("GoToNextScene: CounterScene") != std::string::npos;
    EXPECT_EQ(requests, 1);
    EXPECT_TRUE(Start()->GetComponent<StartAnimationController>()->byebyeStarted());
}

// The pictures of the start screen and its dialog are the atlases' of the device's variant.
TEST(StartScreen, ItsPicturesComeFromTheAtlasesOfTheScreenVariant) {
    struct Case { int width, height; const char* variant; };
    // The small screen pins the variant by name. The null entry takes whatever DeviceUtils picks
    // for 1280x720, so that case checks that the pictures agree with the choice, not which choice
    // is made.
    for (const Case& c : {Case{640, 480, "ld"}, Case{1280, 720, nullptr}}) {
        SCOPED_TRACE(c.width);
        rt::DeviceFacts facts = rt::DeviceInfo::Get();
        facts.screenWidth = c.width, facts.screenHeight = c.height;
        rt::DeviceInfo::Set(facts);
        {
            rt::testing::World world;
            // The variant is cached, so it has to be worked out afresh from the facts just set,
            // before the launch loads its pictures.
            DeviceUtils::ResetCache();
            const std::string variant = c.variant ? c.variant : DeviceUtils::ScreenVariantName(DeviceUtils::GetScreenVariant());
            MarkContentDownloaded();
            ASSERT_TRUE(LaunchToStart(world));
            ASSERT_TRUE(world.RunUntil([] { return State() == LS::LogoShown; }, 120));
            auto* start = rt::Resources::Load<rt::SpriteAtlas>("SpriteAtlases/Start." + variant);
            ASSERT_NE(start, nullptr);
            auto sprite = [](const char* path) { return Find(path)->GetComponent<rt::Image>()->sprite; };
            EXPECT_EQ(sprite("Canvas/LogoPanel/LogoE"), start->GetSprite("logo_e"));
            EXPECT_EQ(sprite("Canvas/LogoPanel/LogoJ"), start->GetSprite("logo_j"));
            EXPECT_EQ(sprite("Canvas/StartButton/Button"), start->GetSprite("btn_start"));
            EXPECT_EQ(sprite("Canvas/ProgressPanel/Gauge/Percent"), start->GetSprite("DL_%"));
            const auto& digits = Find("Canvas/ProgressPanel/Gauge")->GetComponent<GaugeNumber>()->numberImages;
            ASSERT_EQ(digits.size(), 10u);
            // The images are indexed by the digit they show, so entry 7 must be the picture of a
            // seven.
            EXPECT_EQ(digits[7], start->GetSprite("DL_7"));

            PressBack(world);
            ASSERT_TRUE(world.RunUntil([] { return Dialog() != nullptr && Active("Dialog/Frame/EndApp"); }, 120));
            world.Step(2);
            auto* dialog = rt::Resources::Load<rt::SpriteAtlas>("SpriteAtlases/ConfirmDialog." + variant);
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(sprite("Dialog/Frame"), dialog->GetSprite("dialog_frame"));
            EXPECT_EQ(sprite("Dialog/Frame/YesButton"), dialog->GetSprite("button_dialog_yes"));
            EXPECT_EQ(sprite("Dialog/Frame/NoButton"), dialog->GetSprite("button_dialog_no"));
        }
        // Runs after the World is gone; without both resets the next test would inherit this
        // screen and its cached variant.
        rt::DeviceInfo::Reset();
        DeviceUtils::ResetCache();
    }
}

TEST(StartScreen, TheBackKeyAsksBeforeQuitting) {
    rt::testing::World world;
    MarkContentDownloaded();
    ASSERT_TRUE(LaunchToStart(world));
    PressBack(world);
    ASSERT_TRUE(world.RunUntil([] { return Dialog() != nullptr && Active("Dialog/Frame/EndApp"); }, 120));
    TapObject(world, "Dialog/Frame/NoButton");
    ASSERT_TRUE(world.RunUntil([] { return Current() == ST::StartScene; }, 120));
    EXPECT_FALSE(rt::Application::quitRequested());

    PressBack(world);
    // The dialog has to open a second time, which shows that answering No left the back key
    // working.
    ASSERT_TRUE(world.RunUntil([] { return Dialog() != nullptr && Active("Dialog/Frame/YesButton"); }, 120));
    TapObject(world, "Dialog/Frame/YesButton");
    EXPECT_TRUE(rt::Application::quitRequested());
}

TEST(StartScreen, TheWindowsCloseButtonAsksFirstAndClosesWhenAskedAgain) {
    rt::testing::World world;
    MarkContentDownloaded();
    ASSERT_TRUE(LaunchToStart(world));
    rt::Application::RequestClose();
    EXPECT_FALSE(rt::Application::quitRequested());
    ASSERT_TRUE(world.RunUntil([] { return Dialog() != nullptr && Active("Dialog/Frame/EndApp"); }, 120));
    // This second request arrives while the question is still open and counts as the answer: the
    // application quits without a button being pressed.
    rt::Application::RequestClose();
    EXPECT_TRUE(rt::Application::quitRequested());
}

TEST(StartScreen, AFailedCounterLoadReloadsTheStartScreen) {
    rt::testing::World world;
    MarkContentDownloaded();
    ASSERT_TRUE(LaunchToStart(world));
    // Watches the original scene object. The start screen is current both before and after the
    // failure, so only the death of this object and the arrival of another prove a reload.
    rt::Ref<StartScene> first = Start();
    // The counter's load was asked for and failed: the loader reports, then announces it.
    StateManager::Instance()->Request(StateManager::SceneManagementAPI::GoToNextScene, first.get());
    world.Step(2);
    StateManager::Instance()->OnLoadingAssetBundleSceneFinished(ST::CounterScene, true);
    EventManager::Instance()->TriggerEvent(AppConst::EVENT_ASSET_BUNDLE_LOADING_ERROR);
    ASSERT_TRUE(world.RunUntil([&] { return !first.get() && Start() && Current() == ST::StartScene; }, 240));
}

// A first launch against a server whose manifest cannot be had: the offline notice, and a retry
// a second after each dismissal, until the server answers.
TEST(StartScreen, AFailedFirstDownloadOffersTheOfflineNoticeAndRetriesUntilItWorks) {
    // Declared before the World, so it is destroyed after it and outlives all requests the game
    // makes.
    rt::testing::TestHttpServer server(rt::ContentPaths::BakedServerDir());
    ASSERT_TRUE(server.running());
    const std::string manifest = "/quillamber/assets/v6/Linux/Linux";
    server.SetFault(manifest, rt::testing::TestHttpServer::Fault::NotFound);
    // The fault and the address are both set before the launch, so the very first check already
    // fails. The content is deliberately not marked as downloaded here.
    rt::CommandLine::Set("content-url", server.Url());
    rt::testing::World world;
    ASSERT_TRUE(LaunchToStart(world));

    // The first check fails, and so does the retry after attempt 0. Attempt 1 clears the fault
    // before dismissing the notice, so the third check gets through and the loop ends with a
    // download under way.
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        ASSERT_TRUE(RunUntilServed(world, [] { return Current() == ST::ConfirmDialog && Active("Dialog/Frame/Offline"); }));
        EXPECT_EQ(State(), LS::InitialDownloadingFailure);
        EXPECT_FALSE(Active("Canvas/ProgressPanel"));
        EXPECT_FALSE(Start()->isListeningForUpdateFinished()) << "one handler per check, never stacked";
        if (attempt == 1) server.ClearFaults();
        TapObject(world, "Dialog/Frame/YesButton");
        ASSERT_TRUE(world.RunUntil([] { return Current() == ST::StartScene; }, 120));
        EXPECT_EQ(State(), LS::InitialDownloadingFailure) << "the retry waits a second";
        // 90 frames are a second and a half, enough for the one second pause before the retry.
        ASSERT_TRUE(world.RunUntil([] { return State() == LS::InitialDownloading; }, 90));
        EXPECT_TRUE(Active("Canvas/ProgressPanel"));
        EXPECT_TRUE(Start()->isListeningForUpdateFinished());
    }

    // The bar under the digits fills as they count.
    auto* bar = Find("Canvas/ProgressPanel/Bar")->GetComponent<GaugeBar>();
    ASSERT_NE(bar, nullptr);
    // The fill's width as a share of its parent's: 50 units in a track of 200 give 0.25, which
    // belongs to a gauge of 25. A track without width gives -1, which fails the comparison instead
    // of dividing by zero.
    auto fillShare = [&] {
        const float track = bar->fill->transform()->parent()->GetComponent<rt::RectTransform>()->rect().width;
        return track > 0 ? bar->fill->rect().width / track : -1.0f;
    };
    std::vector<int> shown;
    // The condition doubles as a sampler, noting the gauge once a frame while the download runs.
    // It returns a bool, so only EXPECT checks can be used inside it.
    ASSERT_TRUE(RunUntilServed(world, [&] {
        if (State() == LS::InitialDownloading) {
            const int n = Find("Canvas/ProgressPanel/Gauge")->GetComponent<GaugeNumber>()->Number();
            shown.push_back(n);
            if (n >= 0) {
                // The tolerance is just over one percent, so the bar may be one count away from
                // the digits but not two.
                EXPECT_NEAR(fillShare(), n / 100.0f, 0.011f) << n;
            }
        }
        return State() == LS::InitialDownloadingSuccess;
    }));
    world.Step();
    EXPECT_EQ(Find("Canvas/ProgressPanel/Gauge")->GetComponent<GaugeNumber>()->Number(), 100);
    EXPECT_NEAR(fillShare(), 1.0f, 1e-3f);
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end())) << "the gauge only counts up";
    // A negative reading skips the bar comparison above but is still in the list, so it fails
    // here.
    for (int n : shown) EXPECT_TRUE(n >= 0 && n <= 100) << n;
    EXPECT_TRUE(AssetBundleUpdateManager::Instance()->IsInitialContentDownloadDone());
    ASSERT_TRUE(world.RunUntil([] { return State() == LS::LogoShown; }, 180));
    EXPECT_FALSE(Active("Canvas/ProgressPanel"));
}

}  // namespace
}  // namespace sushi::testing
