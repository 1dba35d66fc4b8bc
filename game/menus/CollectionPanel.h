#pragma once
#include <vector>

#include "game/menus/CollectionContent.h"
#include "game/ui/UIHandlerBase.h"
#include "runtime/core/GameObject.h"
#include "runtime/ui/Text.h"

namespace sushi {

// One page of the album: twelve entry cells made from a template, the page number, and the
// stamp of a complete page.
class CollectionPanel : public UIHandlerBase {
public:
    static constexpr int kEntriesPerPage = 12;

    rt::Ref<rt::GameObject> content;            // serialized; the template of one cell
    rt::Ref<rt::GameObject> pageCompleteStamp;  // serialized
    rt::Ref<rt::Text> menuNumber;               // serialized
    int page = 1;                               // serialized; the first page is 1
    bool neededPageCompEffect = false;
    rt::Ref<rt::GameObject> stampEffect;        // serialized
    rt::Ref<rt::AudioSource> matchingSE;        // serialized
    rt::Ref<rt::AudioSource> completionSE;      // serialized
    // Where the cells go: a grid of `columns`, cells of `cellSize` apart by `cellSpacing`,
    // centred on the panel (canvas units).
    int columns = 6;                            // serialized
    rt::Vec2 cellSize{150, 150};                // serialized
    rt::Vec2 cellSpacing{18, 18};               // serialized

    static void Describe(rt::Fields<CollectionPanel>& f) {
        auto base = f.template As<UIHandlerBase>();
        UIHandlerBase::Describe(base);
        f.Field("content", &CollectionPanel::content)
            .Field("pageCompleteStamp", &CollectionPanel::pageCompleteStamp)
            .Field("menuNumber", &CollectionPanel::menuNumber)
            .Field("page", &CollectionPanel::page)
            .Field("stampEffect", &CollectionPanel::stampEffect)
            .Field("matchingSE", &CollectionPanel::matchingSE)
            .Field("completionSE", &CollectionPanel::completionSE)
            .Field("columns", &CollectionPanel::columns)
            .Field("cellSize", &CollectionPanel::cellSize)
            .Field("cellSpacing", &CollectionPanel::cellSpacing);
    }

    const std::vector<rt::Ref<CollectionContent>>& Cells() const { return _cells; }
    // The first and last entry ids of a page (first page 1).
    static int FirstIdOfPage(int page) { return (page - 1) * kEntriesPerPage + 1; }

protected:
    void Start() override;

private:
    void FillPage();
    void PlaceCell(rt::GameObject& cell, int index) const;
    void OnPageCompleteAfterReveal();

    std::vector<rt::Ref<CollectionContent>> _cells;
};

}  // namespace sushi
