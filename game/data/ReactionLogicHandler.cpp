/*
 * Turns the toppings on a plate and its height into two reactions, using the smell, surprise, heat
 * and faint values of the topping table. DetermineReaction clears the earlier result, copies the
 * pieces, works out the reaction before eating and the one after, and marks the result fixed last.
 * The two are judged independently, so one plate can be both Smelly and Awesome.
 */
#include "game/data/ReactionLogicHandler.h"

#include "game/data/ScriptableAssetManager.h"
#include "runtime/core/Log.h"

namespace sushi {

using Reaction = AppConst::CharacterReaction;

namespace {
// Taller than this, a piece surprises before anything else is looked at.
constexpr float kSurprisingHeight = 6.0f;
}  // namespace

ReactionLogicHandler::ReactionLogicHandler(AppConst::CharacterType characterId) {
    // The row is copied; an unknown character leaves the optional empty, which _validateAttributes
    // reports.
    if (auto* row = ScriptableAssetManager::Instance()->Character().FindById(static_cast<int>(characterId)))
        _character = *row;
}

void ReactionLogicHandler::_clearReaction() {
    _pre_reaction = Reaction::Nothing;
    _pro_reaction = Reaction::Nothing;
    _reactionFixed = false;
}

void ReactionLogicHandler::DetermineReaction(int orderNeta, const SushiPlateInfo& plate) {
    _clearReaction();
    rt::Log::Debug("ReactionLogicHandler.HandleReaction orderNeta={}", orderNeta);
    const std::map<int, int> pieces = plate.netaAndCount;  // the plate may change while we look
    _pre_reaction = PreReaction(pieces, plate.sushiHeight);
    _pro_reaction = ProReaction(pieces, orderNeta);
    rt::Log::Debug("Reacion is pre:{} pro:{}", EnumName(_pre_reaction), EnumName(_pro_reaction));
    _reactionFixed = true;
}

Reaction ReactionLogicHandler::PreReaction(const std::map<int, int>& pieces, float height) const {
    // Strictly greater: a height of exactly 6.0 still goes on to the toppings.
    if (height > kSurprisingHeight) return Reaction::Surprised;
    const auto& neta = ScriptableAssetManager::Instance()->Neta();
    bool surprising = false;
    // The map runs by ascending id, so of two smelly toppings the lower id decides, whatever order
    // they were placed in.
    for (const auto& [id, count] : pieces) {
        const NetaData* row = nullptr;
        try {
            row = &neta.FindById(id);
        } catch (const std::exception& e) {
            rt::Log::Debug("ReactionLogicHandler._setPreReaction: netaType={}: {}", id, e.what());
            continue;
        }
        rt::Log::Debug("{}", row->name);
        // With faintamount 3, two pieces give Smelly and three give StrongSmelly; with 0 it is
        // never strong. Returning here also overrides a surprise noted for a lower id.
        if (row->smell > 0)  // the first smelly topping decides at once
            return (row->faintamount <= 0 || count < row->faintamount) ? Reaction::Smelly : Reaction::StrongSmelly;
        // A positive surprise works from mere presence, surpriseamount from that many pieces. It
        // is only noted, because a later topping may still smell.
        if (row->surprise > 0 || (row->surpriseamount > 0 && count >= row->surpriseamount)) surprising = true;
    }
    return surprising ? Reaction::Surprised : Reaction::Nothing;
}

Reaction ReactionLogicHandler::ProReaction(const std::map<int, int>& pieces, int orderNeta) const {
    // The ordered topping outranks everything below, even a plate with enough on it to faint.
    if (pieces.count(orderNeta)) return Reaction::Awesome;
    const auto& neta = ScriptableAssetManager::Instance()->Neta();
    bool faint = false, hot = false;
    for (const auto& [id, count] : pieces) {
        const NetaData* row = nullptr;
        try {
            row = &neta.FindById(id);
        } catch (const std::exception& e) {
            rt::Log::Debug("ReactionLogicHandler._setProReaction: netaType={}: {}", id, e.what());
            continue;
        }
        if (!row) {
            rt::Log::Debug("netaType {} is missing", id);
            continue;
        }
        rt::Log::Debug("{}", row->name);
        // The thresholds apply to each topping separately; counts of different toppings are not
        // added up.
        if (row->faintamount > 0 && count >= row->faintamount) {
            faint = true;
            // Here hotamount only has to be positive, not reached: faintamount 2 and hotamount 5
            // with two pieces give BlackoutByHot.
            if (row->hotamount > 0) return Reaction::BlackoutByHot;
        } else if (row->hotamount > 0 && count >= row->hotamount) {
            hot = true;
        }
    }
    // A faint outranks heat from another topping, so the two together give a plain Blackout.
    if (faint) return Reaction::Blackout;
    if (hot) return Reaction::Hot;
    return Reaction::Yummy;
}

}  // namespace sushi
