/*
 * Runs a round at the counter by answering events: it creates a customer from a template, reacts
 * to what the customer and the pushed scenes report, then brings in the next customer or the
 * ending. A visit is over once two flags, one for the coins and one for the collection check, are
 * both up; CheckVisitEnded waits on them and OnCompletionSceneEnded lowers them for the next
 * plate. The music plays through one source, whose clip PlayEndingBGM swaps. The ending starts
 * with StartEndingScene, and the skunk's leaving then closes the counts and sends the eaten plates
 * round again.
 */
#include "game/counter/CounterSceneManager.h"

#include "game/counter/AutoplayRounds.h"
#include "game/counter/KitchenStandIn.h"
#include "game/data/SushiContainer.h"
#include "game/counter/SyncopeSceneParam.h"
#include "game/data/CoinManager.h"
#include "game/data/CollectionLogicHandler.h"
#include "game/counter/ChatBalloon.h"
#include "runtime/core/Application.h"
#include "runtime/render/Camera.h"
#include "game/events/EventManager.h"
#include "game/flow/StateManager.h"
#include "runtime/anim/Tween.h"
#include "runtime/core/Engine.h"
#include "runtime/core/Log.h"

namespace sushi {

using ST = AppConst::SceneType;
using API = StateManager::SceneManagementAPI;
using Reaction = AppConst::CharacterReaction;

namespace {

constexpr float kBgmFadeSeconds = 1.0f;  // the scene base's music fade-out

// Gives PlayBGM's log line a word for the clip's state; a null clip is accepted and reads "none".
// The return after the switch covers a value outside the four cases.
const char* LoadStateName(rt::AudioClip* clip) {
    if (!clip) return "none";
    switch (clip->loadState()) {
        case rt::AudioDataLoadState::Unloaded: return "Unloaded";
        case rt::AudioDataLoadState::Loading: return "Loading";
        case rt::AudioDataLoadState::Loaded: return "Loaded";
        case rt::AudioDataLoadState::Failed: return "Failed";
    }
    return "Unloaded";
}

}  // namespace

// Takes the two baselines that coinsEarned subtracts later, so they have to be read before a
// customer of this round pays. The customers are reset here because Start already asks the state
// manager for the first one.
void CounterSceneManager::Awake() {
    StateManager::Instance()->ResetCustomers();
    _coinsAtStart = CoinManager::Instance()->Get();
    _spentAtStart = CoinManager::Instance()->spent();
    _bgmBeatMonitor = GetComponent<AudioBeatMonitor>();
}

// Handlers with a payload name its type in the call: int for the reaction index, GameObject* for
// the served plate. OnDisable has to repeat the same event, type and method.
void CounterSceneManager::OnEnable() {
    auto* bus = EventManager::Instance();
    bus->StartListening(AppConst::EVENT_ON_KITCHEN_STARTED, this, &CounterSceneManager::OnKitchenStarted);
    bus->StartListening(AppConst::EVENT_ON_KITCHEN_CANCELED, this, &CounterSceneManager::OnKitchenCanceled);
    bus->StartListening(AppConst::EVENT_ON_COMPLETION_SCENE_ENDED, this, &CounterSceneManager::OnCompletionSceneEnded);
    bus->StartListening<int>(AppConst::EVENT_ON_CUSTOMER_POST_REACTION, this,
                             &CounterSceneManager::OnCustomerStartPostReaction);
    bus->StartListening(AppConst::EVENT_ON_CUSTOMER_START_GO_OUT, this, &CounterSceneManager::OnCustomerStartGoOut);
    bus->StartListening(AppConst::EVENT_ON_COINS_COLLECTED, this, &CounterSceneManager::OnCoinsCollected);
    bus->StartListening(AppConst::EVENT_ON_COLLECTION_MATCH_HANDLE_ENDED, this,
                        &CounterSceneManager::OnCollectionMatchHandleEnded);
    bus->StartListening(AppConst::EVENT_ON_SKUNK_START_GO_OUT, this, &CounterSceneManager::OnSkunkStartGoOut);
    bus->StartListening<rt::GameObject*>(AppConst::EVENT_ON_SUSHI_PLATE_SERVED, this, &CounterSceneManager::OnSushiPlateServed);
    bus->StartListeningObject(SceneStateLogic::EVENT_ON_CURRENT_SCENE_CHANGED, this,
                              &CounterSceneManager::OnCurrentSceneChanged);
}

// Mirrors OnEnable entry for entry. A subscription added there needs its counterpart here, or the
// bus goes on holding this component as a listener after it is disabled.
void CounterSceneManager::OnDisable() {
    auto* bus = EventManager::Instance();
    bus->StopListening(AppConst::EVENT_ON_KITCHEN_STARTED, this, &CounterSceneManager::OnKitchenStarted);
    bus->StopListening(AppConst::EVENT_ON_KITCHEN_CANCELED, this, &CounterSceneManager::OnKitchenCanceled);
    bus->StopListening(AppConst::EVENT_ON_COMPLETION_SCENE_ENDED, this, &CounterSceneManager::OnCompletionSceneEnded);
    bus->StopListening<int>(AppConst::EVENT_ON_CUSTOMER_POST_REACTION, this,
                            &CounterSceneManager::OnCustomerStartPostReaction);
    bus->StopListening(AppConst::EVENT_ON_CUSTOMER_START_GO_OUT, this, &CounterSceneManager::OnCustomerStartGoOut);
    bus->StopListening(AppConst::EVENT_ON_COINS_COLLECTED, this, &CounterSceneManager::OnCoinsCollected);
    bus->StopListening(AppConst::EVENT_ON_COLLECTION_MATCH_HANDLE_ENDED, this,
                       &CounterSceneManager::OnCollectionMatchHandleEnded);
    bus->StopListening(AppConst::EVENT_ON_SKUNK_START_GO_OUT, this, &CounterSceneManager::OnSkunkStartGoOut);
    bus->StopListening<rt::GameObject*>(AppConst::EVENT_ON_SUSHI_PLATE_SERVED, this, &CounterSceneManager::OnSushiPlateServed);
    bus->StopListeningObject(SceneStateLogic::EVENT_ON_CURRENT_SCENE_CHANGED, this,
                             &CounterSceneManager::OnCurrentSceneChanged);
}

void CounterSceneManager::Start() {
    PlayBGM();
    CreateNextCustomer();
    // Empty slots are skipped, and a door in a state other than Closed is left as it is.
    for (const auto& d : slidingDoors)
        if (auto* door = d.get(); door && door->CurrentState() == SlidingDoor::State::Closed) door->Open();
}

// Drops the templates and unloads the audio that was loaded on demand. Clips marked for preloading
// are left alone, matching PlayBGM and PlaySE, which call LoadAudioData just for clips that are
// not preloaded.
void CounterSceneManager::OnDestroy() {
    SushiContainer::Instance()->Clear();
    customerPrefabs.clear();
    endingSkunkPrefab.reset();
    netaIconItems.reset();
    _currentCustomerPrefab.reset();
    // An effect that was not needed this round may never have been loaded, so the load state is
    // checked before unloading.
    for (const auto& c : seClips)
        if (auto* clip = c.get(); clip && !clip->preloadAudioData() && clip->loadState() == rt::AudioDataLoadState::Loaded)
            clip->UnloadAudioData();
    if (auto* bgm = bgmAudioSource.get())
        if (auto* clip = bgm->clip.get(); clip && !clip->preloadAudioData()) clip->UnloadAudioData();
}

std::shared_ptr<rt::Sprite> CounterSceneManager::GetKitchenIconWithKitchenType(int kitchenId) const {
    auto* icons = netaIconItems.get();
    return icons ? icons->GetKithenIconWithKithenId(kitchenId) : nullptr;
}

std::shared_ptr<rt::Sprite> CounterSceneManager::GetNetaIconWithNetaId(int netaId) const {
    auto* icons = netaIconItems.get();
    return icons ? icons->GetNetaIconWithNetaId(netaId) : nullptr;
}

// Instantiates the template beside this object, hands the customer the scene's points and helpers,
// and then tells the state manager. A missing template or Customer component is logged and returns
// before OnCustomerChanged, so the state manager is not told of a customer who never arrived.
void CounterSceneManager::CreateNextCustomer() {
    auto* state = StateManager::Instance();
    const CharacterType type = state->GetNextCustomer();
    // Character types count from 1 and templates from 0: type 1 takes customerPrefabs[0]. Type 0
    // gives index -1, which the range check below turns into a null template, as it does for a
    // type past the end of the list.
    const int index = static_cast<int>(type) - 1;
    rt::GameObject* original =
        index >= 0 && index < static_cast<int>(customerPrefabs.size()) ? customerPrefabs[static_cast<size_t>(index)].get()
                                                                        : nullptr;
    if (!original) {
        rt::Log::Error("CounterSceneManager: no customer template for {}; the round cannot go on", EnumName(type));
        return;
    }
    rt::GameObject* go = rt::Instantiate(original, transform()->parent());
    // Kept for a later faint: OnCustomerStartPostReaction passes this template, not the live
    // customer, to the cut scene.
    _currentCustomerPrefab = original;
    Customer* customer = go ? go->GetComponent<Customer>() : nullptr;
    if (!customer) {
        rt::Log::Error("CounterSceneManager: the template of {} has no Customer", EnumName(type));
        return;
    }
    customer->entrancePoint = entrancePoint;
    customer->exitPoint = exitPoint;
    customer->seatPoint = seatPoint;
    // A negative index means that no customer has been current yet. It is read ahead of
    // OnCustomerChanged below, so it still describes the moment before this arrival.
    customer->IsFirstCustomer = state->CurrentCustomerIndex() < 0;
    customer->CounterSceneManager = this;
    customer->CoinGenerator = coinGenerator;
    customer->BgmBeatMonitor = _bgmBeatMonitor;
    _currentCustomer = customer;
    ++_customersCreated;
    state->OnCustomerChanged();
    rt::Log::Info("CounterSceneManager: customer {} of the round: {}", state->GetNumberOfCustomersCameIn(),
                  EnumName(type));
}

// Plays whatever clip the source holds, loading it first when it is not preloaded. Once
// PlayEndingBGM has swapped the clip, a later call therefore plays the ending music. A missing
// source or clip just means silence.
void CounterSceneManager::PlayBGM() {
    rt::AudioSource* bgm = bgmAudioSource.get();
    if (!bgm) return;
    rt::AudioClip* clip = bgm->clip.get();
    if (clip && !clip->preloadAudioData() && clip->loadState() != rt::AudioDataLoadState::Loaded) clip->LoadAudioData();
    rt::Log::Debug("BGM clip state={0}", LoadStateName(clip));
    if (clip) bgm->Play();
}

// The callback is for work that has to follow the fade; callers with nothing to follow pass an
// empty function. StartEndingScene does not rely on it alone.
void CounterSceneManager::StopBGM(std::function<void()> callback) { FadeoutBGM(bgmAudioSource.get(), std::move(callback)); }

// The order matters: the old clip is stopped and unloaded while the source still points to it,
// then the ending clip goes in and PlayBGM loads it if needed. Without an ending source the clip
// stays the same and is played again.
void CounterSceneManager::PlayEndingBGM() {
    rt::AudioSource* bgm = bgmAudioSource.get();
    if (!bgm) return;
    if (bgm->isPlaying()) bgm->Stop();
    if (auto* old = bgm->clip.get(); old && !old->preloadAudioData()) old->UnloadAudioData();
    if (auto* ending = endingBgmAudioSource.get()) bgm->clip = ending->clip;
    PlayBGM();
}

// Remembers the present volume and halves it over 0.6 seconds, for example from 0.8 to 0.4.
// FadeUpBGM has to come before the next call: a second one in a row would remember 0.4 as the
// volume to return to.
void CounterSceneManager::FadeDownBGM() {
    rt::AudioSource* bgm = bgmAudioSource.get();
    if (!bgm) return;
    _originalBgmVolume = bgm->volume;
    FadeAudioTo(bgm, 0.6f, _originalBgmVolume * 0.5f);
}

// Returns to the volume FadeDownBGM remembered, or to the initial value of 1 if it has not run.
void CounterSceneManager::FadeUpBGM() {
    if (auto* bgm = bgmAudioSource.get()) FadeAudioTo(bgm, 0.6f, _originalBgmVolume);
}

// The filter is looked up on first use and kept; if none is found, the next call looks again. The
// pitch changes even without a filter, so the music still slows down for the fainting cut scene.
void CounterSceneManager::SetAudioLowPassFilter(bool enabled) {
    if (!_lowPassFilter) _lowPassFilter = GetComponent<rt::AudioLowPassFilter>();
    if (auto* f = _lowPassFilter.get()) f->set_enabled(enabled);
    if (auto* bgm = bgmAudioSource.get()) bgm->pitch = enabled ? 0.6f : 1.0f;
}

// The type is used as an index into seClips, so Invalid (99999) or a type without a clip falls
// outside the list and plays nothing.
void CounterSceneManager::PlaySE(SEType seType, float delay) {
    const size_t i = static_cast<size_t>(seType);
    rt::AudioSource* se = seAudioSource.get();
    rt::AudioClip* clip = i < seClips.size() ? seClips[i].get() : nullptr;
    if (!se || !clip) return;
    se->clip = clip;
    if (!clip->preloadAudioData() && clip->loadState() != rt::AudioDataLoadState::Loaded) clip->LoadAudioData();
    if (delay <= 0) {
        se->Play();
        return;
    }
    // Loading was requested above, before the delay, so the wait can be used for it. The delayed
    // call keeps a checked reference, since the source may be gone by the time it runs.
    rt::Ref<rt::AudioSource> source(se);
    Invoke(
        [source] {
            if (auto* s = source.get()) s->Play();
        },
        delay);
}

// Switches the lights' enabled flag and leaves their intensity alone. It therefore cannot bring
// back lights that SetRoomLightOff has faded to 0.
void CounterSceneManager::SetActiveRoomLight(bool value) {
    for (const auto& l : roomLights)
        if (auto* light = l.get()) light->set_enabled(value);
}

// Fades the lights with one tween apiece. The first to finish turns on the ending light and the
// others find it already active. With no live room light there is no tween, and the ending light
// stays as it was.
void CounterSceneManager::SetRoomLightOff() {
    rt::Ref<rt::GameObject> ending = endingLight;
    for (const auto& l : roomLights) {
        rt::Light* light = l.get();
        if (!light) continue;
        rt::Ref<rt::Light> target(light);
        rt::Tween::Value(light->gameObject(), light->intensity, 0.0f, kRoomLightFadeSeconds)
            .SetEase(rt::Ease::InSine)
            .OnUpdate([target](float v) {
                if (auto* t = target.get()) t->intensity = v;
            })
            .OnComplete([ending] {
                if (auto* e = ending.get(); e && !e->activeSelf()) e->SetActive(true);
            });
    }
}

// OnKitchenCanceled or OnCompletionSceneEnded brings the music back, depending on how the kitchen
// is left.
void CounterSceneManager::OnKitchenStarted() { StopBGM({}); }

void CounterSceneManager::OnKitchenCanceled() { PlayBGM(); }

// Moves the finished plate onto the lane and prepares the flags for the visit it belongs to. Flags
// and music are handled even when no plate was found, so the round can continue.
void CounterSceneManager::OnCompletionSceneEnded() {
    rt::GameObject* plate = SushiContainer::Instance()->GetLatestSushi();
    CounterLane* lane = counterLane.get();
    // Scaled once, on its way onto the lane; a plate already riding keeps its size.
    if (plate && lane && !lane->IsOnLane(plate)) {
        // The factor multiplies the plate's present scale, so 1.5 becomes 0.3; a second pass would
        // shrink it to 0.06.
        plate->transform()->set_localScale(plate->transform()->localScale() * kPlateScaleOnLane);
        lane->AddPlate(plate, true);
    } else if (!plate) {
        rt::Log::Warning("CounterSceneManager: the completion scene ended without a plate");
    }
    // Both flags have to be down before this customer leaves. One left up from the previous visit
    // would let CheckVisitEnded finish before this customer's coins are collected.
    _isCollectionMachingEnded = false;
    _isCollectingCoinsEnded = false;
    PlayBGM();
}

// Finds out whether the push was accepted by looking for the scene in the loading list before and
// after the request. A scene that was already loading counts as refused. This relies on Request
// updating the list before it returns; a request carried out later would be reported as refused.
bool CounterSceneManager::PushScene(ST scene, TransitionParam param) {
    auto& logic = StateManager::Instance()->sceneStateLogic();
    const auto& loading = logic.LoadingScenes();
    const bool before = std::find(loading.begin(), loading.end(), scene) != loading.end();
    StateManager::Instance()->Request(API::PushScene, this, std::move(param));
    const auto& after = logic.LoadingScenes();
    const bool accepted = !before && std::find(after.begin(), after.end(), scene) != after.end();
    if (!accepted) rt::Log::Warning("CounterSceneManager: {} was not opened; the round goes on without it", EnumName(scene));
    return accepted;
}

// Counts the reaction for the round summary, then plays its sound or opens the fainting cut scene.
// Reactions without a case of their own are counted but otherwise pass silently.
void CounterSceneManager::OnCustomerStartPostReaction(int reactionIndex) {
    ++_reactionCounts[static_cast<Reaction>(reactionIndex)];
    switch (static_cast<Reaction>(reactionIndex)) {
        case Reaction::Awesome: PlaySE(SEType::Cheer, 0); break;
        case Reaction::Hot: PlaySE(SEType::Oh, 1.2f); break;
        case Reaction::Blackout:
        case Reaction::BlackoutByHot: {
            // Both kinds of blackout share the cut scene. The theme's material is set only if the
            // theme changer, its list and a current config are all there; otherwise
            // param.bgMaterial keeps its default.
            SyncopeSceneParam param;
            param.customerPrefab = _currentCustomerPrefab;
            if (auto* changer = themeChanger.get())
                if (auto* list = changer->themeConfigList.get())
                    if (const ThemeConfig* config = list->GetCurrentThemeConfig()) param.bgMaterial = config->themeMaterial;
            // If the push is refused, ResumeAfterFainting moves the customer on, because no cut
            // scene will open to do so.
            TransitionParam p{{"SceneType", ST::CustomerSyncopeCutScene}, {"SyncopeSceneParam", param}};
            if (!PushScene(ST::CustomerSyncopeCutScene, std::move(p)))
                if (auto* c = _currentCustomer.get()) c->ResumeAfterFainting();
            break;
        }
        case Reaction::Syncope: PlaySE(SEType::Laugh, 0); break;
        default: break;
    }
}

// Counts the visit and starts the wait for its end. A check that is still running means this
// departure has been handled, so a repeated event must not raise the counts or start a second
// wait.
void CounterSceneManager::OnCustomerStartGoOut() {
    if (IsRoutineRunning(_visitCheck)) {
        rt::Log::Warning("CounterSceneManager: a customer went out twice; the visit is checked once");
        return;
    }
    StateManager::Instance()->OnCustomerStartGoOut();
    ++_customersServed;
    if (auto* c = _currentCustomer.get()) ++_firstLookCounts[c->PreReaction()];
    // With nothing newly collected (an id of 0 or less), the push is not even tried. In that case,
    // or when the album is refused, the end of the collection check is announced from here;
    // otherwise CheckVisitEnded would wait for good.
    const int collected = CollectionLogicHandler::Instance()->GetJustCollectedId();
    if (collected <= 0 || !PushScene(ST::CollectionsScene, {{"SceneType", ST::CollectionsScene}}))
        EventManager::Instance()->TriggerEvent(AppConst::EVENT_ON_COLLECTION_MATCH_HANDLE_ENDED);
    // The collection flag may already be up by now. That is why the routine tests flags instead of
    // waiting for the events themselves, which it could miss.
    _visitCheck = StartRoutine(CheckVisitEnded());
}

// One half of what CheckVisitEnded waits for. Coins and album may finish in either order, so both
// handlers do no more than raise their flag.
void CounterSceneManager::OnCoinsCollected() {
    rt::Log::Debug("OnCoinsCollected start");
    _isCollectingCoinsEnded = true;
}

void CounterSceneManager::OnCollectionMatchHandleEnded() {
    rt::Log::Debug("OnCollectionMatchHandleEnded start");
    _isCollectionMachingEnded = true;
}

// Once both flags are up, the next customer is created right away if one may come in, while the
// closing step runs a frame later. By then this routine has ended and IsVisitCheckRunning returns
// false.
rt::Routine CounterSceneManager::CheckVisitEnded() {
    // No time limit: the shower ends within its own guard, the album when it closes.
    co_await rt::Until([this] { return _isCollectionMachingEnded && _isCollectingCoinsEnded; });
    rt::Ref<CounterSceneManager> self(this);
    StartRoutine(DelayedCallbackWithFrames(1, [self] {
        if (auto* m = self.get()) m->OnInterstitialHandleEnded();
    }));
    if (StateManager::Instance()->CanNewCustomerComeIn()) CreateNextCustomer();
}

// The ending is requested only after all customers have gone, and it begins only if the state
// manager accepts the sub scene. The closing event goes out in either case, after the ending has
// been started.
void CounterSceneManager::OnInterstitialHandleEnded() {
    rt::Log::Debug("OnInterstitialHandleEnded start");
    auto* state = StateManager::Instance();
    if (state->IsAllCustomersWentOut && state->RequestPushSubScene(ST::CounterScene, ST::EndingScene)) {
        StartEndingScene();
        state->SetCustomerFirstRoundEnd();
    }
    EventManager::Instance()->TriggerEvent(AppConst::EVENT_ON_INTERSTITIAL_HANDLE_ENDED);
}

// Sets the ending in motion: the music fades, the last customer's departure is announced, and a
// second later the skunk, the lights and the doors follow. It takes effect once per scene
// instance.
void CounterSceneManager::StartEndingScene() {
    if (_endingStarted) return;
    _endingStarted = true;
    rt::Log::Info("CounterSceneManager: the last customer has gone; the ending begins");
    // The ending music must follow even when another fade cuts this one short.
    rt::Ref<CounterSceneManager> self(this);
    auto playEnding = [self] {
        auto* m = self.get();
        if (!m || m->_endingMusicStarted) return;
        m->_endingMusicStarted = true;
        m->PlayEndingBGM();
    };
    StopBGM(playEnding);
    // This second call comes 1.0 + 0.1 = 1.1 seconds from now, just after a fade that ran its full
    // length. Whichever call comes first sets _endingMusicStarted, and the other then returns
    // without restarting the music.
    Invoke(playEnding, kBgmFadeSeconds + 0.1f);
    EventManager::Instance()->TriggerEvent(AppConst::EVENT_ON_LAST_CUSTOMER_START_GO_OUT);
    // Runs 1.0 second into the ending. The room lights take another 1.0 second to fade, so the
    // ending light comes on about 2 seconds after the start.
    Invoke(
        [self] {
            auto* m = self.get();
            if (!m) return;
            if (auto* skunk = m->endingSkunkPrefab.get()) rt::Instantiate(skunk, m->transform()->parent(), false);
            m->SetRoomLightOff();
            for (const auto& d : m->slidingDoors)
                if (auto* door = d.get(); door && door->CurrentState() == SlidingDoor::State::Opened) door->Close();
        },
        kEndingSkunkDelay);
}

void CounterSceneManager::OnSushiPlateServed(rt::GameObject* plate) {
    // The round's last lap brings every plate by again; it was counted when first served.
    if (!_endingPlatesStarted) _plateTally.Count(plate);
}

// Closes the round: writes the summary, puts the lane into ending mode and starts the replay.
// _endingPlatesStarted blocks a second run and also stops the plate tally, so it is set before a
// plate goes back on the lane.
void CounterSceneManager::OnSkunkStartGoOut() {
    if (_endingPlatesStarted) return;
    _endingPlatesStarted = true;
    const std::string summary = RoundSummary();
    rt::Log::Info("{}", summary);
    if (rt::CommandLine::Has("autoplay")) {
        // The headless round's last word; the plates get a lap before the game closes.
        fmt::print("{}\n", summary);
        // When FinishOne returns true, the application quits with code 0 after 8 seconds;
        // otherwise it stays open.
        if (AutoplayRounds::FinishOne(_customersServed, _reactionCounts)) Invoke([] { rt::Application::Quit(0); }, 8.0f);
    }
    // Set ahead of the replay, so the lane is already in ending mode when the first eaten plate is
    // added.
    if (auto* lane = counterLane.get()) lane->SetIsEndingMode(true);
    StartRoutine(ReplayEatenPlates());
}

// Puts the eaten plates back on the lane in the container's order: the first at once, the others
// at least a second apart. The raw pointers are turned into references first, because the routine
// runs over many frames and a plate may be destroyed meanwhile.
rt::Routine CounterSceneManager::ReplayEatenPlates() {
    std::vector<rt::GameObject*> eaten;
    SushiContainer::Instance()->GetEatenSushiArray(eaten);
    std::vector<rt::Ref<rt::GameObject>> plates(eaten.begin(), eaten.end());
    for (size_t i = 0; i < plates.size(); ++i) {
        if (i > 0) {
            co_await rt::Seconds(1);
            // Big plates need more than a second of lane between them; wait (a while at most)
            // until this one has room at the entry.
            for (int frames = 0; frames < kEndingPlateWaitFrames; ++frames) {
                // Lane and plate are fetched anew each frame, and a missing one ends the wait.
                // After 360 frames, about 6 seconds at 60 frames per second, the plate goes on
                // even if the entry is not clear.
                CounterLane* lane = counterLane.get();
                rt::GameObject* next = plates[i].get();
                if (!lane || !next || lane->IsEntryClear(CounterLane::FootprintRadius(*next), kEndingPlateGap)) break;
                co_await rt::NextFrame{};
            }
        }
        rt::GameObject* plate = plates[i].get();
        CounterLane* lane = counterLane.get();
        if (!lane) co_return;
        // A plate that is gone is skipped, while a missing lane ends the replay. The scale is not
        // touched here, as the plate was shrunk on its first trip.
        if (plate) {
            plate->SetActive(true);
            lane->AddPlate(plate, false);
        }
    }
}

void CounterSceneManager::OnCurrentSceneChanged(const SceneStateLogic::OnCurrentSceneChangedEventParam& p) {
    const ST from = p.OldScene, to = p.NewCurrentScene;
    if (from == ST::CounterScene && to == ST::NigiriAquariumScene) SetActiveRoomLight(false);
    if (from == ST::CounterScene && to == ST::ThemeShopScene) StopBGM({});
    if (from == ST::CounterScene && to == ST::CustomerSyncopeCutScene) SetAudioLowPassFilter(true);
    if (from == ST::NigiriAquariumScene && (to == ST::NigiriKitchenScene || to == ST::CounterScene))
        SetActiveRoomLight(true);
    if (from == ST::ThemeShopScene && to == ST::CounterScene) PlayBGM();
    if (from == ST::CustomerSyncopeCutScene && to == ST::CounterScene) SetAudioLowPassFilter(false);
    // Until the kitchens are built, an empty kitchen scene gets a cook that hands back a plate.
    const int order = _currentCustomer ? _currentCustomer->Order() : 0;
    KitchenStandIn::PlaceIfEmpty(to, order);
}

// What the customers paid: a theme bought during the round does not count against it.
int CounterSceneManager::coinsEarned() const {
    // Adding back what was spent cancels out purchases. With 500 coins and 100 spent at the start,
    // then 450 coins and 400 spent now, the result is 450 - 500 + (400 - 100) = 250.
    const auto* coins = CoinManager::Instance();
    return static_cast<int>(coins->Get() - _coinsAtStart + (coins->spent() - _spentAtStart));
}

// The entries follow the order of the reaction values, since std::map sorts by key, and not the
// order in which the reactions happened.
std::string CounterSceneManager::CountsLine(const std::map<Reaction, int>& counts) {
    std::string line;
    for (const auto& [reaction, count] : counts) {
        if (!line.empty()) line += ", ";
        line += EnumName(reaction) + " " + std::to_string(count);
    }
    return line;
}

// The balance is the whole purse, including coins from before the round, so it usually differs
// from the coins earned.
std::string CounterSceneManager::RoundSummary() const {
    const std::string reactions = CountsLine(_reactionCounts), looks = CountsLine(_firstLookCounts);
    return "Round summary: customers served " + std::to_string(_customersServed) + "; first looks: " +
           (looks.empty() ? std::string("none") : looks) + "; reactions: " +
           (reactions.empty() ? std::string("none") : reactions) + "; coins earned " +
           std::to_string(coinsEarned()) + " (balance " + CoinManager::PriceFormat(CoinManager::Instance()->Get()) +
           "); " + _plateTally.Summary();
}

// Leaves context.order untouched unless the customer is ready to eat, so an order is not reported
// early.
void CounterSceneManager::FillAutoplayContext(Context& context) const {
    const Customer* c = _currentCustomer.get();
    if (c && c->CurrentState() == Customer::State::ReadyForEating) context.order = c->Order();
}

// Returns no tap at all while another scene is current. At the counter the waiting customer's
// balloon comes first; with no balloon to tap, an errand is tried, and failing that the player
// waits.
std::optional<AutoplayTarget::Tap> CounterSceneManager::NextAutoplayTap(const Context&) {
    if (StateManager::Instance()->GetCurrentScene() != ST::CounterScene) return std::nullopt;
    Customer* c = _currentCustomer.get();
    ChatBalloon* balloon = c ? c->chatBalloon() : nullptr;
    rt::Camera* camera = rt::Camera::main();
    if (!c || c->CurrentState() != Customer::State::ReadyForEating || !balloon || !balloon->isActiveAndEnabled() ||
        !camera) {
        if (auto errand = _autoplayErrands.Next()) return errand;  // the album, the shop
        return Wait();
    }
    const rt::Vec3 p = camera->WorldToScreenPoint(balloon->transform()->position());
    // A depth of 0 or less means the balloon is not in front of the camera, so its x and y would
    // not mark a spot on the screen.
    if (p.z <= 0) return Wait();
    return At(rt::Vec2(p.x, p.y), "ChatBalloon");
}

RT_REGISTER_COMPONENT(CounterSceneManager);

}  // namespace sushi
