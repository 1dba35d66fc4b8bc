/*
 * Swaps the outer sheet of the kept slices in one pass. A tap on the rice and a fresh choice in
 * the decorator both end in ApplySheet, which looks up the texture for the manager's current roll
 * size and hands it to each slice's canvas or to a shared material. SetConfig has to come first:
 * without a config nothing happens, not even the sound.
 */
#include "game/kitchen/maki/MakiDecoRollSheetBrush.h"

#include "game/app/AppConst.h"
#include "game/kitchen/maki/MakiManager.h"
#include "game/paint/DynamicCanvas.h"
#include "runtime/core/ComponentType.h"
#include "runtime/core/Log.h"
#include "runtime/physics/Collider.h"
#include "runtime/render/Material.h"
#include "runtime/render/Renderer.h"

namespace sushi {

void MakiDecoRollSheetBrush::OnTouchHit(const rt::RaycastHit& hit) {
    if (hit.collider && hit.collider->gameObject()->CompareTag(AppConst::TAG_SYARI)) ApplySheet();
}

bool MakiDecoRollSheetBrush::ApplySheet() {
    const MakiDecoConfig* config = _config.get();
    if (!config) return false;
    if (SEPlayer* se = SE()) se->PlaySE();
    auto* manager = MakiManager::Instance();
    const auto size = static_cast<size_t>(manager->CurrentMakiBaseSize());
    // The size enumeration is the index: Small 0, Medium 1, Large 2. A config with two textures
    // therefore has none for a large roll, and the slices keep the look they had.
    rt::Texture* sheet = size < config->rollTextures.size() ? config->rollTextures[size].get() : nullptr;
    if (!sheet) {
        rt::Log::Warning("MakiDecoRollSheetBrush: sheet {} has no texture for roll size {}", static_cast<int>(config->DecoType()),
                         static_cast<int>(size));
        return false;
    }
    // A slice that can be painted takes the sheet into its canvas, so paint applied afterwards
    // still shows; the others share one material that carries the sheet.
    rt::Material* shared = nullptr;
    for (const auto& kept : manager->SelectedSushiArray()) {
        rt::GameObject* slice = kept.Sushi.get();
        auto* renderer = slice ? slice->GetComponent<rt::Renderer>() : nullptr;
        if (!renderer) continue;
        if (auto* canvas = slice->GetComponent<DynamicCanvas>()) {
            canvas->ReplaceInitialMainTexture(0, sheet);
            continue;
        }
        if (!shared) {
            // The first slice without a canvas supplies the material that later ones are pointed
            // at. While this is still null, the next such slice is tried instead.
            shared = renderer->material();
            if (shared) shared->SetTexture("_MainTex", sheet);
        } else {
            renderer->set_sharedMaterial(shared);
        }
    }
    return true;
}

RT_REGISTER_COMPONENT(MakiDecoRollSheetBrush);

}  // namespace sushi
