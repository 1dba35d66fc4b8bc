#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/app/AppConst.h"
#include "game/app/AutoplayTarget.h"
#include "game/counter/CounterAutoplayErrands.h"
#include "game/audio/AudioBeatMonitor.h"
#include "game/counter/CoinGenerator.h"
#include "game/counter/CounterLane.h"
#include "game/counter/Customer.h"
#include "game/counter/PlateTally.h"
#include "game/counter/SlidingDoor.h"
#include "game/counter/ThemeChanger.h"
#include "game/flow/SceneStateLogic.h"
#include "game/kitchen/base/NetaIconItems.h"
#include "game/util/BehaviourEx.h"
#include "runtime/audio/AudioClip.h"
#include "runtime/audio/AudioFilters.h"
#include "runtime/render/Light.h"
#include "runtime/ui/Sprite.h"

namespace sushi {

// Runs a round at the counter: brings in six customers one after the other, puts each finished
// plate on the lane, answers the customers' reactions, waits for the coins and the collection
// check after each visit, and plays the ending after the last one.
class CounterSceneManager : public BehaviourEx, public AutoplayTarget {
public:
    using CharacterType = AppConst::CharacterType;
    enum class SEType : int { Cheer = 0, Oh = 1, Laugh = 2, Invalid = 99999 };

    rt::Ref<CounterLane> counterLane;                          // serialized
    CharacterType nextCustomer = CharacterType::None;          // serialized; authoring only
    bool randomReactions = false;                              // serialized; authoring only
    std::vector<rt::Ref<rt::GameObject>> customerPrefabs;      // serialized; Cat first, Alien last
    rt::Ref<rt::GameObject> endingSkunkPrefab;                 // serialized
    std::vector<rt::Ref<rt::Light>> roomLights;                // serialized
    std::vector<rt::Ref<SlidingDoor>> slidingDoors;            // serialized
    rt::Ref<rt::GameObject> endingLight;                       // serialized
    rt::Ref<rt::Transform> entrancePoint, exitPoint, seatPoint;  // serialized
    rt::Ref<rt::AudioSource> bgmAudioSource;                   // serialized
    rt::Ref<rt::AudioSource> endingBgmAudioSource;             // serialized
    rt::Ref<rt::AudioSource> seAudioSource;                    // serialized
    std::vector<rt::Ref<rt::AudioClip>> seClips;               // serialized; by SEType
    rt::Ref<sushi::CoinGenerator> coinGenerator;               // serialized
    rt::Ref<ThemeChanger> themeChanger;                        // serialized
    rt::Ref<NetaIconItems> netaIconItems;                      // serialized; the balloon's icons

    static constexpr float kPlateScaleOnLane = 0.2f;
    // The ending's lap: space kept between plates, and how long one waits for it at most.
    static constexpr float kEndingPlateGap = 0.06f;
    static constexpr int kEndingPlateWaitFrames = 60 * 6;
    static constexpr float kEndingSkunkDelay = 1.0f;
    static constexpr float kRoomLightFadeSeconds = 1.0f;

    static void Describe(rt::Fields<CounterSceneManager>& f) {
        using M = CounterSceneManager;
        f.Field("counterLane", &M::counterLane).Field("nextCustomer", &M::nextCustomer)
            .Field("randomReactions", &M::randomReactions).Field("customerPrefabs", &M::customerPrefabs)
            .Field("endingSkunkPrefab", &M::endingSkunkPrefab).Field("roomLights", &M::roomLights)
            .Field("slidingDoors", &M::slidingDoors).Field("endingLight", &M::endingLight)
            .Field("entrancePoint", &M::entrancePoint).Field("exitPoint", &M::exitPoint)
            .Field("seatPoint", &M::seatPoint).Field("bgmAudioSource", &M::bgmAudioSource)
            .Field("endingBgmAudioSource", &M::endingBgmAudioSource).Field("seAudioSource", &M::seAudioSource)
            .Field("seClips", &M::seClips).Field("coinGenerator", &M::coinGenerator)
            .Field("themeChanger", &M::themeChanger).Field("netaIconItems", &M::netaIconItems);
    }

