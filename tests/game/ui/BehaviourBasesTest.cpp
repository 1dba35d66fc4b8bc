/*
 * Steps the behaviour base classes and small UI components through a simulated world and checks
 * what can be observed after a given number of frames. The timing checks rest on a step lasting a
 * sixtieth of a second, so 0.5 s falls due on the 30th step. UIHandlerBaseTest walks the scene
 * flow to the counter before it adds its handler, because guides and dialogs depend on the current
 * scene. AppearanceTest runs an animator built from JSON and reads the state it reaches. The other
 * tests build just the objects they need.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/util/BehaviourEx.h"
#include "game/ui/ButtonEx.h"
#include "game/ui/CanvasScalerEx.h"
#include "game/ui/CheckButtonDelayConfig.h"
#include "game/util/ClearSpriteReferencesOnDestroy.h"
#include "game/audio/DestroyOnAudioPlayEnd.h"
#include "game/flow/TransitionEventHander.h"
#include "game/ui/UIAppearanceController.h"
#include "game/ui/UIHandlerBase.h"
#include "runtime/anim/AnimatorController.h"
#include "runtime/audio/AudioClip.h"
#include "runtime/core/ComponentType.h"
#include "runtime/core/Time.h"
#include "runtime/core/Transform.h"
#include "runtime/scenefile/AssetSource.h"
#include "runtime/scenefile/SceneFile.h"
#include "runtime/input/Input.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/PixelTexture.h"
#include "runtime/ui/Sprite.h"
#include "runtime/ui/RectTransform.h"
#include "tests/game/flow/SceneFlowHarness.h"
#include "tests/runtime/ui/UiFixture.h"
#include "tests/support/AppearanceAnimator.h"
#include "tests/support/World.h"

namespace sushi {
namespace {

using namespace sushi::testing;

// Adds nothing of its own, so what the tests see comes from BehaviourEx.
class Plain : public BehaviourEx {};

TEST(BehaviourEx, DelayedCallbacksWaitFramesOrSeconds) {
    rt::testing::World world;
    auto* b = rt::GameObject::Create("B")->AddComponent<Plain>();
    world.Step();
    struct Case {
        int frames;
        int64_t after;
    };
    // Zero and negative counts call back in the frame that was current when the routine started,
    // and a count of 2 does so two frames later.
    for (const Case c : {Case{0, 0}, Case{-3, 0}, Case{2, 2}}) {
        SCOPED_TRACE(c.frames);
        const int64_t start = rt::Time::frameCount();
        // If the callback never runs, -1 minus the start frame is negative and matches none of the
        // expected values.
        int64_t calledAt = -1;
        b->StartRoutine(BehaviourEx::DelayedCallbackWithFrames(c.frames, [&] { calledAt = rt::Time::frameCount(); }));
        // The callback writes to this iteration's locals, so the longest wait, two frames, has to
        // be over before the loop goes on.
        world.Step(3);
        EXPECT_EQ(calledAt - start, c.after);
    }

    bool called = false;
    b->StartRoutine(BehaviourEx::DelayedCallback(0.5f, [&] { called = true; }));
    b->StartRoutine(BehaviourEx::DelayedCallback(0.1f, {}));  // no callback: nothing to call
    // 0.5 s is 30 steps, so 29 must not be enough and the next one must be. The empty callback
    // falls due after about 6 steps, inside this stretch, and has to pass without being invoked.
    world.Step(29);
    EXPECT_FALSE(called);
    world.Step(1);
    EXPECT_TRUE(called);
}

TEST(BehaviourEx, FadeoutBGMStopsRestoresAndCallsBackEvenWhenCutShort) {
    rt::testing::World world;
    // Ten seconds of samples, longer than this test plays, so a source found stopped was stopped
    // by the fade and did not just run out.
    auto clip = rt::AudioClip::Create("bgm", 48000 * 10, 1, 48000);
    auto* go = rt::GameObject::Create("Counter");
    auto* bgm = go->AddComponent<rt::AudioSource>();
    bgm->playOnAwake = false;
    bgm->clip = clip.get();
    bgm->volume = 0.7f;
    auto* handler = go->AddComponent<Plain>();
    bgm->Play();
    int done = 0;
    handler->FadeoutBGM(bgm, [&] { ++done; });
    world.Step(30);
    // The limit is 0.35. A linear fade would be at about half the volume here, so the check tells
    // the two curves apart.
    EXPECT_LT(bgm->volume, 0.7f * 0.5f) << "ease-out: more than half gone at half time";
    world.Step(31);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(bgm->isPlaying());
    // Playback has stopped by now, so the volume goes back to 0.7 unheard and the next Play starts
    // at the usual level.
    EXPECT_FLOAT_EQ(bgm->volume, 0.7f);

    // Cut short by another fade: the cancel restores it, and the caller still goes on.
    bgm->Play();
    handler->FadeoutBGM(bgm, [&] { ++done; });
    world.Step(20);
    // This source sits on a different object and is faded by a different handler, yet starting its
    // fade ends the one on `bgm`: fades cut each other short across objects.
    auto* other = rt::GameObject::Create("Kitchen")->AddComponent<rt::AudioSource>();
    other->clip = clip.get();
    other->Play();
    bool faded = false;
    rt::GameObject::Create("KitchenHandler")->AddComponent<Plain>()->FadeAudioTo(other, 0.5f, 0.3f, [&] {
        faded = true;
    });
    // No step lies between the new fade and these checks, so the old one must be stopped, restored
    // and called back inside the FadeAudioTo call.
    EXPECT_FALSE(bgm->isPlaying());
    EXPECT_FLOAT_EQ(bgm->volume, 0.7f);
    EXPECT_EQ(done, 2) << "called back at the cut";
    world.Step(40);
    // Still 2 after 40 more steps: the fade that was cut does not call back a second time when its
    // own end would have come.
    EXPECT_EQ(done, 2);
    EXPECT_TRUE(faded);
    EXPECT_FLOAT_EQ(other->volume, 0.3f);
    EXPECT_TRUE(other->isPlaying()) << "a fade to a volume keeps playing";

    // A fade to a volume cut short by a fade-out calls its caller back too.
    bool cut = false;
    other->volume = 1.0f;
    rt::GameObject::Create("Voice")->AddComponent<Plain>()->FadeAudioTo(other, 1.0f, 0.2f, [&] { cut = true; });
    world.Step(10);
    // `bgm` has been silent since the cut, but fading it out still interrupts the running fade at
    // once and still calls back later, taking `done` from 2 to 3.
    handler->FadeoutBGM(bgm, [&] { ++done; });
    EXPECT_TRUE(cut);
    world.Step(70);
    EXPECT_EQ(done, 3);

    // Without a source there is nothing to fade, and the callback is dropped too: `done` stays at
    // 3.
    handler->FadeoutBGM(nullptr, [&] { ++done; });
    world.Step(70);
    EXPECT_EQ(done, 3);
    // The handler's object has started several fade-outs by now, so the component must have been
    // reused and not added each time.
    EXPECT_EQ(go->GetComponents<AudioVolumeFade>().size(), 1u) << "one fader per object";
}

TEST(BehaviourEx, SetChildrenLayerReachesEveryDescendantButTheParent) {
    rt::testing::World world;
    auto* root = rt::GameObject::Create("Root");
    auto* child = rt::GameObject::Create("Child");
    auto* grandChild = rt::GameObject::Create("GrandChild");
    child->transform()->SetParent(root->transform(), false);
    grandChild->transform()->SetParent(child->transform(), false);
    BehaviourEx::SetChildrenLayer(root->transform(), 5);
    EXPECT_EQ(root->layer(), 0);
    EXPECT_EQ(child->layer(), 5);
    EXPECT_EQ(grandChild->layer(), 5);
    // A null parent has to be accepted quietly; getting past this line is the whole check.
    BehaviourEx::SetChildrenLayer(nullptr, 5);
}

// A guide that writes down what it is asked.
class FakeGuide : public IOperationGuide {
public:
    // 0.5 s, which the tests below count as 30 steps.
    float delay = 0.5f;
    std::vector<std::string> calls;
    float DelayToShowGuide(OperationGuideType t) override {
        // Logging the question as well lets a test tell a guide that was never scheduled, with an
        // empty log, from one that was scheduled and then dropped, with a `delay` but no `start`.
        calls.push_back("delay:" + std::to_string(static_cast<int>(t)));
        return delay;
    }
    void StartGuidance(OperationGuideType t) override { calls.push_back("start:" + std::to_string(static_cast<int>(t))); }
    void StopGuidance() override { calls.push_back("stop"); }
};

class Handler : public UIHandlerBase {
public:
    // Not owned by the handler. Null stands for a scene without a guide.
    FakeGuide* guide = nullptr;
    int backKeys = 0;

protected:
    void OnBackKeyDown() override { ++backKeys; }
    IOperationGuide* GetOperationGuide() override { return guide; }
};

class UIHandlerBaseTest : public ::testing::Test {
protected:
    // Two moves to the next scene lead to the counter, and each has to settle before the following
    // request. The handler then goes onto the object that speaks for the counter scene, and the
    // last step lets it start up before a test uses it.
    UIHandlerBaseTest() {
        flow.Request(API::GoToNextScene);
        flow.Settle();
        flow.Request(API::GoToNextScene);
        flow.Settle();
        handler = SceneFlow::CallerIn(ST::CounterScene)->gameObject()->AddComponent<Handler>();
        handler->guide = &guide;
        world.Step();
    }
    rt::testing::World world;
    // Built from `world`, so it has to stay declared after it.
    SceneFlow flow{world};
    FakeGuide guide;
    Handler* handler = nullptr;
};

TEST_F(UIHandlerBaseTest, TheBackKeyReachesTheHandler) {
    rt::Input::FeedKey(rt::KeyCode::Escape, true);
    // The key stays down for two frames, so a handler that looked at the held state instead of the
    // press would count 2.
    world.Step();
    world.Step();
    EXPECT_EQ(handler->backKeys, 1) << "once per press";
    rt::Input::FeedKey(rt::KeyCode::Escape, false);
    // A different key must leave the count at 1.
    rt::Input::FeedKey(rt::KeyCode::Space, true);
    world.Step();
    EXPECT_EQ(handler->backKeys, 1);
}

TEST_F(UIHandlerBaseTest, TheOfflineMessagePushesTheDialogWithItsParameters) {
    int answered = 0;
    handler->ShowOfflineMessage([&](const DialogParam&) { ++answered; });
    flow.Settle();
    ASSERT_EQ(StateManager::Instance()->GetCurrentScene(), ST::ConfirmDialog);
    // The parameters are looked up through the dialog scene's own caller, the way the dialog
    // itself would get them.
    const TransitionParam* param = StateManager::Instance()->GetTransitionParam(SceneFlow::CallerIn(ST::ConfirmDialog));
    ASSERT_NE(param, nullptr);
    auto* dialog = ParamValue<std::shared_ptr<DialogParam>>(*param, "dialogParam");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ((*dialog)->dialogType, DialogParam::DialogType::Offline);
    // Calling what was stored under this key takes `answered` from 0 to 1, which proves that the
    // handler's own callback travelled with the dialog.
    auto* callback = ParamValue<DialogCallback>(*param, "Callback");
    ASSERT_NE(callback, nullptr);
    (*callback)(**dialog);
    EXPECT_EQ(answered, 1);
}

TEST_F(UIHandlerBaseTest, AGuideShowsAfterItsDelayWhenNothingStandsInTheWay) {
    handler->StartOperationGuideCoroutineInternal(OperationGuideType::MakiCut);
    // The delay is asked for when the guide is scheduled, and the start comes on the 30th step.
    // The log shows enum values: 8 is MakiCut, 1 is Tap.
    world.Step(29);
    EXPECT_EQ(guide.calls, (std::vector<std::string>{"delay:8"}));
    world.Step(1);
    EXPECT_EQ(guide.calls, (std::vector<std::string>{"delay:8", "start:8"}));

    // Asking again restarts the wait; only one start comes of it.
    guide.calls.clear();
    handler->StartOperationGuideCoroutineInternal(OperationGuideType::Tap);
    // The first wait is 20 of its 30 steps in when the second request replaces it. Had it
    // survived, it would fire 10 steps into the next 40 and add a second start.
    world.Step(20);
    handler->StartOperationGuideCoroutineInternal(OperationGuideType::Tap);
    world.Step(40);
    EXPECT_EQ(guide.calls, (std::vector<std::string>{"delay:1", "delay:1", "start:1"}));

    // Stopping drops the pending start and always stops what shows.
    guide.calls.clear();
    handler->StartOperationGuideCoroutineInternal(OperationGuideType::Tap);
    handler->StopOperationGuideCoroutineInternal(OperationGuideType::Tap);
    // No MakiCut guide was started since the log was cleared, yet the stop still reaches the
    // guide.
    handler->StopOperationGuideCoroutineInternal(OperationGuideType::MakiCut);
    world.Step(40);
    EXPECT_EQ(guide.calls, (std::vector<std::string>{"delay:1", "stop", "stop"}));
}

TEST_F(UIHandlerBaseTest, AGuideIsRefusedOrDroppedWhileAFingerIsDownOrAnotherSceneIsCurrent) {
    rt::Input::FeedPointerDown(0, {100, 100});
    // The touch is fed first and then stepped, so that the handler finds the finger down.
    world.Step();
    EXPECT_FALSE(handler->EnableToStartOperationGuide());
    handler->StartOperationGuideCoroutineInternal(OperationGuideType::Tap);
    world.Step(40);
    // An empty log means the refusal comes before the guide is even asked for its delay.
    EXPECT_TRUE(guide.calls.empty()) << "not even scheduled";

    // Finger down when the delay ends: dropped.
    rt::Input::FeedPointerUp(0, {100, 100});
    world.Step();
    handler->StartOperationGuideCoroutineInternal(OperationGuideType::Tap);
    world.Step(20);
    // The finger goes down 20 steps into the wait and is still down when the 30th arrives, so the
    // conditions must be tested again at the end of the delay and not just at the start.
    rt::Input::FeedPointerDown(0, {100, 100});
    world.Step(20);
    EXPECT_EQ(guide.calls, (std::vector<std::string>{"delay:1"}));
    rt::Input::FeedPointerUp(0, {100, 100});
    world.Step();

    // A dialog covering the scene when the delay ends: dropped.
    guide.calls.clear();
    handler->StartOperationGuideCoroutineInternal(OperationGuideType::Tap);
    // The dialog is requested after the guide was scheduled and has become the current scene by
    // the time the 40 steps are over.
    flow.Request(API::PushScene, Push(ST::ConfirmDialog));
    world.Step(40);
    ASSERT_EQ(StateManager::Instance()->GetCurrentScene(), ST::ConfirmDialog);
    EXPECT_EQ(guide.calls, (std::vector<std::string>{"delay:1"}));
    EXPECT_FALSE(handler->EnableToStartOperationGuide());

    // A scene without a guide: nothing happens.
    flow.Request(API::PopScene);
    flow.Settle();
    handler->guide = nullptr;
    handler->StartOperationGuideCoroutineInternal(OperationGuideType::Tap);
    handler->StopOperationGuideCoroutineInternal(OperationGuideType::Tap);
    world.Step(40);
    // The log was not cleared, so this one entry is left over from the dialog case. The start and
    // stop without a guide added nothing.
    EXPECT_EQ(guide.calls, (std::vector<std::string>{"delay:1"}));
}

TEST_F(UIHandlerBaseTest, TheButtonSoundCanOutliveItsScene) {
    // One second of sound, 60 steps, which fixes how long the one-shot object below should live.
    auto clip = rt::AudioClip::Create("tap", 48000, 1, 48000);
    auto* se = handler->gameObject()->AddComponent<rt::AudioSource>();
    se->playOnAwake = false;
    se->clip = clip.get();
    handler->uiButtonSE = se;
    // With false the sound plays on the handler's own source and would end with its object.
    handler->PlayUIButtonSE(false);
    EXPECT_TRUE(se->isPlaying());
    // Silences the shared source so that the next check can tell whether the second call used it.
    se->Stop();

    handler->PlayUIButtonSE(true);
    EXPECT_FALSE(se->isPlaying());
    // With true the sound gets an object of its own, carrying a component that removes it when
    // playback ends.
    auto oneShots = rt::Object::FindAllOfType<DestroyOnAudioPlayEnd>();
    ASSERT_EQ(oneShots.size(), 1u);
    EXPECT_TRUE(oneShots[0]->audioSource->isPlaying());
    // A Ref turns false once its object is destroyed, so it can still be tested after the object
    // has gone, which a raw pointer could not.
    rt::Ref<rt::GameObject> object = oneShots[0]->gameObject();
    flow.Request(API::GoBackToPrevScene);  // the counter closes
    // After 30 steps the sound is half way and has to survive the closing scene. After 70 steps
    // its 60 are over and the object must have removed itself.
    world.Step(30);
    EXPECT_TRUE(object);
    world.Step(40);
    EXPECT_FALSE(object);

    handler = nullptr;  // gone with the counter
}

using rt::testing::kAppearanceAnimator;


class AppearanceTest : public ::testing::Test {
protected:
    AppearanceTest() {
        controller = rt::AnimatorController::FromJson(kAppearanceAnimator, "appearance");
        auto* go = rt::GameObject::Create("DoneButton");
        // The object stays inactive while it is put together, so the components come to life with
        // the animator's controller already in place.
        go->SetActive(false);
        animator = go->AddComponent<rt::Animator>();
        animator->SetController(controller.get());
        button = go->AddComponent<UIAppearanceController>();
        go->SetActive(true);
        world.Step();
    }
    std::string State() const { return animator->GetCurrentAnimatorStateInfo(0).name; }
    rt::testing::World world;
    // Owned by the fixture, while the animator is given a plain pointer to it.
    std::unique_ptr<rt::AnimatorController> controller;
    rt::Animator* animator = nullptr;
    UIAppearanceController* button = nullptr;
};

TEST_F(AppearanceTest, ADelayedShowLetsTheHideAnimationFinishFirst) {
    ASSERT_TRUE(button->GetIsShown());
    button->Hide();
    world.Step();
    ASSERT_EQ(State(), "Hiding");
    // A negative delay selects the component's own delay.
    button->ShowAfterDelay(-1);  // 0.5 s, plus the 0.3 s hide animation
    // 0.5 s and 0.3 s make 48 steps, so the checks after 47 and 49 steps lie on either side of the
    // moment.
    world.Step(47);
    EXPECT_FALSE(button->GetIsShown());
    world.Step(2);
    EXPECT_TRUE(button->GetIsShown());

    // From the hidden state only the delay counts.
    button->HideImmediately();
    world.Step();
    ASSERT_EQ(State(), "Hidden");
    button->ShowAfterDelay(0.25f);
    // 0.25 s is 15 steps, checked after 14 and 16. An added hide animation would push it to 33 and
    // fail the second check.
    world.Step(14);
    EXPECT_FALSE(button->GetIsShown());
    world.Step(2);
    EXPECT_TRUE(button->GetIsShown());
}

TEST_F(AppearanceTest, HidingCancelsAScheduledShowAndDisablingBlocksShowing) {
    button->HideImmediately();
    world.Step();
    EXPECT_EQ(State(), "Hidden");
    button->HideImmediately();  // already hidden: no trigger left waiting
    // A trigger reads as true while it is set and not yet consumed. Left waiting, it could hide
    // the button again after a later show.
    EXPECT_FALSE(animator->GetBool("HideImmediately"));

    struct Case {
        const char* what;
        void (*interrupt)(UIAppearanceController*);
    };
    const Case cases[] = {
        {"hide", [](UIAppearanceController* b) { b->Hide(); }},
        {"cancel", [](UIAppearanceController* b) { b->CancelScheduleToShow(); }},
        {"move to centre", [](UIAppearanceController* b) { b->MoveToCenter(); }},
        {"disable showing", [](UIAppearanceController* b) { b->SetIsShowingDisabled(true); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The `disable showing` case leaves its flag on, so the flag is cleared in each round and
        // the order of the table does not matter.
        button->SetIsShowingDisabled(false);
        button->HideImmediately();
        world.Step();
        button->ShowAfterDelay(0.2f);
        c.interrupt(button);
        // The show was due after 0.2 s, or 12 steps, so 30 steps give a show that was not
        // cancelled ample time to appear.
        world.Step(30);
        EXPECT_TRUE(animator->GetBool("Hidden"));
    }

    button->SetIsShowingDisabled(true);
    button->Show();
    // Even a zero delay must not slip past the flag.
    button->ShowAfterDelay(0);
    world.Step(5);
    EXPECT_FALSE(button->GetIsShown());
    button->SetIsShowingDisabled(false);
    button->Show();
    // Read without a step in between, so Show takes effect on the reported state at once.
    EXPECT_TRUE(button->GetIsShown());
}

TEST_F(AppearanceTest, MoveToCenterAndAnInactiveObject) {
    button->MoveToCenter();
    world.Step();
    EXPECT_EQ(State(), "Center");

    button->gameObject()->SetActive(false);
    // Both calls are ignored and not kept for later: once the object is active again it is neither
    // hidden nor barred from showing.
    button->Hide();
    button->SetIsShowingDisabled(true);
    EXPECT_FALSE(button->GetIsShown());
    button->gameObject()->SetActive(true);
    EXPECT_FALSE(animator->GetBool("Hidden")) << "an inactive controller does nothing";
    EXPECT_FALSE(button->IsShowingDisabled());
}

TEST(ButtonEx, ReportsPrimaryPressesBeforeTheClick) {
    rt::testing::World world;
    auto* go = uitest::MakeImage(uitest::MakeCanvas(), "Done", {0, 0}, {200, 100})->gameObject();
    auto* button = go->AddComponent<ButtonEx>();
    std::vector<std::string> seen;
    button->onDown().Add([&] { seen.push_back("down"); });
    button->onClick.Add([&] { seen.push_back("click"); });
    world.Step();

    // Pressing and releasing with button 1 must report neither a press nor a click.
    rt::Input::FeedMouseButton(1, true, {640, 360});
    world.Step();
    rt::Input::FeedMouseButton(1, false, {640, 360});
    world.Step();
    EXPECT_TRUE(seen.empty()) << "the secondary button";

    rt::Input::FeedMouseButton(0, true, {640, 360});
    world.Step();
    // The press is reported while the button is still held. The click joins it on release, which
    // fixes the order.
    EXPECT_EQ(seen, (std::vector<std::string>{"down"}));
    rt::Input::FeedMouseButton(0, false, {640, 360});
    world.Step();
    EXPECT_EQ(seen, (std::vector<std::string>{"down", "click"}));

    button->set_interactable(false);
    rt::Input::FeedMouseButton(0, true, {640, 360});
    world.Step();
    // Still the two entries from before: a button that is not interactable does not report the
    // press either.
    EXPECT_EQ(seen.size(), 2u);
}

TEST(SceneComponents, AreRegisteredWithTheirFieldsAndDefaults) {
    struct Case {
        const char* name;
        std::vector<std::string> fields;
    };
    // Components and fields are looked up by name, as scene files do, so renaming one breaks this
    // table. An empty list checks the registration alone.
    const Case cases[] = {
        {"UIAppearanceController", {"delayToShow"}},
        {"TransitionEventHander", {"director"}},
        {"ClearSpriteReferencesOnDestroy", {}},
        {"AudioBeatMonitor", {"audioSource", "bpm"}},
        {"DestroyOnAudioPlayEnd", {"audioSource"}},
        {"AudioVolumeFade", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const rt::ComponentType* type = rt::ComponentRegistry::Find(c.name);
        ASSERT_NE(type, nullptr);
        for (const auto& f : c.fields) EXPECT_NE(type->FindField(f), nullptr) << f;
    }
    EXPECT_NE(rt::ComponentRegistry::Find("ButtonEx")->FindField("interactable"), nullptr);
    EXPECT_NE(rt::ComponentRegistry::Find("CanvasScalerEx")->FindField("referenceResolution"), nullptr);

}

// A kitchen handler's view of the delay settings, as the kitchens will hold them.
class DelayReader : public rt::Component {
public:
    rt::Ref<CheckButtonDelayConfig> checkButtonDelayConfig;
    static void Describe(rt::Fields<DelayReader>& f) {
        // Binds the reference under the name that the scene JSON below uses, so that loading can
        // fill it in.
        f.Field("checkButtonDelayConfig", &DelayReader::checkButtonDelayConfig);
    }
};
// Lets the scene file create this component from its type name.
RT_REGISTER_COMPONENT(DelayReader);

TEST(CheckButtonDelayConfig, IsADataAssetThatSceneFilesReferTo) {
    rt::testing::World world;
    rt::MemoryAssetSource assets;
    // Authored once; what a file leaves out keeps its default.
    assets.Add("templates/check_button_delay_config.json", R"({"name": "CheckButtonDelayConfig",
        "components": [{"type": "CheckButtonDelayConfig", "fields": {"gunkanNetaDelay": 3.5}}]})");
    // The reference leaves out the `.json` that the asset was added under, and names the component
    // wanted from inside it.
    const char* scene = R"({"children": [{"name": "Handler", "components": [{"type": "DelayReader", "fields": {
        "checkButtonDelayConfig": {"asset": "templates/check_button_delay_config",
                                   "component": "CheckButtonDelayConfig"}}}]}]})";
    std::vector<rt::GameObject*> roots;
    ASSERT_TRUE(rt::SceneFile::LoadScene(scene, "kitchen.json", &assets, &roots));
    // Only Handler is a root; the asset it refers to does not turn up as a second one.
    ASSERT_EQ(roots.size(), 1u);
    const CheckButtonDelayConfig* config = roots[0]->GetComponent<DelayReader>()->checkButtonDelayConfig.get();
    ASSERT_NE(config, nullptr);
    struct Case {
        const char* field;
        float value;
    };
    // 3.5 for gunkanNetaDelay comes from the asset file. The other five values are left out there
    // and so must be the defaults.
    const Case cases[] = {{"nigiriCutDelay", 1.0f}, {"nigiriNetaDelay", 2.5f}, {"gunkanNetaDelay", 3.5f},
                          {"makiNetaDelay", 1.5f},  {"makiCutDelay", 1.0f},    {"makiDecoDelay", 1.5f}};
    // Kept in the same order as `cases`, because the loop pairs the two by index.
    const float read[] = {config->nigiriCutDelay, config->nigiriNetaDelay, config->gunkanNetaDelay,
                          config->makiNetaDelay,  config->makiCutDelay,    config->makiDecoDelay};
    const rt::ComponentType* type = rt::ComponentRegistry::Find("CheckButtonDelayConfig");
    ASSERT_NE(type, nullptr);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].field);
        EXPECT_NE(type->FindField(cases[i].field), nullptr);
        EXPECT_FLOAT_EQ(read[i], cases[i].value);
    }
}

TEST(ClearSpriteReferencesOnDestroy, DropsTheSpritesOfItsObjectsImages) {
    rt::testing::World world;
    auto sprite = rt::Sprite::Create(std::make_shared<rt::PixelTexture>(4, 4), rt::UIRect{0, 0, 4, 4});
    ASSERT_NE(sprite, nullptr);
    auto* go = rt::GameObject::Create("Icon");
    go->AddComponent<rt::RectTransform>();
    auto* image = go->AddComponent<rt::Image>();
    image->sprite = sprite;
    go->AddComponent<ClearSpriteReferencesOnDestroy>();
    auto* other = rt::GameObject::Create("Other")->AddComponent<rt::Image>();
    other->sprite = sprite;
    world.Step();
    // The three owners are the local variable, the image on Icon and the image on Other.
    ASSERT_EQ(sprite.use_count(), 3);
    rt::Destroy(go);
    // The step lets the destruction be carried out before the owners are counted again.
    world.Step();
    EXPECT_EQ(sprite.use_count(), 2) << "the destroyed object's image let go; the other keeps its own";
    EXPECT_EQ(other->sprite, sprite);
}

}  // namespace
}  // namespace sushi
