/*
 * Opens the photo album from the counter and checks its page arithmetic, reveal timing, stamps,
 * closing paths, page dots and photo loading. The flow tests first leave state behind, such as
 * collected ids, a photo file with its PlayerPrefs key, or justCollectedId, then tap the album
 * button and step frames while they read cells and panels. Frame counts stand for time at 60
 * frames a second. Pages count from zero in PageIndexOf and PageCount but from one in
 * CollectionPanel, so going from an id to its panel takes a + 1.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "game/data/CollectionLogicHandler.h"
#include "game/menus/CollectionContent.h"
#include "game/menus/CollectionPanel.h"
#include "game/menus/CollectionPhoto.h"
#include "game/menus/PageCount.h"
#include "runtime/platform/DataDirectory.h"
#include "runtime/platform/PlayerPrefs.h"
#include "runtime/render/ImageConversion.h"
#include "runtime/render/Texture2D.h"
#include "tests/game/menus/CounterScreensHarness.h"
#include "tests/support/PngBytes.h"

namespace sushi {
namespace {

using testing::CounterScreens;
using testing::ST;
namespace fs = std::filesystem;

// A square of one opaque colour. The side is a parameter so that a test can recognise its own
// photo by the width after loading.
std::vector<uint8_t> PhotoPng(int side = 64) {
    rt::Texture2D tex(side, side);
    std::vector<rt::Color32> px(static_cast<size_t>(side) * side, rt::Color32{255, 138, 92, 255});
    tex.SetPixels32(px);
    return rt::ImageConversion::EncodeToPNG(tex);
}

// Replaces a file that is already there and creates the folders above it. The stream is a
// temporary, so the file is flushed and closed before the function returns and can be read at
// once.
void WriteFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// What the completion scene leaves for an entry: its photo and the file key.
void TakePhoto(int id, const std::vector<uint8_t>& png = PhotoPng()) {
    WriteFile(rt::DataDirectory::Path() / CollectionLogicHandler::PhotoRelativePath(id), png);
    rt::PlayerPrefs::SetString(AppConst::PREFS_PREFIX_KEY_COLLECTION_FILE + std::to_string(id),
                               CollectionLogicHandler::PhotoFileName(id));
}

// Cells are found by object name, which is the id in decimal. An object outside a scene is skipped
// even when its name matches. Null means that no such cell exists at the moment, so timed tests
// poll for it.
CollectionContent* Cell(int id) {
    for (auto* c : rt::Object::FindAllOfType<CollectionContent>())
        if (c->gameObject()->scene() && c->gameObject()->name() == std::to_string(id)) return c;
    return nullptr;
}

// Takes the page counted from one: entries 1 to 12 are on page 1, while PageIndexOf gives 0 for
// them.
CollectionPanel* PanelOfPage(int page) {
    for (auto* p : rt::Object::FindAllOfType<CollectionPanel>())
        if (p->gameObject()->scene() && p->page == page) return p;
    return nullptr;
}

TEST(CollectionsAlbum, AnEntryLivesOnPageIdMinusOneDivTwelve) {
    struct Case { int id, page; };
    // Both edges of a page are tried: (12 - 1) / 12 is 0 and (13 - 1) / 12 is 1, where a plain id
    // / 12 would already put 12 on the second page.
    for (const auto& c : {Case{1, 0}, Case{12, 0}, Case{13, 1}, Case{24, 1}, Case{108, 8}})
        EXPECT_EQ(CollectionsUIHandler::PageIndexOf(c.id), c.page) << c.id;
}

// Each test gets a fresh fixture, so matchEnded starts at zero. It counts how often the album
// reports the end of a match, which must be once per visit however the album is closed.
class AlbumFlow : public ::testing::Test {
protected:
    CounterScreens s;
    int matchEnded = 0;
    void SetUp() override {
        // A fatal failure here makes gtest skip the test body, so the tests can rely on an open
        // counter.
        ASSERT_TRUE(s.Open());
        EventManager::Instance()->StartListening(AppConst::EVENT_ON_COLLECTION_MATCH_HANDLE_ENDED, [this] { ++matchEnded; });
    }
    // The state the completion scene leaves after a match, and the album opened on it.
    CollectionsUIHandler* OpenOnMatch(int id) {
        // The photo and the id must be in place before the tap, because the album is opened on
        // this match. Returns null if the scene does not come up; the extra frame lets the album
        // run its first update.
        TakePhoto(id);
        CollectionLogicHandler::Instance()->justCollectedId = id;
        s.Tap(CounterScreens::CounterButton("Button_Zukan"));
        if (!s.WaitFor(ST::CollectionsScene)) return nullptr;
        s.w.world.Step(1);
        return CounterScreens::One<CollectionsUIHandler>();
    }
    // The condition is tested before the first step, so one that already holds gives 0. One that
    // never holds gives maxFrames / 60, 10 seconds by default, which then fails the caller's
    // comparison instead of hanging.
    float SecondsUntil(const std::function<bool()>& pred, int maxFrames = 60 * 10) {
        int frames = 0;
        while (!pred() && frames < maxFrames) {
            s.w.world.Step(1);
            ++frames;
        }
        return static_cast<float>(frames) / 60.0f;
    }
};

// The whole road: a served plate that matches a recipe is photographed, the album opens on its
// own when the customer leaves, reveals the photo, keeps the entry and closes itself.
TEST_F(AlbumFlow, AMatchedPlateAppearsInTheAlbumAfterItsReveal) {
    CollectionsUIHandler* album = nullptr;
    // A served plate need not match a recipe, so up to four customers are served, each followed by
    // at most 240 frames, or 4 seconds, for the album to open by itself.
    for (int visit = 0; visit < 4 && !album; ++visit) {
        ASSERT_TRUE(s.w.ServeOneCustomer()) << s.w.Log("Collection");
        if (s.WaitFor(ST::CollectionsScene, 240)) {
            s.w.world.Step(1);  // its first frame
            album = CounterScreens::One<CollectionsUIHandler>();
        }
    }
    ASSERT_NE(album, nullptr) << "no plate of four matched a recipe";
    const int id = album->matchedCollectionId;
    ASSERT_GT(id, 0);
    // The photo is on disk before the entry counts as collected; the entry is marked only in the
    // course of the reveal.
    EXPECT_FALSE(CollectionLogicHandler::Instance()->IsCollected(id));
    EXPECT_TRUE(fs::exists(rt::DataDirectory::Path() / CollectionLogicHandler::PhotoRelativePath(id)));
    ASSERT_TRUE(s.w.world.RunUntil([id] { return Cell(id) && Cell(id)->HasPhoto(); }, 60 * 8));
    EXPECT_EQ(CounterScreens::One<CollectionsUIHandler>()->hss->currentPage(), CollectionsUIHandler::PageIndexOf(id));
    ASSERT_TRUE(s.WaitFor(ST::CounterScene, 60 * 9));
    EXPECT_TRUE(CollectionLogicHandler::Instance()->IsCollected(id));
    EXPECT_EQ(matchEnded, 1);
    // Next time the album shows it among the others at once.
    s.w.world.Step(30);
    s.Tap(CounterScreens::CounterButton("Button_Zukan"));
    ASSERT_TRUE(s.WaitFor(ST::CollectionsScene));
    s.w.world.Step(2);
    ASSERT_NE(Cell(id), nullptr);
    EXPECT_TRUE(Cell(id)->HasPhoto());
    // Opened by its button with no new match, the album has nothing to reveal.
    EXPECT_EQ(CounterScreens::One<CollectionsUIHandler>()->matchedCollectionId, 0);
}

TEST_F(AlbumFlow, TheRevealWaitsForTheScrollOnLaterPages) {
    struct Case { int id; float effect, photo, end; };
    // The end of a reveal shows the page's stamp, when the other eleven are collected.
    for (const Case& c : {Case{5, 0.0f, 1.0f, 4.0f}, Case{17, 1.5f, 2.5f, 7.0f}}) {
        SCOPED_TRACE(c.id);
        const int first = CollectionPanel::FirstIdOfPage(CollectionsUIHandler::PageIndexOf(c.id) + 1);
        // Collects the other eleven entries of the page, for 17 those from 13 to 24 without 17
        // itself, so that the reveal completes the page and the stamp marks its end.
        for (int id = first; id < first + 12; ++id)
            if (id != c.id) CollectionLogicHandler::Instance()->SetCollected(id);
        ASSERT_NE(OpenOnMatch(c.id), nullptr);
        CollectionContent* cell = nullptr;
        ASSERT_TRUE(s.w.world.RunUntil([&] { return (cell = Cell(c.id)) != nullptr; }, 5));
        CollectionPanel* panel = PanelOfPage(CollectionsUIHandler::PageIndexOf(c.id) + 1);
        ASSERT_NE(panel, nullptr);
        rt::Ref<CollectionContent> ref(cell);
        const float effect = SecondsUntil([&] { return ref->effect->activeSelf(); });
        // Each wait starts where the one before stopped, so the times are added up to stay
        // relative to the same start.
        const float photo = effect + SecondsUntil([&] { return ref->HasPhoto(); });
        EXPECT_FALSE(panel->pageCompleteStamp->activeSelf()) << "the stamp waits for the reveal";
        const float end = photo + SecondsUntil([&] { return panel->pageCompleteStamp->activeSelf(); });
        EXPECT_NEAR(effect, c.effect, 0.05f);
        EXPECT_NEAR(photo, c.photo, 0.05f);
        EXPECT_NEAR(end, c.end, 0.05f);
        ASSERT_TRUE(s.WaitFor(ST::CounterScene, 60 * 9));
        s.w.world.Step(10);
    }
}

TEST_F(AlbumFlow, APageStampsItselfOnlyWhenItsEntriesAreCollected) {
    for (int id = 1; id <= 12; ++id) CollectionLogicHandler::Instance()->SetCollected(id);
    // Eleven of twelve: one missing entry must be enough to withhold the stamp.
    for (int id = 13; id <= 23; ++id) CollectionLogicHandler::Instance()->SetCollected(id);  // 24 missing
    s.Tap(CounterScreens::CounterButton("Button_Zukan"));
    ASSERT_TRUE(s.WaitFor(ST::CollectionsScene));
    s.w.world.Step(2);
    EXPECT_TRUE(PanelOfPage(1)->pageCompleteStamp->activeSelf());
    // A page that was complete before the visit shows its stamp without the effect.
    EXPECT_FALSE(PanelOfPage(1)->stampEffect->activeSelf());
    EXPECT_FALSE(PanelOfPage(2)->pageCompleteStamp->activeSelf());
    // A complete page that does not hold the entry being revealed shows no stamp that visit.
    s.PressBack();
    ASSERT_TRUE(s.WaitFor(ST::CounterScene));
    s.w.world.Step(5);
    // Entry 30 has page index 29 / 12 = 2, so the reveal happens on page 3 while page 1 is
    // complete.
    ASSERT_NE(OpenOnMatch(30), nullptr);
    s.w.world.Step(2);
    EXPECT_FALSE(PanelOfPage(1)->pageCompleteStamp->activeSelf());
}

TEST_F(AlbumFlow, ClosingEarlyLeavesTheEntryUncollectedAndTheCounterGoesOn) {
    struct Case { const char* how; bool backKey; };
    for (const Case& c : {Case{"the close button", false}, Case{"the back key", true}}) {
        SCOPED_TRACE(c.how);
        // Both cases share one fixture, so the count is reset. They can also share entry 13, since
        // an early close leaves it uncollected.
        matchEnded = 0;
        CollectionsUIHandler* album = OpenOnMatch(13);
        ASSERT_NE(album, nullptr);
        // Two seconds in, the reveal is under way but not finished: on this page the photo appears
        // after about 2.5 seconds.
        s.w.world.Step(120);
        if (c.backKey) s.PressBack();
        else s.Tap(album->closeButton.get());
        ASSERT_TRUE(s.WaitFor(ST::CounterScene, 30));
        EXPECT_EQ(matchEnded, 1);
        EXPECT_EQ(CollectionLogicHandler::Instance()->justCollectedId, 0) << "the counter does not open it again";
        // The 8.5 s timer of the closed album never marks the entry.
        s.w.world.Step(60 * 9);
        // 540 frames are 9 seconds, enough to pass the moment at which the timer would have fired.
        EXPECT_FALSE(CollectionLogicHandler::Instance()->IsCollected(13));
        EXPECT_TRUE(fs::exists(rt::DataDirectory::Path() / CollectionLogicHandler::PhotoRelativePath(13)))
            << "the photo stays for a later match";
        EXPECT_EQ(matchEnded, 1);
    }
}

TEST_F(AlbumFlow, ACloseAndABackKeyInOneFrameCloseOnce) {
    CollectionsUIHandler* album = OpenOnMatch(13);
    ASSERT_NE(album, nullptr);
    s.w.world.Step(30);
    const rt::Vec2 at = album->closeButton->GetComponent<rt::RectTransform>()->ScreenRect().center();
    rt::Input::FeedPointerDown(0, at);
    s.w.world.Step(2);
    // The release and the key are fed before the same step, so both requests to close arrive in
    // one frame. The press had two frames of its own beforehand.
    rt::Input::FeedPointerUp(0, at);
    rt::Input::FeedKey(rt::KeyCode::Escape, true);
    s.w.world.Step(1);
    rt::Input::FeedKey(rt::KeyCode::Escape, false);
    ASSERT_TRUE(s.WaitFor(ST::CounterScene, 30));
    // Gives a second close time to show itself before the count and the scene are checked.
    s.w.world.Step(10);
    EXPECT_EQ(matchEnded, 1);
    EXPECT_EQ(s.Current(), ST::CounterScene) << "a second pop would have left the counter";
}

TEST_F(AlbumFlow, PhotosAreReleasedWithTheAlbum) {
    TakePhoto(2);
    CollectionLogicHandler::Instance()->SetCollected(2);
    s.Tap(CounterScreens::CounterButton("Button_Zukan"));
    ASSERT_TRUE(s.WaitFor(ST::CollectionsScene));
    s.w.world.Step(2);
    ASSERT_TRUE(Cell(2) && Cell(2)->HasPhoto());
    auto* image = Cell(2)->captureImageObj->GetComponent<rt::Image>();
    // A weak pointer watches the pixels without keeping them alive; it expires only when the last
    // owner has let go. The image itself is not touched once the album is closed.
    std::weak_ptr<rt::PixelTexture> pixels = image->sprite->texture();
    s.PressBack();
    ASSERT_TRUE(s.WaitFor(ST::CounterScene));
    s.w.world.Step(5);
    EXPECT_TRUE(pixels.expired());
}

TEST_F(AlbumFlow, PageDotsFollowThePageInView) {
    s.Tap(CounterScreens::CounterButton("Button_Zukan"));
    ASSERT_TRUE(s.WaitFor(ST::CollectionsScene));
    s.w.world.Step(2);
    // Collects every lit dot, so the comparisons also fail when two are lit at once or none is.
    auto lit = [] {
        std::vector<int> out;
        for (auto* d : rt::Object::FindAllOfType<PageCount>())
            if (d->gameObject()->scene() && d->IsLit()) out.push_back(d->page);
        return out;
    };
    EXPECT_EQ(lit(), std::vector<int>{0});
    s.Tap(CounterScreens::One<CollectionsUIHandler>()->nextButton.get());
    // A second and a half for the scroll to reach the next page.
    s.w.world.Step(90);
    EXPECT_EQ(lit(), std::vector<int>{1});
}

// Photos come from the data directory: only the entry's own file is read, and a bad file is
// refused before it is decoded.
TEST_F(AlbumFlow, APhotoIsReadFromItsIdAndCheckedBeforeDecoding) {
    auto good = PhotoPng(32);
    // Decoded at four bytes a pixel, 20000 by 20000 would take 1.6 GB, so the size has to be
    // refused from the header.
    auto huge = rt::testing::Changed(good, [](std::vector<uint8_t>& b) { rt::testing::SetPngSize(b, 20000, 20000); });
    // The first half still begins with the PNG signature, so looking at the signature alone would
    // not catch it.
    std::vector<uint8_t> truncated(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2));
    const std::vector<uint8_t> text = {'h', 'e', 'l', 'l', 'o'};
    struct Case { const char* what; std::string storedName; const std::vector<uint8_t>* file; bool loads; };
    const Case cases[] = {
        {"a good photo", "collection_40.png", &good, true},
        {"no photo taken", "", &good, false},
        {"a stored path leads elsewhere: the id's file is read", "../../../etc/passwd", &good, true},
        {"no file", "collection_40.png", nullptr, false},
        {"not a PNG", "collection_40.png", &text, false},
        {"cut short", "collection_40.png", &truncated, false},
        {"larger than any photo", "collection_40.png", &huge, false},
    };
    const fs::path file = rt::DataDirectory::Path() / CollectionLogicHandler::PhotoRelativePath(40);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the previous case wrote; otherwise the case without a file would find an old
        // one.
        fs::remove(file);
        if (c.file) WriteFile(file, *c.file);
        // Only whether a name is stored matters: an empty one means no photo even with a good file
        // present, and any other text does not change which file is read.
        rt::PlayerPrefs::SetString(AppConst::PREFS_PREFIX_KEY_COLLECTION_FILE + std::string("40"), c.storedName);
        auto sprite = CollectionPhoto::Load(40);
        EXPECT_EQ(sprite != nullptr, c.loads);
        if (sprite) {
            EXPECT_EQ(sprite->texture()->width(), 32);
        }
    }
}

}  // namespace
}  // namespace sushi
