/*
 * Fills one album cell with its saved photo, either at once through DisplayCapture or at the end
 * of a timed reveal started by OnMatched. Without a photo the cell keeps its authored look.
 */
#include "game/menus/CollectionContent.h"

#include "game/menus/CollectionPhoto.h"
#include "game/menus/MenuPicture.h"
#include "runtime/core/Log.h"

namespace sushi {

void CollectionContent::Awake() {
    if (!sushiBG && !sushiBGPicture.empty()) sushiBG = LoadMenuPicture(sushiBGPicture);
}

void CollectionContent::OnMatched(std::function<void()> onEffectStartCallback, std::function<void()> onEffectEndCallback) {
    // An earlier reveal is stopped first, so two never run on the same cell.
    StopRoutine(_reveal);
    _reveal = StartRoutine(Reveal(std::move(onEffectStartCallback), std::move(onEffectEndCallback)));
}

rt::Routine CollectionContent::Reveal(std::function<void()> onStart, std::function<void()> onEnd) {
    // The wait counts twice, before the effect and again before the end. On page 1 the effect
    // comes at 0 s, the photo at 1 s and the end at 4 s; on later pages at 1.5, 2.5 and 7 s.
    const float wait = RevealDelay(currentPage);
    co_await rt::Seconds(wait);
    if (auto* fx = effect.get()) fx->SetActive(true);
    if (onStart) onStart();
    co_await rt::Seconds(1.0f);
    DisplayCapture();
    co_await rt::Seconds(wait + 3.0f);
    if (onEnd) onEnd();
}

void CollectionContent::DisplayCapture() {
    // Id 0 marks a cell without a table row, which has no photo to look for.
    if (collection.id <= 0) return;
    auto photo = CollectionPhoto::Load(collection.id);
    if (!photo) return;  // stays as authored
    _photo = std::move(photo);
    if (auto* holder = captureImageObj.get()) {
        if (auto* image = holder->GetComponent<rt::Image>()) image->sprite = _photo;
        holder->SetActive(true);
    }
    if (auto* bg = BG.get(); bg && sushiBG) bg->sprite = sushiBG;
}

void CollectionContent::OnDestroy() {
    // The photo's pixels go with the album, not with the last image that drew them.
    if (auto* holder = captureImageObj.get())
        if (auto* image = holder->GetComponent<rt::Image>()) image->sprite.reset();
    if (auto* bg = BG.get()) bg->sprite.reset();
    _photo.reset();
    sushiBG.reset();
}

RT_REGISTER_COMPONENT(CollectionContent);

}  // namespace sushi
