/*
 * Builds one album page: a cell per entry from a template, laid out as a centred grid, with a
 * stamp when the page is complete. FillPage shows cells directly, except the one just collected,
 * which is revealed over time. If that entry completes the page, the stamp waits for the end of
 * its reveal.
 */
#include "game/menus/CollectionPanel.h"

#include <map>

#include "game/data/CollectionLogicHandler.h"
#include "game/data/ScriptableAssetManager.h"
#include "runtime/anim/Animator.h"
#include "runtime/core/Engine.h"
#include "runtime/core/Log.h"
#include "runtime/ui/RectTransform.h"

namespace sushi {

void CollectionPanel::Start() {
    UIHandlerBase::Start();
    FillPage();
}

// Meant to run once per panel, from Start: it adds cells and removes none.
void CollectionPanel::FillPage() {
    if (auto* number = menuNumber.get()) number->SetText(std::to_string(page));
    auto* collections = CollectionLogicHandler::Instance();
    const auto rows = ScriptableAssetManager::Instance()->Collection().GetDictionaryByOrder();
    const int justCollected = collections->GetJustCollectedId();
    rt::GameObject* cellTemplate = content.get();
    if (!cellTemplate) {
        rt::Log::Error("CollectionPanel: page {} has no cell template", page);
        return;
    }

    bool othersCollected = true;
    bool holdsJustCollected = false;
    // The reveal callbacks run seconds later, so they look the panel up through a Ref and do
    // nothing if it is gone.
    rt::Ref<CollectionPanel> self(this);
    const int first = FirstIdOfPage(page);
    for (int k = 0; k < kEntriesPerPage; ++k) {
        const int id = first + k;
        rt::GameObject* cell = rt::Instantiate(cellTemplate, transform(), false);
        cell->set_name(std::to_string(id));
        PlaceCell(*cell, k);
        cell->SetActive(true);
        auto* c = cell->GetComponent<CollectionContent>();
        if (!c) continue;
        _cells.emplace_back(c);
        c->currentPage = page;
        auto row = rows.find(id);
        if (row == rows.end()) {
            // The cell stays empty; the rest of the page still fills.
            rt::Log::Error("CollectionPanel: no collection row for id {}", id);
            othersCollected = false;
            continue;
        }
        c->collection = row->second;
        if (justCollected > 0 && id == justCollected) {
            holdsJustCollected = true;
            c->OnMatched(
                [self] {
                    if (auto* p = self.get())
                        if (auto* se = p->matchingSE.get()) se->Play();
                },
                [self] {
                    if (auto* p = self.get()) p->OnPageCompleteAfterReveal();
                });
            // Skips the collected check, so othersCollected speaks only for the rest of the page.
            continue;
        }
        c->DisplayCapture();
        if (!collections->IsCollected(id)) othersCollected = false;
    }

    if (!othersCollected) return;
    if (justCollected <= 0) {
        if (auto* stamp = pageCompleteStamp.get()) stamp->SetActive(true);
        if (auto* fx = stampEffect.get()) fx->SetActive(false);
    } else if (holdsJustCollected) {
        // OnMatched was called earlier in the loop, but its end callback comes at least 4 seconds
        // after that, so the flag is set in time.
        neededPageCompEffect = true;
    }
}

void CollectionPanel::PlaceCell(rt::GameObject& cell, int index) const {
    auto* rect = cell.GetComponent<rt::RectTransform>();
    // Also guards the divisions below; such a cell keeps the template's placement.
    if (!rect || columns <= 0) return;
    // Rounds up so a partly filled last row counts: 7 entries in 3 columns would give (7 + 2) / 3
    // = 3 rows.
    const int rowsOfCells = (kEntriesPerPage + columns - 1) / columns;
    const int col = index % columns, row = index / columns;
    const float w = columns * cellSize.x + (columns - 1) * cellSpacing.x;
    const float h = rowsOfCells * cellSize.y + (rowsOfCells - 1) * cellSpacing.y;
    rect->set_anchorMin({0.5f, 0.5f});
    rect->set_anchorMax({0.5f, 0.5f});
    rect->set_pivot({0.5f, 0.5f});
    rect->set_sizeDelta(cellSize);
    // Positions are cell centres measured from the middle of the panel. With 3 columns, width 100
    // and spacing 10, w is 320 and the centres lie at -110, 0 and 110. Rows are subtracted, so
    // index 0 is at the top left.
    rect->set_anchoredPosition({-w / 2 + cellSize.x / 2 + col * (cellSize.x + cellSpacing.x),
                                h / 2 - cellSize.y / 2 - row * (cellSize.y + cellSpacing.y)});
}

void CollectionPanel::OnPageCompleteAfterReveal() {
    // Every reveal ends here, but only one that completed the page brings the stamp and its sound.
    if (!neededPageCompEffect) return;
    if (auto* stamp = pageCompleteStamp.get()) {
        stamp->SetActive(true);
        if (auto* a = stamp->GetComponent<rt::Animator>()) a->set_enabled(true);
    }
    if (auto* se = completionSE.get()) se->Play();
}

RT_REGISTER_COMPONENT(CollectionPanel);

}  // namespace sushi