    // Icons of the order balloon from the icon table; none without one.
    std::shared_ptr<rt::Sprite> GetKitchenIconWithKitchenType(int kitchenId) const;
    std::shared_ptr<rt::Sprite> GetNetaIconWithNetaId(int netaId) const;

    void PlaySE(SEType seType, float delay);
    void PlayBGM();
    void StopBGM(std::function<void()> callback);
    void PlayEndingBGM();
    void FadeDownBGM();
    void FadeUpBGM();
    void SetAudioLowPassFilter(bool enabled);
    void SetActiveRoomLight(bool value);
    void SetRoomLightOff();

    Customer* CurrentCustomer() const { return _currentCustomer.get(); }
    bool IsVisitCheckRunning() const { return IsRoutineRunning(_visitCheck); }
    bool IsEndingStarted() const { return _endingStarted; }
    int customersCreated() const { return _customersCreated; }
    const std::map<AppConst::CharacterReaction, int>& reactionCounts() const { return _reactionCounts; }
    const std::map<AppConst::CharacterReaction, int>& firstLookCounts() const { return _firstLookCounts; }
    int customersServed() const { return _customersServed; }
    // What the round has added to the balance so far.
    int coinsEarned() const;
    // The round so far, as one line: customers served, reactions, coins.
    std::string RoundSummary() const;
    // "Awesome 4, Yummy 2"; empty when nothing was counted.
    static std::string CountsLine(const std::map<AppConst::CharacterReaction, int>& counts);
    // The headless player taps the waiting customer's balloon, and waits while the counter is busy.
    std::optional<Tap> NextAutoplayTap(const Context& context) override;
    // The player reads the waiting customer's order off the balloon.
    void FillAutoplayContext(Context& context) const override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnDestroy() override;

private:
    CounterAutoplayErrands _autoplayErrands;
    void CreateNextCustomer();
    void OnKitchenStarted();
    void OnKitchenCanceled();
    void OnCompletionSceneEnded();
    void OnCustomerStartPostReaction(int reactionIndex);
    void OnCustomerStartGoOut();
    void OnCoinsCollected();
    void OnCollectionMatchHandleEnded();
    void OnSkunkStartGoOut();
    void OnSushiPlateServed(rt::GameObject* plate);
    void OnCurrentSceneChanged(const SceneStateLogic::OnCurrentSceneChangedEventParam& p);
    void OnInterstitialHandleEnded();
    void StartEndingScene();
    // A push the state machine turned down is reported, so the round can go on without it.
    bool PushScene(AppConst::SceneType scene, TransitionParam param);
    rt::Routine CheckVisitEnded();
    rt::Routine ReplayEatenPlates();

    rt::Ref<AudioBeatMonitor> _bgmBeatMonitor;
    rt::Ref<rt::AudioLowPassFilter> _lowPassFilter;
    rt::Ref<rt::GameObject> _currentCustomerPrefab;
    rt::Ref<Customer> _currentCustomer;
    bool _isCollectionMachingEnded = false;
    bool _isCollectingCoinsEnded = false;
    float _originalBgmVolume = 1;
    rt::RoutineHandle _visitCheck;
    bool _endingStarted = false;
    bool _endingMusicStarted = false;
    bool _endingPlatesStarted = false;
    int _customersCreated = 0;
    int _customersServed = 0;
    std::map<AppConst::CharacterReaction, int> _reactionCounts;
    std::map<AppConst::CharacterReaction, int> _firstLookCounts;
    PlateTally _plateTally;
    int _coinsAtStart = 0;
    long long _spentAtStart = 0;
};

}  // namespace sushi

RT_ENUM_NAMES(sushi::CounterSceneManager::SEType, {{"Cheer", 0}, {"Oh", 1}, {"Laugh", 2}, {"Invalid", 99999}});
