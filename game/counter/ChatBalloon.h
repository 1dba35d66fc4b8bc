#pragma once
#include "game/audio/AudioBeatMonitor.h"
#include "game/util/BehaviourEx.h"
#include "runtime/anim/Animator.h"
#include "runtime/render/SpriteRenderer.h"
#include "runtime/ui/Sprite.h"

namespace sushi {

// The order balloon over a seated customer: it swaps between the topping's and the kitchen's
// icon in time with the music, and a tap on it opens the ordered kitchen.
class ChatBalloon : public BehaviourEx {
public:
    rt::Ref<rt::SpriteRenderer> kitchenIconRenderer;  // serialized
    rt::Ref<rt::SpriteRenderer> netaIconRenderer;     // serialized
    rt::Ref<AudioBeatMonitor> bgmBeatMonitor;         // serialized; may be absent

    // Set by the customer before it shows the balloon.
    std::shared_ptr<rt::Sprite> KitchenIcon;
    std::shared_ptr<rt::Sprite> NetaIcon;

    static inline const std::string RESTART_IDLE_TRIGGER_NAME = "RestartIdle";
    static inline const std::string IDLE_MULTIPLIER_FLOAT_NAME = "IdleMultiplier";
    static constexpr float kDefaultHalfPeriod = 1.7333335f;
    static constexpr float kInitialDelayRatio = 0.8076923f;
    static constexpr float kShowDelay = 0.5f;

    static void Describe(rt::Fields<ChatBalloon>& f) {
        f.Field("kitchenIconRenderer", &ChatBalloon::kitchenIconRenderer)
            .Field("netaIconRenderer", &ChatBalloon::netaIconRenderer)
            .Field("bgmBeatMonitor", &ChatBalloon::bgmBeatMonitor);
    }

    int OrderId() const { return _orderId; }
    void SetOrderId(int id) { _orderId = id; }
    void Show();
    void Hide();
    // The half period of the icon swap: four beats of the music, or the default without one.
    float HalfPeriod() const;
    bool IsNetaIconShown() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnBgmStart();
    rt::Routine SwitchImages(float initialDelay, float interval);
    void SwapIcons();

    int _orderId = 0;
    rt::Ref<rt::Animator> _animator;
    rt::RoutineHandle _switcher;
    rt::RoutineHandle _showDelay;
    int _startListener = -1;
    rt::Ref<AudioBeatMonitor> _listenedMonitor;
};

}  // namespace sushi
