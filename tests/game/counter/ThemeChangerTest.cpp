/*
 * Checks how a theme dresses the counter: materials, background sprite, decorative objects and
 * music. Build makes a two-theme list and a counter object wired to a ThemeChanger, an audio
 * source and a beat monitor; stepping the world applies the current theme, and
 * ThemeManager::SetCurrentTheme then triggers a change. The tests compare the scene before and
 * after, and count the users of each clip's data to see that loads and unloads pair up. Two
 * special cases follow, a change while the ending is showing and a counter without a music source.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/util/ClearSpriteReferencesOnDestroy.h"
#include "game/counter/ThemeChanger.h"
#include "game/data/ThemeConfigList.h"
#include "game/data/ThemeManager.h"
#include "runtime/core/Engine.h"
#include "runtime/core/GameObject.h"
#include "runtime/ui/PixelTexture.h"
#include "runtime/ui/RectTransform.h"
#include "tests/game/flow/SceneFlowHarness.h"
#include "tests/game/data/DataFixture.h"
#include "tests/support/WavFile.h"

namespace sushi {
namespace {

using TT = ThemeManager::ThemeType;

// Replaced objects stay in the child list until the frame ends, so they are filtered out here.
// That lets a test check a theme change straight after making it, without a step in between.
std::vector<std::string> LiveChildren(rt::Transform* parent) {
    std::vector<std::string> names;
    for (rt::Transform* child : parent->children())
        if (!child->gameObject()->IsDestroyed()) names.push_back(child->gameObject()->name());
    return names;
}

rt::MeshRenderer* Renderer(const char* name, rt::Transform* parent) {
    auto* go = rt::GameObject::Create(name);
    go->transform()->SetParent(parent);
    return go->AddComponent<rt::MeshRenderer>();
}

// The counter's object with everything a theme touches, dressed by a list of two themes:
// Default with a music file loaded on demand, Sushi with music that is always loaded.
class CounterTheme : public testing::DataTest {
protected:
    // Not a SetUp override, because one test has to bring the game to the counter scene before
    // these objects exist.
    void Build() {
        Tables(kNetaHeader + "1002,1,Tuna,1,1,0,0,0,0,0\n");
        lantern = rt::GameObject::CreateDetached("Lantern");
        palm = rt::GameObject::CreateDetached("Palm");
        // 48000 samples on one channel at 48000 Hz make one second of sound. The final false makes
        // this a clip whose data is loaded on demand, which is what the loadState and dataUsers
        // checks rely on.
        defaultBgm = rt::AudioClip::FromWav(rt::testing::Wav(std::vector<int16_t>(48000, 100), 1, 48000), "counter", false);
        sushiBgm = rt::AudioClip::Create("festival", 48000 * 4, 1, 48000);
        endingBgm = rt::AudioClip::FromWav(rt::testing::Wav(std::vector<int16_t>(48000, 50), 1, 48000), "ending", false);

        auto* lists = rt::GameObject::Create("ThemeConfigs")->AddComponent<ThemeConfigList>();
        lists->themeConfigs.resize(2);
        // No bgmBpm is set for this theme, so the default applies. The 0.5 second beat expected
        // later corresponds to 60 / 120, or 120 beats a minute.
        ThemeConfig& plainTheme = lists->themeConfigs[0];
        plainTheme.themeMaterial = &plain;
        plainTheme.themeBgSprite = plainSprite;
        plainTheme.objectPrefabsBG1 = {lantern};
        plainTheme.bgm = defaultBgm.get();
        ThemeConfig& sushiTheme = lists->themeConfigs[1];
        sushiTheme.themeMaterial = &festive;
        sushiTheme.themeBgSprite = festiveSprite;
        // The same prefab is listed twice on purpose: each entry must yield its own clone, with no
        // merging of duplicates.
        sushiTheme.objectPrefabsBG1 = {palm, palm};
        sushiTheme.objectPrefabsBG2 = {lantern};
        sushiTheme.bgm = sushiBgm.get();
        sushiTheme.bgmBpm = 90;

        auto* go = rt::GameObject::Create("CounterSceneManager");
        // The object stays inactive while its components are added and wired, so that nothing on
        // it starts with half of its references unset. SetActive(true) at the end releases it.
        go->SetActive(false);
        music = go->AddComponent<rt::AudioSource>();
        music->playOnAwake = false;
        monitor = go->AddComponent<AudioBeatMonitor>();
        monitor->audioSource = music;
        changer = go->AddComponent<ThemeChanger>();
        changer->themeConfigList = lists;
        changer->bgRenderer = Renderer("Room", go->transform());
        changer->fusumaRenderer1 = Renderer("Fusuma1", go->transform());
        changer->fusumaRenderer2 = Renderer("Fusuma2", go->transform());
        changer->pictureFrame = Renderer("PictureFrame", go->transform());
        auto* ui = rt::GameObject::Create("Background");
        ui->AddComponent<rt::RectTransform>();
        changer->bgImage = ui->AddComponent<rt::Image>();
        // Each layer begins with an object left from before, so the tests can tell clearing a
        // layer apart from merely adding to it.
        for (auto* parent : {&changer->themeObjectsParentBG1, &changer->themeObjectsParentBG2}) {
            auto* layer = rt::GameObject::Create("Layer");
            rt::GameObject::Create("Old")->transform()->SetParent(layer->transform());
            *parent = layer->transform();
        }
        changer->bgmBeatMonitor = monitor;
        go->SetActive(true);
    }

    std::vector<rt::Material*> Materials() const {
        return {changer->bgRenderer->sharedMaterial(), changer->fusumaRenderer1->sharedMaterial(),
                changer->fusumaRenderer2->sharedMaterial(), changer->pictureFrame->sharedMaterial()};
    }
    // Counts the cleaner components on the background image. Dressing it a second time must leave
    // this at 1, which shows the component is reused and not added again.
    int SpriteCleaners() const {
        return static_cast<int>(changer->bgImage->gameObject()->GetComponents<ClearSpriteReferencesOnDestroy>().size());
    }

    rt::Material plain{"Standard"}, festive{"Standard"};
    std::shared_ptr<rt::Sprite> plainSprite = rt::Sprite::Create(std::make_shared<rt::PixelTexture>(4, 4), {0, 0, 4, 4});
    std::shared_ptr<rt::Sprite> festiveSprite = rt::Sprite::Create(std::make_shared<rt::PixelTexture>(4, 4), {0, 0, 2, 2});
    rt::GameObject* lantern = nullptr;
    rt::GameObject* palm = nullptr;
    std::unique_ptr<rt::AudioClip> defaultBgm, sushiBgm, endingBgm;
    rt::AudioSource* music = nullptr;
    AudioBeatMonitor* monitor = nullptr;
    ThemeChanger* changer = nullptr;
};

TEST_F(CounterTheme, DressesTheCounterOnStartAndRedressesItOnAChange) {
    Build();
    // The first step lets the changer start and apply the stored theme, which is Default as
    // nothing else has been chosen.
    world.Step(1);
    EXPECT_EQ(Materials(), (std::vector<rt::Material*>(4, &plain)));
    EXPECT_EQ(changer->bgImage->sprite, plainSprite);
    EXPECT_EQ(SpriteCleaners(), 1);
    EXPECT_EQ(LiveChildren(changer->themeObjectsParentBG1.get()), (std::vector<std::string>{"Lantern(Clone)"}));
    EXPECT_TRUE(LiveChildren(changer->themeObjectsParentBG2.get()).empty()) << "the old object went, none came";
    EXPECT_EQ(changer->bgmAudioSource(), music) << "the beat monitor's source plays the music";
    EXPECT_EQ(music->clip.get(), defaultBgm.get());
    EXPECT_EQ(defaultBgm->loadState(), rt::AudioDataLoadState::Loaded);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_FLOAT_EQ(monitor->BeatDeltaTime(), 0.5f);
    // The monitor needs a little running time before it is following the beat. This is settled
    // first so that the callback added below counts only the restart caused by the theme change.
    world.Step(2);
    ASSERT_TRUE(monitor->IsCheckingBeat());

    int beatStarts = 0;
    monitor->OnStartCallback().Add([&] { ++beatStarts; });
    // Cleared so that the clip state line looked for below must come from the change and not from
    // the first dressing.
    world.log().Clear();
    // The checks that follow run without a step, so the listeners have to do their work inside
    // this call.
    ThemeManager::Instance()->SetCurrentTheme(TT::Sushi);
    EXPECT_EQ(Materials(), (std::vector<rt::Material*>(4, &festive)));
    EXPECT_EQ(changer->bgImage->sprite, festiveSprite);
    EXPECT_EQ(SpriteCleaners(), 1) << "added once";
    EXPECT_EQ(LiveChildren(changer->themeObjectsParentBG1.get()),
              (std::vector<std::string>{"Palm(Clone)", "Palm(Clone)"}));
    EXPECT_EQ(LiveChildren(changer->themeObjectsParentBG2.get()), (std::vector<std::string>{"Lantern(Clone)"}));
    EXPECT_EQ(defaultBgm->loadState(), rt::AudioDataLoadState::Unloaded) << "the old track's data goes";
    EXPECT_EQ(music->clip.get(), sushiBgm.get());
    // The clip made with AudioClip::Create has its data from the start, so the changer must not
    // register as a user of it. A count of 1 here would mean a needless load request.
    EXPECT_EQ(sushiBgm->dataUsers(), 0) << "an always-loaded track is not loaded again";
    EXPECT_TRUE(music->isPlaying());
    EXPECT_TRUE(world.log().Contains(rt::LogLevel::Debug, "BGM clip state=Loaded"));
    // 60 seconds divided by the 90 beats a minute set in Build gives about 0.667 seconds per beat.
    EXPECT_FLOAT_EQ(monitor->BeatDeltaTime(), 60.0f / 90);
    world.Step(2);
    EXPECT_EQ(beatStarts, 1) << "the beats count again from the new track's start";

    // Back again: the on-demand track is loaded anew, and the frame's end frees what was replaced.
    ThemeManager::Instance()->SetCurrentTheme(TT::Default);
    world.Step(1);
    // The first load was released when Sushi took over, so loading again brings the count from 0
    // to 1. A load that had never been released would show up as 2.
    EXPECT_EQ(defaultBgm->dataUsers(), 1);
    EXPECT_TRUE(music->isPlaying());
    // childCount includes objects that are waiting to be destroyed, unlike LiveChildren, so these
    // exact numbers hold only after the step above has ended the frame.
    EXPECT_EQ(changer->themeObjectsParentBG1->childCount(), 1);
    EXPECT_EQ(changer->themeObjectsParentBG2->childCount(), 0);
}

TEST_F(CounterTheme, AThemeChangeDuringTheEndingKeepsTheEndingMusic) {
    testing::SceneFlow flow(world);
    // Two moves forward lead from the first scene to the counter. Each has to settle before the
    // next is requested, and the assertion after the loop confirms where the game has arrived.
    for (int i = 0; i < 2; ++i) {
        flow.Request(testing::API::GoToNextScene);
        flow.Settle();
    }
    ASSERT_EQ(StateManager::Instance()->GetCurrentScene(), AppConst::SceneType::CounterScene);
    Build();
    world.Step(1);
    ASSERT_EQ(music->clip.get(), defaultBgm.get());

    // The ending is pushed on top of the counter scene, so the counter's objects stay alive and
    // still hear the theme change.
    ASSERT_TRUE(StateManager::Instance()->RequestPushSubScene(AppConst::SceneType::CounterScene,
                                                              AppConst::SceneType::EndingScene));
    // The test loads the ending clip itself, which makes one user. The count of 1 at the end then
    // shows that the theme change neither released that load nor added another.
    endingBgm->LoadAudioData();
    music->clip = endingBgm.get();
    music->Play();
    ThemeManager::Instance()->SetCurrentTheme(TT::Sushi);
    EXPECT_EQ(Materials(), (std::vector<rt::Material*>(4, &festive))) << "the room changes";
    EXPECT_EQ(LiveChildren(changer->themeObjectsParentBG2.get()), (std::vector<std::string>{"Lantern(Clone)"}));
    EXPECT_EQ(music->clip.get(), endingBgm.get()) << "the music does not";
    EXPECT_TRUE(music->isPlaying());
    // Still the beat of the Default theme. Switching to Sushi's 60 / 90 would put the monitor out
    // of step with music that has not changed.
    EXPECT_FLOAT_EQ(monitor->BeatDeltaTime(), 0.5f);
    EXPECT_EQ(endingBgm->dataUsers(), 1) << "and keeps its data";
}

TEST_F(CounterTheme, WithoutAMusicSourceTheRoomIsStillDressed) {
    Build();
    // This happens after Build has activated the object but before the first step, so the changer
    // finds no monitor when it starts. The audio source itself still exists, which lets the test
    // check that it stays silent.
    changer->bgmBeatMonitor.reset();
    world.Step(1);
    EXPECT_EQ(Materials(), (std::vector<rt::Material*>(4, &plain)));
    EXPECT_EQ(changer->bgmAudioSource(), nullptr);
    EXPECT_FALSE(music->isPlaying());
    EXPECT_EQ(defaultBgm->dataUsers(), 0) << "nothing loaded for nobody";
    EXPECT_TRUE(world.log().Contains(rt::LogLevel::Warning, "has no music source"));
}

}  // namespace
}  // namespace sushi
