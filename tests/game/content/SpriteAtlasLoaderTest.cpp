/*
 * Checks the baked sprite atlases and the components that hand their sprites to a scene's images.
 * The first test reads each atlas directly; the others build a loader, give it its images and step
 * the world, which runs its Start. From then on the images are hidden until the atlas arrives in a
 * later frame, and they lose their sprites when the loader is destroyed. Image references must be
 * set before the first step, because that is when the loader hides them.
 */
#include <gtest/gtest.h>

#include "game/app/DeviceUtils.h"
#include "game/content/AtlasLoader.h"
#include "game/content/SpriteAtlasLoaders.h"
#include "runtime/core/Application.h"
#include "runtime/core/Engine.h"
#include "runtime/core/GameObject.h"
#include "runtime/platform/DeviceInfo.h"
#include "runtime/scenefile/Resources.h"
#include "runtime/ui/RectTransform.h"
#include "tests/support/World.h"

using namespace sushi;

namespace {

rt::Image* NewImage(const char* name) {
    auto* go = rt::GameObject::Create(name);
    go->AddComponent<rt::RectTransform>();
    return go->AddComponent<rt::Image>();
}

// The start scene's loader with all its images.
struct StartImages {
    StartSpriteAtlasLoader* loader;
    std::vector<rt::Image*> images;
    StartImages() {
        auto* go = rt::GameObject::Create("StartAtlas");
        loader = go->AddComponent<StartSpriteAtlasLoader>();
        // The images are stored in the order of this list, and the variant test matches its sprite
        // names to them by index, so the two lists must change together.
        for (auto* field : {&loader->logo_e, &loader->logo_j, &loader->startButton, &loader->downloadMsg_e,
                            &loader->downloadMsg_j, &loader->percent}) {
            images.push_back(NewImage("img"));
            *field = rt::Ref<rt::Image>(images.back());
        }
    }
};

}  // namespace

// Every atlas the built-in scenes use is baked for each screen variant with every sprite they
// name, and reads back through the atlas loader.
TEST(SpriteAtlases, EveryAtlasIsBakedForEveryVariantWithEverySpriteItsSceneNames) {
    rt::testing::World world;
    const std::map<std::string, std::vector<std::string>> atlases = {
        {"Loading", {"loading_01", "loading_02", "loading_03"}},
        {"ConfirmDialog",
         {"dialog_frame", "dialog_coinicon", "dialog_allow", "button_dialog_yes", "button_dialog_no",
          "dialog_text_restart_j", "dialog_text_restart_e", "dialog_text_endapp_j", "dialog_text_endapp_e",
          "dialog_text_tryagain_j", "dialog_text_tryagain_e"}},
        {"Start",
         {"logo_e", "logo_j", "btn_start", "downloading_e", "downloading_j", "DL_%", "DL_0", "DL_1", "DL_2", "DL_3",
          "DL_4", "DL_5", "DL_6", "DL_7", "DL_8", "DL_9"}},
    };
    for (const auto& [name, sprites] : atlases) {
        // Starts again for each atlas, so widths are compared between variants of one atlas and
        // not between atlases.
        float previousWidth = 0;
        // The order matters: each variant has to be wider than the one before it, and ld is
        // compared with 0.
        for (const char* variant : {"ld", "sd", "hd"}) {
            SCOPED_TRACE(name + "." + variant);
            auto* atlas = rt::Resources::Load<rt::SpriteAtlas>("SpriteAtlases/" + name + "." + variant);
            ASSERT_NE(atlas, nullptr);
            for (const auto& s : sprites) EXPECT_NE(atlas->GetSprite(s), nullptr) << s;
            // Each variant's pictures are larger than the one below it.
            const float w = atlas->GetSprite(sprites.front())->rect().width;
            EXPECT_GT(w, previousWidth);
            previousWidth = w;
        }
    }
}

