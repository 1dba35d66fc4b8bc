/*
 * Shows the round's results when the skunk's farewell event arrives. The card is hidden at Start,
 * and Show fills its labels from the counter's scene manager before switching it on.
 */
#include "game/counter/RoundEndCard.h"

#include "game/app/AppConst.h"
#include "game/data/CoinManager.h"
#include "game/events/EventManager.h"
#include "runtime/anim/Tween.h"
#include "runtime/core/GameObject.h"
#include "runtime/core/Log.h"

namespace sushi {

// After every label on the card has been localized in its own Awake.
void RoundEndCard::Start() {
    // The card should not be this component's own object or a parent of it: hiding it would then
    // disable the component and end its listening.
    if (auto* c = card.get()) c->SetActive(false);
}

void RoundEndCard::OnEnable() {
    EventManager::Instance()->StartListening(AppConst::EVENT_ON_SKUNK_START_GO_OUT, this, &RoundEndCard::Show);
}

void RoundEndCard::OnDisable() {
    EventManager::Instance()->StopListening(AppConst::EVENT_ON_SKUNK_START_GO_OUT, this, &RoundEndCard::Show);
}

bool RoundEndCard::IsShown() const {
    const auto* c = card.get();
    return c && c->activeSelf();
}

void RoundEndCard::Show() {
    const CounterSceneManager* manager = sceneManager.get();
    rt::GameObject* c = card.get();
    // Without the manager or the card nothing is shown; the three labels are optional and are
    // skipped one by one.
    if (!manager || !c) {
        rt::Log::Error("RoundEndCard: no {} to show the round's end on", manager ? "card" : "scene manager");
        return;
    }
    if (auto* t = servedText.get()) t->SetText(std::to_string(manager->customersServed()));
    if (auto* t = reactionsText.get()) {
        const std::string line = CounterSceneManager::CountsLine(manager->reactionCounts());
        t->SetText(line.empty() ? std::string("-") : line);
    }
    if (auto* t = coinsText.get()) t->SetText("+" + CoinManager::PriceFormat(manager->coinsEarned()));
    c->SetActive(true);
    // Pops in over the last lap rather than appearing as a flat box.
    c->transform()->set_localScale(rt::Vec3(0.6f, 0.6f, 1));
    // The tween grows the card from the 0.6 set just above; OutBack overshoots full size briefly
    // before settling at 1.
    rt::Tween::Scale(c, rt::Vec3(1, 1, 1), kPopSeconds).SetEase(rt::Ease::OutBack);
}

RT_REGISTER_COMPONENT(RoundEndCard);

}  // namespace sushi
