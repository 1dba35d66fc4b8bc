/*
 * Shows an order as two alternating icons and reports taps on them with the order's id. Show needs
 * the icons to be set beforehand; it displays the topping and, after a short delay, calls
 * OnBgmStart, which starts the SwitchImages routine. The music monitor's start callback calls the
 * same method, so swapping and idle animation restart together with the music. Hide stops the
 * swapping and deactivates the object.
 */
#include "game/counter/ChatBalloon.h"

#include <cmath>

#include "game/app/AppConst.h"
#include "game/app/DeviceUtils.h"
#include "game/counter/ColliderTap.h"
#include "game/events/EventManager.h"
#include "runtime/core/GameObject.h"

namespace sushi {

void ChatBalloon::Awake() {
    _animator = GetComponentInChildren<rt::Animator>(true);
    // The icons are drawn for one screen variant; keep their size on the others.
    const float scale = DeviceUtils::GetScreenVariantScale();
    if (scale > 0)
        for (auto* r : GetComponentsInChildren<rt::SpriteRenderer>(true))
            if (r->gameObject() != gameObject())
                r->transform()->set_localScale(r->transform()->localScale() / scale);
    gameObject()->SetActive(false);
}

void ChatBalloon::OnEnable() {
    if (auto* monitor = bgmBeatMonitor.get()) {
        rt::Ref<ChatBalloon> self(this);
        _startListener = monitor->OnStartCallback().Add([self] {
            if (auto* b = self.get()) b->OnBgmStart();
        });
        // Remembered so that OnDisable removes the listener from the monitor it was added to, even
        // if bgmBeatMonitor has been changed since.
        _listenedMonitor = monitor;
    }
}

void ChatBalloon::OnDisable() {
    if (auto* monitor = _listenedMonitor.get(); monitor && _startListener >= 0)
        monitor->OnStartCallback().Remove(_startListener);
    _startListener = -1;
    _listenedMonitor.reset();
}

void ChatBalloon::Update() {
    if (IsColliderTapped(transform()))
        EventManager::Instance()->TriggerEvent<int>(AppConst::EVENT_ON_CUSTOMER_CHAT_BALLOON_TAPPED, _orderId);
}

void ChatBalloon::OnDestroy() {
    StopRoutine(_switcher);
    if (auto* r = netaIconRenderer.get()) r->set_sprite(nullptr);
    if (auto* r = kitchenIconRenderer.get()) r->set_sprite(nullptr);
    KitchenIcon.reset();
    NetaIcon.reset();
}

void ChatBalloon::Show() {
    gameObject()->SetActive(true);
    // Only the topping shows at first.
    if (auto* r = netaIconRenderer.get()) {
        r->set_sprite(NetaIcon);
        r->set_enabled(true);
    }
    if (auto* r = kitchenIconRenderer.get()) {
        r->set_sprite(KitchenIcon);
        r->set_enabled(false);
    }
    if (auto* a = _animator.get()) a->SetTrigger("Show");
    // A delay left from an earlier Show is dropped, so only the latest one starts the swapping.
    StopRoutine(_showDelay);
    rt::Ref<ChatBalloon> self(this);
    _showDelay = Invoke(
        [self] {
            if (auto* b = self.get()) b->OnBgmStart();
        },
        kShowDelay);
}

void ChatBalloon::Hide() {
    StopRoutine(_switcher);
    gameObject()->SetActive(false);
}

float ChatBalloon::HalfPeriod() const {
    if (auto* monitor = bgmBeatMonitor.get()) {
        const float beat = monitor->BeatDeltaTime();
        // A tempo of 0 gives no beat length: keep the default swing then.
        if (beat > 0 && std::isfinite(beat)) return 4 * beat;
    }
    return kDefaultHalfPeriod;
}

void ChatBalloon::OnBgmStart() {
    // The show delay or the music may call this while the balloon is hidden.
    if (!isActiveAndEnabled()) return;
    StopRoutine(_switcher);
    const float a = HalfPeriod();
    if (auto* anim = _animator.get()) anim->SetFloat(IDLE_MULTIPLIER_FLOAT_NAME, kDefaultHalfPeriod / a);
    // With a half period of 2 s the idle speed is 0.867, the initial delay 1.615 s and the
    // interval 4 s. The loop waits before it swaps, so the first swap comes after 5.615 s.
    _switcher = StartRoutine(SwitchImages(a * kInitialDelayRatio, 2 * a));
    if (auto* anim = _animator.get()) anim->SetTrigger(RESTART_IDLE_TRIGGER_NAME);
}

rt::Routine ChatBalloon::SwitchImages(float initialDelay, float interval) {
    co_await rt::Seconds(initialDelay);
    while (true) {
        co_await rt::Seconds(interval);
        SwapIcons();
    }
}

bool ChatBalloon::IsNetaIconShown() const {
    auto* r = netaIconRenderer.get();
    return r && r->enabled();
}

void ChatBalloon::SwapIcons() {
    auto* neta = netaIconRenderer.get();
    auto* kitchen = kitchenIconRenderer.get();
    const bool netaShown = neta && neta->enabled();
    if (neta) neta->set_enabled(!netaShown);
    // Both renderers follow the topping's old state, so exactly one icon shows.
    if (kitchen) kitchen->set_enabled(netaShown);
}

RT_REGISTER_COMPONENT(ChatBalloon);

}  // namespace sushi
