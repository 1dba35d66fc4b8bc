#pragma once
#include "game/app/AutoplayTarget.h"
#include "game/ui/ButtonBindings.h"
#include "game/ui/UIHandlerBase.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/PageView.h"

namespace sushi {

// The album scene's handler: its buttons, and the visit that reveals a newly earned entry,
// turns to its page, marks it collected and closes by itself.
class CollectionsUIHandler : public UIHandlerBase, public AutoplayTarget {
public:
    static constexpr float kSecondsToPage = 0.5f;
    static constexpr float kSecondsToClose = 8.5f;

    rt::Ref<rt::Button> closeButton;  // serialized
    rt::Ref<rt::Button> prevButton;   // serialized
    rt::Ref<rt::Button> nextButton;   // serialized
    rt::Ref<rt::PageView> hss;        // serialized
    int matchedCollectionId = 0;      // the entry being revealed; 0 for none

    static void Describe(rt::Fields<CollectionsUIHandler>& f) {
        auto base = f.template As<UIHandlerBase>();
        UIHandlerBase::Describe(base);
        f.Field("closeButton", &CollectionsUIHandler::closeButton)
            .Field("prevButton", &CollectionsUIHandler::prevButton)
            .Field("nextButton", &CollectionsUIHandler::nextButton)
            .Field("hss", &CollectionsUIHandler::hss);
    }

    // The page index (0 first) that holds an entry.
    static int PageIndexOf(int collectionId) { return (collectionId - 1) / 12; }
    // Ends the visit once: the counter hears of a reveal's end, and the album pops.
    void CloseScene();
    bool IsClosed() const { return _closed; }

    std::optional<Tap> NextAutoplayTap(const Context& context) override;

protected:
    void Start() override;
    void OnDestroy() override;
    void OnBackKeyDown() override;

private:
    rt::Routine RevealVisit(int collectionId);

    bool _closed = false;
    rt::RoutineHandle _visit;
    double _openedAt = 0;
    int _botPageTurns = 0;
    ButtonBindings _bindings;
};

}  // namespace sushi
