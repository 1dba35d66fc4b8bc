/*
 * Shows the coin total as text and gives flying coins a point to land on. There are two ways in:
 * the coin-changed event makes it read the balance from CoinManager, while OnCoinLanded shows the
 * amount its caller passes and gives the icon a kick. Listening lasts only while the component is
 * enabled.
 */
#include "game/counter/CoinDisplay.h"

#include "game/app/AppConst.h"
#include "game/data/CoinManager.h"
#include "game/events/EventManager.h"
#include "runtime/anim/Tween.h"
#include "runtime/core/GameObject.h"

namespace sushi {

// Fills the text once without waiting for a first change event.
void CoinDisplay::Start() { OnCoinChanged(); }

void CoinDisplay::OnEnable() {
    EventManager::Instance()->StartListening(AppConst::EVENT_COIN_CHANGED, this, &CoinDisplay::OnCoinChanged);
}

void CoinDisplay::OnDisable() {
    EventManager::Instance()->StopListening(AppConst::EVENT_COIN_CHANGED, this, &CoinDisplay::OnCoinChanged);
}

void CoinDisplay::OnCoinChanged() { UpdateCoinText(CoinManager::Instance()->Get()); }

void CoinDisplay::UpdateCoinText(long long amountOfCoins) {
    _shown = CoinManager::PriceFormat(amountOfCoins);
    if (auto* text = coinNumber.get()) text->SetText(_shown);
}

void CoinDisplay::OnCoinLanded(long long amountOfCoins) {
    UpdateCoinText(amountOfCoins);
    auto* icon = coinIcon.get();
    if (!icon) return;
    // Restarted by every coin, so a fast shower keeps the icon lively without it growing.
    rt::GameObject* go = icon->gameObject();
    // The old tween has to go before the scale is set, or both would drive the icon.
    rt::Tween::Cancel(go);
    icon->transform()->set_localScale(rt::Vec3(kLandingKick, kLandingKick, 1));
    rt::Tween::Scale(go, rt::Vec3(1, 1, 1), kLandingKickSeconds).SetEase(rt::Ease::OutSine);
}

bool CoinDisplay::LandingPoint(rt::Vec2& screen) const {
    const rt::RectTransform* box = coinIcon.get();
    // Without an icon, the display's own rectangle is the target.
    if (!box) box = GetComponent<rt::RectTransform>();
    if (!box || !box->gameObject()->activeInHierarchy()) return false;
    const rt::UIRect r = box->ScreenRect();
    if (r.width <= 0 || r.height <= 0) return false;
    // The centre of the rectangle: x = 100 and width = 40 give 120. On the false returns above,
    // screen is left as it was.
    screen = rt::Vec2(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
    return true;
}

RT_REGISTER_COMPONENT(CoinDisplay);

}  // namespace sushi
