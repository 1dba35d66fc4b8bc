#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/audio/AudioBeatMonitor.h"
#include "game/audio/AudioVolumeFade.h"
#include "game/audio/DestroyOnAudioPlayEnd.h"
#include "game/audio/SEPlayer.h"
#include "runtime/anim/Tween.h"
#include "runtime/audio/AudioClip.h"
#include "runtime/audio/AudioSource.h"
#include "runtime/core/Engine.h"
#include "runtime/scene/SceneManager.h"
#include "tests/support/World.h"

namespace sushi {
namespace {

// A clip of silence of that many seconds; the null device plays it with the frames.
std::unique_ptr<rt::AudioClip> Clip(float seconds) {
    return rt::AudioClip::Create("clip", static_cast<int>(seconds * 48000), 1, 48000);
}

rt::AudioSource* Source(const char* name, rt::AudioClip* clip, float volume = 1) {
    auto* go = rt::GameObject::Create(name);
    auto* s = go->AddComponent<rt::AudioSource>();
    s->playOnAwake = false;
    s->clip = clip;
    s->volume = volume;
    return s;
}

struct Ended {
    rt::AudioSource* source;
    float volumeFrom;
    bool completed;
    std::string name;  // of the source's object, read while the callback runs; empty without a source
};

class AudioVolumeFadeTest : public ::testing::Test {
protected:
    rt::testing::World world;
    std::unique_ptr<rt::AudioClip> clip = Clip(10);
    AudioVolumeFade* fader = rt::GameObject::Create("Fader")->AddComponent<AudioVolumeFade>();
    std::vector<Ended> ended;
    AudioVolumeFade::Callback Record() {
        return [this](rt::AudioSource* s, float from, bool completed) {
            ended.push_back({s, from, completed, s && s->gameObject() ? s->gameObject()->name() : std::string()});
        };
    }
};

TEST_F(AudioVolumeFadeTest, FadesToTheTargetAndReportsTheStartVolume) {
    auto* music = Source("Music", clip.get(), 0.8f);
    music->Play();
    fader->FadeOut(music, 1.0f, rt::Ease::Linear, Record());
    EXPECT_EQ(AudioVolumeFade::audioSource(), music);
    world.Step(30);
    EXPECT_NEAR(music->volume, 0.4f, 0.02f);
    EXPECT_TRUE(ended.empty());
    world.Step(31);
    EXPECT_FLOAT_EQ(music->volume, 0.0f);
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0].source, music);
    EXPECT_FLOAT_EQ(ended[0].volumeFrom, 0.8f);
    EXPECT_TRUE(ended[0].completed);
    EXPECT_FALSE(AudioVolumeFade::IsFading());
    EXPECT_EQ(AudioVolumeFade::audioSource(), nullptr);
    EXPECT_TRUE(music->isPlaying()) << "a fade leaves stopping to its caller";
}

TEST_F(AudioVolumeFadeTest, ANewFadeAnywhereCancelsTheRunningOneFirst) {
    auto* counter = Source("CounterMusic", clip.get(), 0.8f);
    auto* kitchen = Source("KitchenMusic", clip.get(), 0.0f);
    counter->Play();
    kitchen->Play();
    fader->FadeOut(counter, 1.0f, rt::Ease::Linear, Record());
    world.Step(30);

    auto* otherFader = rt::GameObject::Create("OtherFader")->AddComponent<AudioVolumeFade>();
    otherFader->FadeIn(kitchen, 1.0f, rt::Ease::Linear, Record());
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0].source, counter);
    EXPECT_FALSE(ended[0].completed) << "a cancelled fade does not report success";
    EXPECT_FLOAT_EQ(counter->volume, 0.8f);
    EXPECT_FALSE(counter->isPlaying());
    EXPECT_EQ(AudioVolumeFade::audioSource(), kitchen);

    world.Step(61);
    EXPECT_FLOAT_EQ(counter->volume, 0.8f) << "the cancelled tween is not heard from again";
    EXPECT_FLOAT_EQ(kitchen->volume, 1.0f);
    ASSERT_EQ(ended.size(), 2u);
    EXPECT_TRUE(ended[1].completed);
}

