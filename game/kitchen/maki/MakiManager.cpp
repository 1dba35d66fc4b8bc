/*
 * Holds what the steps of the maki kitchen share: the chosen filling and decoration, the roll's
 * size and the kept slices. The number of fillings sets the size, SelectCutSushi uses the size to
 * decide how many slices stay, and GetSushiPosition reads both to place them. The size must
 * therefore be set before cutting and stay unchanged until the slices are placed.
 */
#include "game/kitchen/maki/MakiManager.h"

#include <algorithm>

#include "game/kitchen/maki/MakiDeco.h"
#include "game/kitchen/maki/MakiNeta.h"
#include "runtime/core/Engine.h"
#include "runtime/core/Random.h"
#include "runtime/geometry/MeshSplitter.h"
#include "runtime/physics/Rigidbody.h"

namespace sushi {

// The keys of the small layout are numbers of kept slices, and the list under key n has n
// positions. There is no entry for 1, so a single slice falls back to the centre.
MakiManager::MakiManager()
    : SUSHI_LAYOUT_M{{1.1f, 0, 0}, {-1.1f, 0, 0}},
      SUSHI_LAYOUT_S{
          {2, {{0.45f, 0, 0}, {-0.45f, 0, 0}}},
          {3, {{0, 0, 0.41f}, {0.45f, 0, -0.41f}, {-0.45f, 0, -0.41f}}},
          {4, {{0.45f, 0, 0.45f}, {-0.45f, 0, 0.45f}, {0.45f, 0, -0.45f}, {-0.45f, 0, -0.45f}}},
          {5, {{0.45f, 0, 0.41f}, {-0.45f, 0, 0.41f}, {0.9f, 0, -0.41f}, {0, 0, -0.41f}, {-0.9f, 0, -0.41f}}},
          {6, {{0.9f, 0, 0.45f}, {0, 0, 0.45f}, {-0.9f, 0, 0.45f}, {0.9f, 0, -0.45f}, {0, 0, -0.45f}, {-0.9f, 0, -0.45f}}},
      } {}

void MakiManager::SetSelectedNetaType(MakiNetaType type) {
    if (type == _selectedNetaType) return;
    // Stored before the event is raised, so a listener that asks the manager sees the new value. A
    // listener that sets the same value again ends at the test above instead of looping.
    _selectedNetaType = type;
    OnSelectedMakiNetaChangedEvent().Raise(type);
}

void MakiManager::SetSelectedDecoType(MakiDecoType type) {
    if (type == _selectedDecoType) return;
    _selectedDecoType = type;
    OnSelectedMakiDecoChangedEvent().Raise(type);
}

MakiManager::MakiNetaChangedEvent& MakiManager::OnSelectedMakiNetaChangedEvent() {
    // Made on first use and then kept, so listeners and Raise meet on the same signal whichever
    // comes first.
    if (!_onSelectedMakiNetaChangedEvent) _onSelectedMakiNetaChangedEvent = std::make_unique<MakiNetaChangedEvent>();
    return *_onSelectedMakiNetaChangedEvent;
}

MakiManager::MakiDecoChangedEvent& MakiManager::OnSelectedMakiDecoChangedEvent() {
    if (!_onSelectedMakiDecoChangedEvent) _onSelectedMakiDecoChangedEvent = std::make_unique<MakiDecoChangedEvent>();
    return *_onSelectedMakiDecoChangedEvent;
}

void MakiManager::ResetVisit() {
    // Only handles are dropped here; the objects themselves are not destroyed.
    _makiBase = nullptr;
    _currentMakiBaseSize = MakiBaseSize::Small;
    _selectedSushiArray.clear();
}

MakiManager::MakiBaseSize MakiManager::SizeForNumberOfNeta(int n) {
    // 3 fillings give Small, 4 and 20 give Medium, 21 gives Large; zero also counts as Small.
    if (n < kMediumMinNeta) return MakiBaseSize::Small;
    if (n <= kMediumMaxNeta) return MakiBaseSize::Medium;
    return MakiBaseSize::Large;
}

void MakiManager::SetMakiBaseSizeWithNumberOfNeta(int numberOfNeta) { _currentMakiBaseSize = SizeForNumberOfNeta(numberOfNeta); }

float MakiManager::MeshOffsetAlongX(const rt::GameObject* slice) {
    const auto* splitter = slice->GetComponent<rt::MeshSplitter>();
    // A slice without a splitter counts as if its mesh lay on its pivot.
    if (!splitter) return 0;
    return splitter->Center().x - slice->transform()->position().x;
}

void MakiManager::DetectPartTypeOfSushi(const std::vector<rt::GameObject*>& list, rt::GameObject*& top,
                                        rt::GameObject*& bottom) {
    top = bottom = nullptr;
    if (list.empty()) return;
    top = bottom = list.front();
    if (list.size() == 1) {
        const auto* splitter = top->GetComponent<rt::MeshSplitter>();
        const float x = splitter ? splitter->Center().x : top->transform()->position().x;
        // A lone slice has no neighbour to be compared with, so the sign of its x decides: 0.3
        // makes it the top, 0 or less the bottom.
        if (x > 0) bottom = nullptr;
        else top = nullptr;
        return;
    }
    // Both ends start at the first slice. Offsets -0.4, 0.1 and 0.5 leave the first as bottom and
    // make the third the top. If all are equal, both stay on the first slice, which SelectCutSushi
    // then marks as Top because it tests that first.
    float topOffset = MeshOffsetAlongX(top), bottomOffset = topOffset;
    for (size_t i = 1; i < list.size(); ++i) {
        const float o = MeshOffsetAlongX(list[i]);
        if (o > topOffset) {
            top = list[i];
            topOffset = o;
        } else if (o < bottomOffset) {
            bottom = list[i];
            bottomOffset = o;
        }
    }
}

void MakiManager::SelectCutSushi(std::vector<rt::Ref<rt::GameObject>>& cutSushiList) {
    // Pieces already gone (destroyed with a crumb, say) are no slices to draw from.
    std::vector<rt::GameObject*> list;
    for (const auto& ref : cutSushiList)
        if (rt::GameObject* go = ref.get(); go && !go->IsDestroyed()) list.push_back(go);
    const int count = static_cast<int>(list.size());
    int keep = 1;
    switch (_currentMakiBaseSize) {
        case MakiBaseSize::Small: keep = 6; break;
        case MakiBaseSize::Medium: keep = 2; break;
        case MakiBaseSize::Large: keep = 1; break;
    }
    // With fewer pieces than wanted all are kept, and with none the loop below never draws from an
    // empty list.
    keep = std::min(keep, count);

    rt::GameObject* top = nullptr;
    rt::GameObject* bottom = nullptr;
    // The ends are found in the full list, before any slice is drawn; among the kept ones alone, a
    // middle slice could pass for an end.
    DetectPartTypeOfSushi(list, top, bottom);

    std::vector<SelectedMakiSushi> selected;
    for (int i = 0; i < keep; ++i) {
        const int index = rt::Random::Range(0, static_cast<int>(list.size()));
        rt::GameObject* slice = list[static_cast<size_t>(index)];
        // A kinematic body is no longer moved by physics, so a kept slice stays where it is put.
        if (auto* body = slice->GetComponent<rt::Rigidbody>()) body->set_isKinematic(true);
        const PartType part = slice == top ? PartType::Top : slice == bottom ? PartType::Bottom : PartType::Middle;
        selected.push_back({rt::Ref<rt::GameObject>(slice), part});
        // Removing the pick prevents drawing it twice and leaves in the list exactly the slices to
        // destroy.
        list.erase(list.begin() + index);
    }
    for (rt::GameObject* rest : list) rt::Destroy(rest);
    cutSushiList.clear();
    _selectedSushiArray = std::move(selected);
}

rt::Vec3 MakiManager::GetSushiPosition(int index) const {
    const int count = static_cast<int>(_selectedSushiArray.size());
    switch (_currentMakiBaseSize) {
        case MakiBaseSize::Large: return {0, 0, 0};
        case MakiBaseSize::Medium:
            // When only one medium slice was kept it stands in the centre, not at x 1.1 beside an
            // empty place.
            if (count == 1 || index < 0 || index >= static_cast<int>(SUSHI_LAYOUT_M.size())) return {0, 0, 0};
            return SUSHI_LAYOUT_M[static_cast<size_t>(index)];
        case MakiBaseSize::Small: {
            auto it = SUSHI_LAYOUT_S.find(count);
            // The layout depends on how many were kept: index 1 of 3 stands at (0.45, 0, -0.41),
            // index 1 of 2 at (-0.45, 0, 0).
            if (it == SUSHI_LAYOUT_S.end() || index < 0 || index >= static_cast<int>(it->second.size())) return {0, 0, 0};
            return it->second[static_cast<size_t>(index)];
        }
    }
    return {0, 0, 0};
}

void MakiManager::AnalyzeIngredients(const std::vector<rt::GameObject*>& sushiObjects) {
    for (const rt::GameObject* go : sushiObjects) {
        if (!go || go->IsDestroyed()) continue;
        // Only what is shown counts, as in every kitchen.
        for (const MakiNeta* neta : go->GetComponentsInChildren<MakiNeta>(false)) AddNetaCount(static_cast<int>(neta->netaType), 1);
        for (const MakiDeco* deco : go->GetComponentsInChildren<MakiDeco>(false))
            AddNetaCount(static_cast<int>(deco->decoType), deco->numberOfGrains);
    }
    // Called once after all objects are counted, so the update sees the full counts.
    OnNetaAndCountUpdated();
}

}  // namespace sushi
