/*
 * Checks how a picture becomes a topping: from its path through loading, cropping and masking to
 * the saved PNG, the icon and the template's material. The PhotoNeta tests call a manager
 * directly, while the PhotoNetaCamera tests go in at the camera button and follow the answer
 * through NativeCamera and the handler to GunkanManager and its event. What outlives a manager is
 * the saved PNG and the path in the preferences, so a second manager over the same world stands
 * for a restart. The managers merely point at the mask, which the fixture owns, so the fixture is
 * declared before them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "game/app/AppConst.h"
#include "game/app/DeviceUtils.h"
#include "game/events/EventManager.h"
#include "game/kitchen/base/KitchenBaseUIHandler.h"
#include "game/kitchen/base/NativeCamera.h"
#include "game/kitchen/gunkan/GunkanManager.h"
#include "game/kitchen/maki/MakiManager.h"
#include "runtime/core/ComponentType.h"
#include "runtime/platform/DataDirectory.h"
#include "runtime/platform/DeviceInfo.h"
#include "runtime/platform/FrontCamera.h"
#include "runtime/platform/PlayerPrefs.h"
#include "runtime/render/ImageConversion.h"
#include "runtime/render/Material.h"
#include "runtime/render/MeshRenderer.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/RectTransform.h"
#include "tests/support/World.h"

namespace sushi {

// A kitchen handler whose photo goes to the gunkan manager, as the gunkan kitchen's does.
class PhotoKitchenHandler : public KitchenBaseUIHandler {
public:
    int pictures = 0;
    void OnPictureTaken(const std::string& path) override {
        // Counts the answer before the load is tried, so a picture that fails to load still raises
        // this number but triggers no event. Tests compare it with the event count to tell the two
        // stages apart.
        ++pictures;
        if (GunkanManager::Instance()->GetPhotoNetaTexture(&path))
            EventManager::Instance()->TriggerEvent(AppConst::EVENT_GUNKAN_PHOTO_TAKEN);
    }
};
RT_REGISTER_COMPONENT(PhotoKitchenHandler);

namespace {

namespace fs = std::filesystem;

// An opaque picture with a colour gradient, as PNG.
std::string WritePicture(const fs::path& dir, const std::string& name, int w, int h) {
    rt::Texture2D tex(w, h);
    // Red grows with x and green with y, starting from 0, while blue is 0.5 throughout. The tests
    // rely on this: pure white, pure blue or a missing red cannot have come from the photo near
    // the places they sample.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            tex.SetPixel(x, y, {static_cast<float>(x) / static_cast<float>(w), static_cast<float>(y) / static_cast<float>(h), 0.5f, 1});
    auto bytes = rt::ImageConversion::EncodeToPNG(tex);
    fs::create_directories(dir);
    const fs::path p = dir / name;
    // The stream is a temporary, so it is flushed and closed at the end of this statement, and the
    // file is complete before its path is handed out.
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return p.string();
}

// A round mask: opaque inside the circle.
std::unique_ptr<rt::Texture2D> RoundMask(int n = 32) {
    auto tex = std::make_unique<rt::Texture2D>(n, n);
    const float r = static_cast<float>(n) / 2;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Distance is measured from the pixel's centre, hence the 0.5. With n = 32 the radius
            // is 16: pixel (0, 0) gives 15.5² + 15.5² = 480.5, which is over 256, so it is clear,
            // while pixel (16, 16) gives 0.5 and is opaque.
            const float dx = static_cast<float>(x) + 0.5f - r, dy = static_cast<float>(y) + 0.5f - r;
            tex->SetPixel(x, y, {1, 1, 1, dx * dx + dy * dy < r * r ? 1.0f : 0.0f});
        }
    tex->Apply();
    return tex;
}

// A tall HD phone (1440 x 2560, aspect 0.5625) with a front camera whose picture is 720 x 1280.
struct PhotoFixture {
    // Declared first because the constructor asks it for the data folder. Members are destroyed in
    // reverse order, so the world also outlasts the mask.
    rt::testing::World world;
    std::unique_ptr<rt::Texture2D> mask = RoundMask();
    std::string picture;
    fs::path saved;

    PhotoFixture() {
        rt::DeviceFacts facts = rt::DeviceInfo::Defaults();
        facts.screenWidth = 1440;
        facts.screenHeight = 2560;
        facts.maxTextureSize = 8192;
        facts.systemMemoryMB = 4096;
        rt::DeviceInfo::Set(facts);
        // Has to follow the new device facts, so that a screen variant worked out for an earlier
        // test is not reused here.
        DeviceUtils::ResetCache();
        // 720 / 1280 is 0.5625, the same aspect as the 1440 x 2560 screen, so the crop keeps its
        // full size for this picture.
        picture = WritePicture(world.dataDir() / "camera", "front.png", 720, 1280);
        rt::FrontCamera::SetHasCamera(true, picture);
        saved = world.dataDir() / "photoNetaTexture" / "gunkanPhotoNetaTexture.png";
    }
    // A manager as a new run of the app has it: nothing in memory.
    std::unique_ptr<GunkanManager> FreshGunkan() {
        // Each call gives a separate object rather than GunkanManager::Instance(), so whatever it
        // knows about earlier photos has to come from the preferences or the saved file. The mask
        // is lent, not handed over.
        auto m = std::make_unique<GunkanManager>();
        m->PhotoNetaMask = mask.get();
        return m;
    }
};

TEST(PhotoNeta, APhotoBecomesASavedMaskedToppingAndAnIcon) {
    PhotoFixture f;
    ASSERT_EQ(DeviceUtils::GetScreenVariant(), DeviceUtils::ScreenVariantType::HD);
    auto m = f.FreshGunkan();
    const rt::Texture2D* updated = nullptr;
    // The payload is checked for its type before it is read. Keeping the pointer lets the test
    // show that listeners receive the very texture the call returns, not another copy.
    EventManager::Instance()->StartListening<EventObject>(
        AppConst::EVENT_GUNKAN_PHOTO_NETA_TEXTURE_UPDATED,
        [&](const EventObject& o) { updated = o.As<rt::Texture2D*>() ? *o.As<rt::Texture2D*>() : nullptr; });

    rt::Texture2D* tex = m->GetPhotoNetaTexture(&f.picture);
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(tex->width(), 512) << "half the HD photo size";
    EXPECT_EQ(tex->height(), 512);
    EXPECT_EQ(updated, tex);
    // The corner lies outside the round mask. The photo has very little red this far left, so a
    // red of 1 shows that white filled the corner.
    EXPECT_EQ(tex->GetPixel(2, 2).a, 1.0f) << "masked on opaque white";
    EXPECT_EQ(tex->GetPixel(2, 2).r, 1.0f);
    EXPECT_EQ(rt::PlayerPrefs::GetString(AppConst::PREFS_KEY_GUNKAN_PHOTO_NETA_IMAGE_PATH), f.picture);

    ASSERT_TRUE(fs::exists(f.saved));
    auto bytes = rt::ReadFile(f.saved);
    rt::ImageConversion::Info info;
    ASSERT_TRUE(rt::ImageConversion::ReadPNGInfo(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()), info));
    // 1280 is brought down to 1024, a factor of 0.8, and 720 * 0.8 = 576. The file therefore keeps
    // the whole photo in its own shape, before the square crop.
    EXPECT_EQ(info.width, 576) << "saved unprocessed, as loaded: at most 1024 on the longer side";
    EXPECT_EQ(info.height, 1024);

    auto icon = m->GetPhotoNetaIcon();
    ASSERT_NE(icon, nullptr);
    EXPECT_FLOAT_EQ(icon->rect().width, 512);
    // Four bytes per pixel, with alpha last, so px[3] is the alpha of the first pixel, a corner.
    const auto& px = icon->texture()->pixels();
    EXPECT_EQ(px[3], 0) << "the icon is clear outside the mask";
    // Row 256, column 256: 256 * 512 + 256 = 131328 pixels, times 4 is byte 525312, and alpha sits
    // 3 bytes further on.
    const size_t centre = (256u * 512u + 256u) * 4u;
    EXPECT_EQ(px[centre + 3], 255);
    EXPECT_TRUE(m->IsPhotoTaken());
}

TEST(PhotoNeta, TheCropIsACentredSquareThatNeverLeavesThePhoto) {
    PhotoFixture f;
    GunkanManager m;
    struct Case {
        const char* what;
        int w, h, size;
        int expectSize;
        float x, y;
    };
    // The square shrinks when the photo is narrower than the screen's 0.5625. For 400 x 1024 the
    // aspect is 0.390625, so 512 * 0.390625 / 0.5625 = 355.6, cut to 355. The offsets are half of
    // what is left: (400 - 355) / 2 = 22.5 and (1024 - 355) / 2 = 334.5.
    const Case cases[] = {
        {"the screen's own shape keeps the size", 576, 1024, 512, 512, 32, 256},
        {"a narrower photo gets a smaller square", 400, 1024, 512, 355, 22.5f, 334.5f},
        {"a wide photo keeps the size", 1024, 576, 512, 512, 256, 32},
        {"a small photo: no larger than its short side", 300, 300, 512, 300, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        rt::Texture2D photo(c.w, c.h);
        // The size goes in as a wish and comes back as the size used, so each case needs its own
        // variable to be changed.
        int size = c.size;
        const PixelRect r = m.GetPhotoNetaTextureRect(photo, size);
        EXPECT_EQ(size, c.expectSize);
        EXPECT_FLOAT_EQ(r.x, c.x);
        EXPECT_FLOAT_EQ(r.y, c.y);
        EXPECT_FLOAT_EQ(r.width, static_cast<float>(c.expectSize));
        EXPECT_GE(r.x, 0);
        EXPECT_LE(r.x + r.width, static_cast<float>(c.w));
        EXPECT_LE(r.y + r.height, static_cast<float>(c.h));
    }
}

TEST(PhotoNeta, APhotoOfAnEarlierRunComesBackOnTheFirstRequest) {
    PhotoFixture f;
    {
        // The inner scope ends this manager before the next one is made, leaving the preferences
        // and the PNG as the link between them.
        auto first = f.FreshGunkan();
        ASSERT_NE(first->GetPhotoNetaTexture(&f.picture), nullptr);
    }
    auto next = f.FreshGunkan();
    EXPECT_EQ(next->PhotoNetaImagePath(), f.picture) << "the path comes back from preferences";
    auto icon = next->GetPhotoNetaIcon();
    ASSERT_NE(icon, nullptr) << "reloaded from the saved PNG without a new photo";
    // A null path asks for the current photo without loading a new one.
    EXPECT_EQ(next->GetPhotoNetaTexture(nullptr)->width(), 512);

    struct Case {
        const char* what;
        std::string content;  // "" removes the file
    };
    for (const Case& c : {Case{"the saved file was removed", ""}, Case{"the saved file is not a PNG", "not a png at all"},
                         Case{"the saved file is a cut-off PNG", "\x89PNG\r\n\x1a\n\0\0\0\rIHDR"}}) {
        SCOPED_TRACE(c.what);
        // Removing the file first keeps one case's content from reaching the next. The camera's
        // own picture is still on disk, so a null icon also shows that the manager does not fall
        // back to it.
        fs::remove(f.saved);
        if (!c.content.empty()) std::ofstream(f.saved, std::ios::binary) << c.content;
        auto later = f.FreshGunkan();
        EXPECT_EQ(later->GetPhotoNetaIcon(), nullptr);
        EXPECT_FALSE(later->IsPhotoTaken());
    }
}

TEST(PhotoNeta, AFailedLoadKeepsTheCurrentPhoto) {
    PhotoFixture f;
    auto m = f.FreshGunkan();
    rt::Texture2D* first = m->GetPhotoNetaTexture(&f.picture);
    ASSERT_NE(first, nullptr);
    const std::string missing = (f.world.dataDir() / "camera" / "gone.png").string();
    // Null here reports the failed load and says nothing about the current photo, which the call
    // with a null path below still returns. Callers must not take a null result as a sign that no
    // photo is held.
    EXPECT_EQ(m->GetPhotoNetaTexture(&missing), nullptr);
    EXPECT_TRUE(f.world.log().Contains("GunkanManager.GetPhotoNetaTexture: Couldn't load texture from"));
    EXPECT_EQ(m->GetPhotoNetaTexture(nullptr), first) << "the previous photo stays";
    const std::string empty;
    EXPECT_EQ(m->GetPhotoNetaTexture(&empty), nullptr);
    EXPECT_EQ(rt::PlayerPrefs::GetString(AppConst::PREFS_KEY_GUNKAN_PHOTO_NETA_IMAGE_PATH, "x"), "");
}

TEST(PhotoNeta, APhotoThatCannotBeSavedIsReportedAndStillUsed) {
    PhotoFixture f;
    fs::create_directories(f.world.dataDir());
    // A plain file under the folder's name makes the folder impossible to create, which forces the
    // save to fail without touching permissions. The texture must still come back, since it is
    // built in memory.
    std::ofstream(f.world.dataDir() / "photoNetaTexture") << "a file where the folder should be";
    auto m = f.FreshGunkan();
    EXPECT_NE(m->GetPhotoNetaTexture(&f.picture), nullptr);
    EXPECT_TRUE(f.world.log().Contains(rt::LogLevel::Warning, "GunkanManager: the photo could not be saved"));
}

TEST(PhotoNeta, TheMakiPhotoHasItsOwnFileAndOverlay) {
    PhotoFixture f;
    MakiManager maki;
    maki.PhotoNetaMask = f.mask.get();
    // Only 8 x 8, while the sample below is taken at (256, 256), so the overlay has to be
    // stretched over the whole topping to pass. The photo has red near 0.5 there, which a red of 0
    // rules out.
    auto overlay = std::make_unique<rt::Texture2D>(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) overlay->SetPixel(x, y, {0, 0, 1, 1});
    overlay->Apply();
    maki.PhotoNetaOverlay = overlay.get();
    maki.PhotoNetaIconOutline = overlay.get();
    rt::Texture2D* tex = maki.GetPhotoNetaTexture(&f.picture);
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(tex->GetPixel(256, 256).b, 1.0f);
    EXPECT_EQ(tex->GetPixel(256, 256).r, 0.0f) << "the overlay is drawn over the photo";
    EXPECT_TRUE(fs::exists(f.world.dataDir() / "photoNetaTexture" / "makiPhotoNetaTexture.png"));
    EXPECT_EQ(rt::PlayerPrefs::GetString(AppConst::PREFS_KEY_MAKI_PHOTO_NETA_IMAGE_PATH), f.picture);
    auto icon = maki.GetPhotoNetaIcon();
    ASSERT_NE(icon, nullptr);
    const auto& px = icon->texture()->pixels();
    // Bytes 2 and 3 are the blue and alpha of the first pixel. The mask alone would leave this
    // corner clear, so the outline must be drawn after masking.
    EXPECT_EQ(px[2], 255) << "the outline is drawn over the clear corner of the icon";
    EXPECT_EQ(px[3], 255);
}

TEST(PhotoNeta, TheToppingTemplateShowsThePhotoUntilTheManagerGoes) {
    PhotoFixture f;
    auto original = std::make_unique<rt::Material>("Standard");
    original->set_name("Neta");
    auto* prefab = rt::GameObject::CreateDetached("PhotoNeta");
    auto* renderer = prefab->AddComponent<rt::MeshRenderer>();
    renderer->set_sharedMaterial(original.get());
    {
        auto m = f.FreshGunkan();
        m->PhotoNetaPrefab = prefab;
        m->GetPhotoNetaTexture(&f.picture);
        m->ApplyPhotoNetaToPrefab();
        // The Ref does not keep the material alive. It turns false once the material is destroyed,
        // which is how the checks below see the release.
        rt::Ref<rt::Material> copy(renderer->sharedMaterial());
        ASSERT_TRUE(copy);
        EXPECT_NE(copy.get(), original.get());
        EXPECT_EQ(copy->mainTexture(), m->GetPhotoNetaTexture(nullptr));
        EXPECT_EQ(m->PhotoNetaOriginalMaterial.get(), original.get());

        m->GetPhotoNetaTexture(&f.picture);  // a new photo
        m->ApplyPhotoNetaToPrefab();
        EXPECT_FALSE(copy) << "the copy it replaced is released";
        // Recording again on the second call would store the first photo copy as the original, and
        // the template would later get that back instead of its own material.
        EXPECT_EQ(m->PhotoNetaOriginalMaterial.get(), original.get()) << "recorded the first time only";
        rt::Ref<rt::Material> second(renderer->sharedMaterial());
        // Ending the manager has to do two things: destroy its last copy and put the original back
        // on the renderer. The original is declared outside this scope, so it is still there to be
        // restored.
        m.reset();
        EXPECT_FALSE(second);
    }
    EXPECT_EQ(renderer->sharedMaterial(), original.get()) << "the shared template gets its own material back";
}

struct HandlerFixture : PhotoFixture {
    rt::GameObject* ui = nullptr;
    PhotoKitchenHandler* handler = nullptr;
    rt::Ref<rt::Button> button;
    int taken = 0;

    explicit HandlerFixture(bool hasCamera = true) {
        // The base fixture has already announced a camera, so this must run after it and before
        // the handler starts.
        rt::FrontCamera::SetHasCamera(hasCamera, picture);
        // The handler passes its photo to the shared instance, so the mask has to be set there and
        // not on a manager from FreshGunkan.
        GunkanManager::Instance()->PhotoNetaMask = mask.get();
        EventManager::Instance()->StartListening(AppConst::EVENT_GUNKAN_PHOTO_TAKEN, [this] { ++taken; });
        auto* b = rt::GameObject::Create("CameraButton");
        b->AddComponent<rt::RectTransform>();
        button = b->AddComponent<rt::Button>();
        ui = rt::GameObject::Create("KitchenUI");
        // Adding the handler to an inactive object holds back its start until cameraButton is set.
        // Activating it and stepping one frame then lets it look for a camera and hook up or
        // remove the button.
        ui->SetActive(false);
        handler = ui->AddComponent<PhotoKitchenHandler>();
        handler->cameraButton = button;
        ui->SetActive(true);
        world.Step();
    }
};

TEST(PhotoNetaCamera, TheCameraButtonTakesAPhotoThatReachesTheKitchen) {
    HandlerFixture f;
    ASSERT_TRUE(f.button);
    f.button->onClick.Raise();
    EXPECT_TRUE(NativeCamera::IsCameraBusy());
    // A second request while the first is open is turned down with a log line. The count of one
    // picture after the next step shows that it was not queued either.
    f.handler->ShowCameraView();
    EXPECT_TRUE(f.world.log().Contains("PhotoKitchenHandler: camera is busy"));
    EXPECT_EQ(f.handler->pictures, 0) << "the answer comes on a later frame";
    f.world.Step();
    EXPECT_EQ(f.handler->pictures, 1);
    EXPECT_EQ(f.taken, 1);
    EXPECT_TRUE(GunkanManager::Instance()->IsPhotoTaken());
    EXPECT_NE(GunkanManager::Instance()->GetPhotoNetaIcon(), nullptr);

    // The earlier photo is the thing at stake here: a cancelled request must reach neither
    // OnPictureTaken nor the manager, so both the count and IsPhotoTaken stay as they were.
    NativeCamera::SetCancelPictures(true);
    f.button->onClick.Raise();
    f.world.Step(2);
    EXPECT_EQ(f.handler->pictures, 1) << "a cancelled picture changes nothing";
    EXPECT_TRUE(GunkanManager::Instance()->IsPhotoTaken());
}

TEST(PhotoNetaCamera, NoCameraNoButtonAndALateAnswerIsDropped) {
    {
        // Scoped so that this fixture's world is gone before the second one is built.
        HandlerFixture f(false);
        EXPECT_FALSE(f.button) << "without a camera the button goes";
    }
    HandlerFixture f;
    f.button->onClick.Raise();
    rt::Destroy(f.ui);  // the kitchen closes while the camera is open
    f.world.Step(2);
    // The camera must be freed even though nobody is left to receive the answer, or the next
    // kitchen would find it busy.
    EXPECT_FALSE(NativeCamera::IsCameraBusy());
    EXPECT_EQ(f.taken, 0);
    EXPECT_FALSE(GunkanManager::Instance()->IsPhotoTaken());
    EXPECT_TRUE(f.world.log().Contains("a picture arrived after the kitchen closed; dropped"));
}

}  // namespace
}  // namespace sushi