TEST_F(AudioVolumeFadeTest, CancelWithoutAFadeChangesNothingAndALaterCancelStillWorks) {
    auto* music = Source("Music", clip.get(), 0.6f);
    music->Play();
    AudioVolumeFade::Cancel();
    EXPECT_TRUE(music->isPlaying());
    EXPECT_FLOAT_EQ(music->volume, 0.6f);

    fader->StartFadeFromTo(music, 1.0f, 0.6f, 0.0f, rt::Ease::Linear, Record());
    world.Step(20);
    AudioVolumeFade::Cancel();
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_FALSE(ended[0].completed);
    EXPECT_FLOAT_EQ(music->volume, 0.6f);
    EXPECT_FALSE(music->isPlaying());
    AudioVolumeFade::Cancel();
    EXPECT_EQ(ended.size(), 1u);
}

TEST_F(AudioVolumeFadeTest, ACallbackMayCancelAgainOrStartTheNextFade) {
    auto* music = Source("Music", clip.get(), 1.0f);
    music->Play();
    int calls = 0;
    fader->FadeOut(music, 0.5f, rt::Ease::Linear, [&](rt::AudioSource* s, float, bool completed) {
        ++calls;
        AudioVolumeFade::Cancel();  // no fade left to cancel: the state is already cleared
        if (completed) fader->FadeIn(s, 0.5f, rt::Ease::Linear, Record());
    });
    world.Step(31);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(AudioVolumeFade::IsFading()) << "the fade started by the callback runs";
    EXPECT_TRUE(ended.empty());
    world.Step(31);
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_TRUE(ended[0].completed);
    EXPECT_FLOAT_EQ(music->volume, 1.0f);

    // A cancel whose callback cancels again runs the callback once.
    calls = 0;
    fader->FadeOut(music, 1.0f, rt::Ease::Linear, [&](rt::AudioSource*, float, bool) {
        ++calls;
        AudioVolumeFade::Cancel();
    });
    world.Step(5);
    AudioVolumeFade::Cancel();
    EXPECT_EQ(calls, 1);
}

TEST_F(AudioVolumeFadeTest, FadeToStartsFromTheVolumeThatACancelPutBack) {
    auto* music = Source("Music", clip.get(), 1.0f);
    music->Play();
    fader->FadeOut(music, 1.0f, rt::Ease::Linear, Record());
    world.Step(30);
    ASSERT_NEAR(music->volume, 0.5f, 0.02f);
    fader->StartFadeTo(music, 1.0f, 0.2f, rt::Ease::Linear, Record());
    ASSERT_EQ(ended.size(), 1u);
    world.Step(61);
    ASSERT_EQ(ended.size(), 2u);
    EXPECT_FLOAT_EQ(ended[1].volumeFrom, 1.0f);
    EXPECT_FLOAT_EQ(music->volume, 0.2f);
}

TEST_F(AudioVolumeFadeTest, CancelStopsOnlyTheFadesOwnTween) {
    auto* music = Source("Music", clip.get(), 1.0f);
    music->Play();
    float other = 0;
    rt::Tween::Value(music->gameObject(), 0.0f, 1.0f, 1.0f).OnUpdate([&](float v) { other = v; });
    fader->FadeOut(music, 1.0f, rt::Ease::Linear, Record());
    world.Step(10);
    AudioVolumeFade::Cancel();
    world.Step(60);
    EXPECT_FLOAT_EQ(other, 1.0f);
}

