/*
 * Each call to Next looks for one reason to tap, in a fixed order: a replay that is due, a new
 * album entry, then a theme that can be bought. A reason whose button cannot be pressed is passed
 * over, so a later one may win. The only state kept is the collected count at the last album
 * visit.
 */
#include "game/counter/CounterAutoplayErrands.h"

#include "game/counter/AutoplayRounds.h"
#include "game/counter/CounterUIHandler.h"
#include "game/data/CollectionLogicHandler.h"
#include "game/data/ScriptableAssetManager.h"
#include "game/data/ThemeManager.h"
#include "runtime/core/Engine.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/EventSystem.h"
#include "runtime/ui/RectTransform.h"

namespace sushi {

namespace {

// The button's centre, when a finger there would press it now.
std::optional<rt::Vec2> Pressable(rt::GameObject* go) {
    auto* button = go ? go->GetComponent<rt::Button>() : nullptr;
    auto* rect = go ? go->GetComponent<rt::RectTransform>() : nullptr;
    if (!button || !rect || !button->isActiveAndEnabled() || !button->interactable()) return std::nullopt;
    const rt::Vec2 at = rect->ScreenRect().center();
    // An enabled button may still be covered; then a tap at its centre would not reach it.
    if (!rt::EventSystem::current().IsPointerOverObject(at, go, true)) return std::nullopt;
    return at;
}

}  // namespace

int CounterAutoplayErrands::CollectedCount() {
    int n = 0;
    for (const auto& [id, row] : ScriptableAssetManager::Instance()->Collection().GetDictionaryByOrder())
        n += CollectionLogicHandler::Instance()->IsCollected(id);
    return n;
}

std::optional<AutoplayTarget::Tap> CounterAutoplayErrands::Next() {
    auto handlers = rt::FindObjectsOfType<CounterUIHandler>();
    CounterUIHandler* ui = handlers.empty() ? nullptr : handlers.front();
    if (!ui || ui->IsKitchenStartPending()) return std::nullopt;
    if (AutoplayRounds::ReplayDue())
        if (auto at = Pressable(ui->replayButton.get() ? ui->replayButton.get()->gameObject() : nullptr))
            return AutoplayTarget::At(*at, "Button_Replay");
    const int collected = CollectedCount();
    // The first call sets the baseline, so entries collected earlier ask for no visit.
    if (_collectedAtLastVisit < 0) _collectedAtLastVisit = collected;
    if (collected > _collectedAtLastVisit)
        if (auto at = Pressable(ui->collectionButtonObject.get())) {
            // Moved up only when the tap is handed out: with a blocked button the visit stays due,
            // and going from 3 to 5 entries meanwhile brings one visit.
            _collectedAtLastVisit = collected;
            return AutoplayTarget::At(*at, "Button_Zukan");
        }
    if (ThemeManager::Instance()->IsAvailableForPurchase())
        if (auto at = Pressable(ui->themeShopButtonObject.get())) return AutoplayTarget::At(*at, "Button_ThemeShop");
    return std::nullopt;
}

}  // namespace sushi
