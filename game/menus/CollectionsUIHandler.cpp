/*
 * Runs an album visit from Start to CloseScene. Start binds the buttons and asks
 * CollectionLogicHandler for a just-collected id; a positive one starts RevealVisit, which turns
 * the page, waits, marks the entry and closes. The close button, the back key and the routine all
 * end in CloseScene, where _closed lets only the first through.
 */
#include "game/menus/CollectionsUIHandler.h"

#include "game/app/AppConst.h"
#include "game/data/CollectionLogicHandler.h"
#include "game/events/EventManager.h"
#include "game/flow/StateManager.h"
#include "runtime/core/Log.h"
#include "runtime/core/Time.h"
#include "runtime/ui/RectTransform.h"

namespace sushi {

void CollectionsUIHandler::Start() {
    UIHandlerBase::Start();
    _openedAt = rt::Time::timeAsDouble();
    rt::Ref<CollectionsUIHandler> self(this);
    _bindings.Add(closeButton, [self] {
        if (auto* h = self.get(); h && !h->_closed) {
            h->PlayUIButtonSE(true);
            h->CloseScene();
        }
    });
    // These two bindings only play the sound; the handler itself turns no page here.
    _bindings.Add(prevButton, [self] {
        if (auto* h = self.get()) h->PlayUIButtonSE();
    });
    _bindings.Add(nextButton, [self] {
        if (auto* h = self.get()) h->PlayUIButtonSE();
    });

    matchedCollectionId = CollectionLogicHandler::Instance()->GetJustCollectedId();
    if (matchedCollectionId > 0) _visit = StartRoutine(RevealVisit(matchedCollectionId));
}

// Entry 13 gives (13 - 1) / 12 = 1, the second page: it is turned to after 0.5 s, and the entry is
// marked 8 s later.
rt::Routine CollectionsUIHandler::RevealVisit(int collectionId) {
    const int page = PageIndexOf(collectionId);
    rt::Log::Debug("page {0}", page);
    co_await rt::Seconds(kSecondsToPage);
    if (auto* view = hss.get()) view->GoToPage(page);
    co_await rt::Seconds(kSecondsToClose - kSecondsToPage);
    // An album closed meanwhile has stopped this routine: the entry stays uncollected.
    if (_closed) co_return;
    // Marked before closing, because CloseScene clears the just-collected id and stops this very
    // routine.
    CollectionLogicHandler::Instance()->SetCollected(collectionId);
    CloseScene();
}

void CollectionsUIHandler::OnBackKeyDown() {
    if (_closed || StateManager::Instance()->GetCurrentScene() != AppConst::SceneType::CollectionsScene) return;
    PlayUIButtonSE(true);
    CloseScene();
}

void CollectionsUIHandler::CloseScene() {
    if (_closed) return;
    // Set before the event and the request, so a listener that calls back into CloseScene returns
    // at once.
    _closed = true;
    StopRoutine(_visit);
    CollectionLogicHandler::Instance()->ClearJustCollectedId();
    // Sent for a reveal cut short as well, since matchedCollectionId stays set after Start.
    if (matchedCollectionId > 0) EventManager::Instance()->TriggerEvent(AppConst::EVENT_ON_COLLECTION_MATCH_HANDLE_ENDED);
    StateManager::Instance()->Request(StateManager::SceneManagementAPI::PopScene, this);
}

void CollectionsUIHandler::OnDestroy() {
    _bindings.Clear();
}

std::optional<AutoplayTarget::Tap> CollectionsUIHandler::NextAutoplayTap(const Context&) {
    if (StateManager::Instance()->GetCurrentScene() != AppConst::SceneType::CollectionsScene) return std::nullopt;
    // A reveal closes by itself; a visit of the player's own looks a while, turns a page, leaves.
    if (_closed || matchedCollectionId > 0 || rt::Time::timeAsDouble() - _openedAt < 3.0) return Wait();
    auto centre = [](const rt::Ref<rt::Button>& b) {
        auto* rect = b ? b->GetComponent<rt::RectTransform>() : nullptr;
        return rect ? std::optional<rt::Vec2>(rect->ScreenRect().center()) : std::nullopt;
    };
    // One turn at most: the first tap goes to Next, the following one to Close. Without a next
    // button the visit goes straight to Close.
    if (_botPageTurns < 1)
        if (auto at = centre(nextButton)) {
            ++_botPageTurns;
            return At(*at, "Album/Next");
        }
    if (auto at = centre(closeButton)) return At(*at, "Album/Close");
    return Wait();
}

RT_REGISTER_COMPONENT(CollectionsUIHandler);

}  // namespace sushi