TEST_F(AudioVolumeFadeTest, ASourceDestroyedMidFadeIsNotTouchedAgain) {
    struct Case {
        const char* what;
        bool wholeObject;
    };
    for (const Case c : {Case{"the source alone", false}, Case{"its object", true}}) {
        SCOPED_TRACE(c.what);
        ended.clear();
        auto* music = Source("Music", clip.get(), 1.0f);
        music->Play();
        fader->FadeOut(music, 1.0f, rt::Ease::Linear, Record());
        world.Step(10);
        rt::Destroy(c.wholeObject ? static_cast<rt::Object*>(music->gameObject()) : music);
        world.Step(70);  // freed, and past the fade's end
        EXPECT_EQ(AudioVolumeFade::audioSource(), nullptr);

        auto* next = Source("Next", clip.get(), 0.0f);
        next->Play();
        fader->FadeIn(next, 0.5f, rt::Ease::Linear, Record());
        world.Step(31);
        EXPECT_FLOAT_EQ(next->volume, 1.0f);
        // Names, not pointers: the new source may well live where the freed one did.
        ASSERT_EQ(ended.size(), 2u);
        EXPECT_EQ(ended[0].source, nullptr) << "the gone source is not handed out";
        EXPECT_EQ(ended[1].name, "Next");
        EXPECT_TRUE(ended[1].completed);
    }
}

TEST(DestroyOnAudioPlayEnd, AOneShotPlaysThroughASceneChangeAndThenGoes) {
    rt::testing::World world;
    world.Boot();
    world.Step();
    auto clip = Clip(1.0f);
    auto* oneShot = DestroyOnAudioPlayEnd::CreateWithObject(clip.get());
    rt::Ref<rt::GameObject> object = oneShot->gameObject();
    EXPECT_EQ(object->name(), "DestroyOnAudioPlayEndObject");
    EXPECT_FALSE(oneShot->audioSource->isPlaying()) << "not on creation";
    oneShot->StartPlaying();
    rt::SceneManager::LoadSceneAsync(1, rt::LoadSceneMode::Single);
    world.Step(30);
    ASSERT_TRUE(object) << "survives the scene change";
    EXPECT_TRUE(oneShot->audioSource->isPlaying());
    oneShot->StartPlaying();  // only the first call counts
    EXPECT_GT(oneShot->audioSource->time(), 0.4f);
    world.Step(32);
    EXPECT_FALSE(object) << "gone once the sound ended";
}

TEST(DestroyOnAudioPlayEnd, WithoutAClipTheObjectGoesAtOnce) {
    rt::testing::World world;
    auto* oneShot = DestroyOnAudioPlayEnd::CreateWithObject(nullptr);
    rt::Ref<rt::GameObject> object = oneShot->gameObject();
    oneShot->StartPlaying();
    EXPECT_FALSE(object);
}

TEST(SEPlayer, ContinuousPlayRestartsOnlyOnceEnoughOfTheClipPlayed) {
    struct Case {
        float minDelay;
        float playedBeforeCall;
        bool restarts;
    };
    const Case cases[] = {
        {0.5f, 0.5f, false}, {0.5f, 1.05f, true}, {0.0f, 0.1f, true},
        {3.0f, 1.9f, false}, {1.0f, 1.9f, false}, {3.0f, 2.1f, true},  // ended: plays again
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.minDelay << " after " << c.playedBeforeCall << " s");
        rt::testing::World world;
        auto clip = Clip(2.0f);
        SEPlayer se(Source("Nozzle", clip.get()));
        se.PlaySEContinuously(c.minDelay);
        ASSERT_TRUE(se.seAudioSource->isPlaying());
        world.Step(static_cast<int>(c.playedBeforeCall * 60));
        se.PlaySEContinuously(c.minDelay);
        EXPECT_TRUE(se.seAudioSource->isPlaying());
        if (c.restarts)
            EXPECT_LT(se.seAudioSource->time(), 0.01f);
        else
            EXPECT_GT(se.seAudioSource->time(), 0.4f);
    }
}