TEST(SpriteAtlasLoader, ImagesStayHiddenUntilTheAtlasOfTheDevicesVariantArrives) {
    rt::testing::World world;
    world.Boot();
    rt::DeviceFacts lowEnd = rt::DeviceInfo::Get();  // an LD device
    lowEnd.screenWidth = 640;
    lowEnd.screenHeight = 480;
    rt::DeviceInfo::Set(lowEnd);
    // The screen variant is remembered once worked out, so the new device facts count only after a
    // reset.
    DeviceUtils::ResetCache();
    // Fatal, because the atlas path and the sprites compared below are those of the ld variant.
    ASSERT_EQ(DeviceUtils::GetScreenVariant(), DeviceUtils::ScreenVariantType::LD);
    StartImages start;
    world.Step();  // Start: the load begins, the images hide
    EXPECT_EQ(start.loader->AtlasPath(), "SpriteAtlases/Start.ld");
    for (auto* i : start.images) EXPECT_FALSE(i->enabled());
    // The load ends some frames after Start, so it is given up to 30 of them; the first image
    // being enabled marks its end.
    ASSERT_TRUE(world.RunUntil([&] { return start.images.front()->enabled(); }, 30));
    const char* names[] = {"logo_e", "logo_j", "btn_start", "downloading_e", "downloading_j", "DL_%"};
    auto* atlas = rt::Resources::Load<rt::SpriteAtlas>("SpriteAtlases/Start.ld");
    for (size_t k = 0; k < start.images.size(); ++k) {
        SCOPED_TRACE(names[k]);
        EXPECT_TRUE(start.images[k]->enabled());
        // Compares sprite pointers, which works because loading the same path again gives the same
        // sprites.
        EXPECT_EQ(start.images[k]->sprite, atlas->GetSprite(names[k]));
    }
    ASSERT_EQ(start.loader->NumberSprites().size(), 10u);
    // The digits sit at their own index, so entry 7 is the picture of a 7.
    EXPECT_EQ(start.loader->NumberSprites()[7], atlas->GetSprite("DL_7"));
    EXPECT_EQ(start.loader->gameObject()->GetComponent<AtlasLoader>(), nullptr);  // done with it

    // Going away takes the sprites out of the images.
    rt::Destroy(start.loader);
    world.Step();
    for (auto* i : start.images) EXPECT_EQ(i->sprite, nullptr);
}

TEST(SpriteAtlasLoader, AMissingAtlasOrSpriteIsAWarningAndTheImagesStayHidden) {
    rt::testing::World world;
    world.Boot();
    // Overrides just the atlas name, so the loader's usual path handling and load run against an
    // atlas that does not exist.
    struct Missing : LoadingSpriteAtlasLoader {
        std::string GetAtlasName() const override { return "NoSuchAtlas"; }
    };
    auto* go = rt::GameObject::Create("Atlas");
    auto* loader = go->AddComponent<Missing>();
    rt::Image* image = NewImage("loading1");
    loader->loading1 = rt::Ref<rt::Image>(image);
    // Ten frames let the load run to its failure, not just begin.
    world.Step(10);
    EXPECT_FALSE(image->enabled());
    EXPECT_EQ(image->sprite, nullptr);
    EXPECT_EQ(world.log().Count(rt::LogLevel::Error), 0);
    // The text stops before any variant suffix, so the check holds on whatever device variant the
    // test runs.
    EXPECT_TRUE(world.log().Contains(rt::LogLevel::Warning, "no sprite atlas at SpriteAtlases/NoSuchAtlas"));
}

TEST(SpriteAtlasLoader, ALoadThatEndsAfterItsOwnerWentTouchesNothing) {
    rt::testing::World world;
    world.Boot();
    StartImages start;
    world.Step();  // the load is under way
    // Switched off by hand, so an enabled image at the end could only be the work of the late
    // load.
    for (auto* i : start.images) i->set_enabled(false);
    // Destroys the owner while its load is pending; the images are separate objects and survive to
    // show whether the load still wrote to them.
    rt::Destroy(start.loader->gameObject());
    world.Step(10);
    for (auto* i : start.images) {
        EXPECT_FALSE(i->enabled());
        EXPECT_EQ(i->sprite, nullptr);
    }
}
