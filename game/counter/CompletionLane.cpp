/*
 * On waking, the newest plate is fetched from SushiContainer, arranged, given at most one effect,
 * and from then on moved to this object's pose each frame. The plate is not made a child here;
 * only the effect is, under the plate, so it goes wherever the plate goes. With no plate nothing
 * happens, and without a SushiPlateInfo the plate is followed but neither arranged nor given an
 * effect.
 */
#include "game/counter/CompletionLane.h"

#include "game/app/AppConst.h"
#include "game/data/SushiContainer.h"
#include "game/data/ReactionLogicHandler.h"
#include "game/flow/StateManager.h"
#include "game/data/SushiPlateInfo.h"
#include "runtime/core/Engine.h"
#include "runtime/core/GameObject.h"

namespace sushi {

using Reaction = AppConst::CharacterReaction;

void CompletionLane::Awake() {
    rt::GameObject* plate = SushiContainer::Instance()->GetLatestSushi();
    if (!plate) return;
    _plate = plate;
    if (const auto* info = plate->GetComponent<SushiPlateInfo>()) {
        Layout(*plate, *info);
        if (rt::GameObject* original = EffectFor(*info)) {
            rt::GameObject* effect = rt::Instantiate(original, plate->transform());
            effect->transform()->set_localPosition(rt::Vec3(0, 0, 0));
            _effect = effect;
        }
    }
    Follow();
}

// Late in the frame, so the plate takes the pose this object has after the frame's ordinary
// updates.
void CompletionLane::LateUpdate() { Follow(); }

void CompletionLane::Follow() {
    rt::GameObject* plate = _plate.get();
    if (!plate) return;
    plate->transform()->SetPositionAndRotation(transform()->position(), transform()->rotation());
}

void CompletionLane::Layout(rt::GameObject& plate, const SushiPlateInfo& info) {
    rt::Transform* t = plate.transform();
    if (info.kitchenType == AppConst::KitchenType::Maki) {
        // Relative to the current scale, so this must run once per plate: a second pass would
        // leave 0.8 * 0.8 = 0.64. Dividing the model by 0.8 cancels the shrink, as 0.8 * (1 / 0.8)
        // = 1.
        t->set_localScale(t->localScale() * 0.8f);
        // The plate model keeps its size; only what is on it shrinks.
        if (rt::Transform* model = t->Find("props_plate")) model->set_localScale(model->localScale() / 0.8f);
        for (rt::Transform* child : t->children())
            if (child->gameObject()->CompareTag(AppConst::TAG_SYARI) || child->gameObject()->CompareTag(AppConst::TAG_DECO))
                child->set_localPosition(child->localPosition() + rt::Vec3(0, 0.35f, 0));
        return;
    }
    // Set outright rather than added to the old position, unlike the maki branch.
    for (rt::Transform* child : t->children())
        if (child->gameObject()->CompareTag(AppConst::TAG_SYARI)) child->set_localPosition(rt::Vec3(0, 0.4f, 0));
}

rt::GameObject* CompletionLane::EffectFor(const SushiPlateInfo& info) const {
    ReactionLogicHandler reactions(StateManager::Instance()->GetCurrentCustomer());
    reactions.DetermineReaction(0, info);  // order 0: the plate never counts as the ordered one
    // Smell is looked at first, so a plate that is both smelly and hot gets the smell effect.
    switch (reactions.GetPreReaction()) {
        case Reaction::StrongSmelly: return strongStinkyEffectPrefab.get();
        case Reaction::Smelly: return stinkyEffectPrefab.get();
        default: break;
    }
    switch (reactions.GetProReaction()) {
        case Reaction::BlackoutByHot: return strongHotEffectPrefab.get();
        case Reaction::Blackout: return syncopeEffectPrefab.get();
        case Reaction::Hot: return hotEffectPrefab.get();
        default: return nullptr;
    }
}

void CompletionLane::OnDestroy() {
    stinkyEffectPrefab.reset();
    strongStinkyEffectPrefab.reset();
    hotEffectPrefab.reset();
    strongHotEffectPrefab.reset();
    syncopeEffectPrefab.reset();
}

RT_REGISTER_COMPONENT(CompletionLane);

}  // namespace sushi