TEST(SEPlayer, PlayRestartsFromTheStartAndAnEmptySourceIsIgnored) {
    rt::testing::World world;
    auto clip = Clip(2.0f);
    SEPlayer se(Source("Button", clip.get()));
    se.PlaySE(true);
    world.Step(30);
    se.PlaySE(false);
    EXPECT_TRUE(se.seAudioSource->isPlaying());
    EXPECT_LT(se.seAudioSource->time(), 0.01f);
    se.StopSE();
    EXPECT_FALSE(se.seAudioSource->isPlaying());

    SEPlayer silent(Source("Silent", nullptr));
    silent.PlaySE(true);
    silent.PlaySEContinuously(0.5f);
    silent.StopSE();
    EXPECT_FALSE(silent.seAudioSource->isPlaying());
    SEPlayer gone(nullptr);
    gone.PlaySE(true);
}

struct Beat {
    int number;
    float playback;
};

TEST(AudioBeatMonitor, NumbersBeatsOfPlaybackAndStartsAgainAfterALoop) {
    rt::testing::World world;
    auto clip = Clip(2.0f);
    auto* music = Source("Music", clip.get());
    music->loop = true;
    auto* monitor = music->gameObject()->AddComponent<AudioBeatMonitor>();
    monitor->audioSource = music;
    std::vector<Beat> beats;
    int starts = 0;
    monitor->OnBeatCallback().Add([&](int n) { beats.push_back({n, music->time()}); });
    monitor->OnStartCallback().Add([&] { ++starts; });
    EXPECT_FLOAT_EQ(monitor->BeatDeltaTime(), 0.5f);
    world.Step(5);
    EXPECT_FALSE(monitor->IsCheckingBeat()) << "nothing plays";

    music->Play();
    world.Step(60 * 3 - 10);  // 2.83 s: a loop and a bit
    EXPECT_EQ(starts, 1);
    std::vector<int> numbers;
    for (const auto& b : beats) numbers.push_back(b.number);
    EXPECT_EQ(numbers, (std::vector<int>{0, 1, 2, 3, 0, 1}));
    for (size_t i = 0; i < beats.size(); ++i) {
        SCOPED_TRACE(i);
        const float due = beats[i].number * 0.5f;
        EXPECT_GE(beats[i].playback, due - 1e-4f);
        EXPECT_LT(beats[i].playback, due + 1.0f / 60 + 1e-4f) << "on the first frame past the beat";
    }

    // Stopped, the check ends; the next play starts a new one.
    music->Stop();
    world.Step(2);
    EXPECT_FALSE(monitor->IsCheckingBeat());
    music->Play();
    world.Step(2);
    EXPECT_EQ(starts, 2);
    EXPECT_TRUE(monitor->IsCheckingBeat());

    monitor->Restart();
    world.Step(2);
    EXPECT_EQ(starts, 3) << "a restart begins a new check while the music plays";

    // A new track's tempo sets the beat length the next check counts by.
    monitor->SetBpm(60);
    EXPECT_FLOAT_EQ(monitor->BeatDeltaTime(), 1.0f);
    monitor->SetBpm(0);
    EXPECT_FLOAT_EQ(monitor->BeatDeltaTime(), 0.0f) << "no tempo, no beats";
}

TEST(AudioBeatMonitor, AFrameSpanningBeatsFiresTheLatestAndDestroyRemovesListeners) {
    rt::testing::World world;
    auto clip = Clip(10.0f);
    auto* music = Source("Music", clip.get());
    auto* go = rt::GameObject::Create("Beats");
    go->SetActive(false);
    auto* monitor = go->AddComponent<AudioBeatMonitor>();
    monitor->bpm = 3600;  // a beat every 1/60 s
    monitor->audioSource = music;
    go->SetActive(true);
    std::vector<int> numbers;
    monitor->OnBeatCallback().Add([&](int n) { numbers.push_back(n); });
    music->Play();
    world.Step(1);
    music->set_time(1.005f);
    world.Step(1);
    ASSERT_GE(numbers.size(), 2u);
    EXPECT_EQ(numbers.back(), 61) << "one event for the frame, with the latest beat";

    auto& signal = monitor->OnBeatCallback();
    rt::Destroy(go);
    EXPECT_EQ(signal.size(), 1u);
    world.Step(1);
    SUCCEED();
}

}  // namespace
}  // namespace sushi
