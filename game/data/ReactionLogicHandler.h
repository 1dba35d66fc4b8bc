#pragma once
#include <optional>

#include "game/app/AppConst.h"
#include "game/data/MasterTables.h"
#include "game/data/SushiPlateInfo.h"

namespace sushi {

// Decides a customer's two reactions to a plate: before eating (sniff or surprise) and after.
class ReactionLogicHandler {
public:
    explicit ReactionLogicHandler(AppConst::CharacterType characterId);

    // Works on its own copy of the plate's pieces.
    void DetermineReaction(int orderNeta, const SushiPlateInfo& plate);
    AppConst::CharacterReaction GetPreReaction() const { return _pre_reaction; }
    AppConst::CharacterReaction GetProReaction() const { return _pro_reaction; }
    bool IsReactionFixed() const { return _reactionFixed; }

    bool _validateAttributes() const { return _character.has_value(); }
    void _clearReaction();

private:
    AppConst::CharacterReaction PreReaction(const std::map<int, int>& pieces, float height) const;
    AppConst::CharacterReaction ProReaction(const std::map<int, int>& pieces, int orderNeta) const;

    AppConst::CharacterReaction _pre_reaction = AppConst::CharacterReaction::Nothing;
    AppConst::CharacterReaction _pro_reaction = AppConst::CharacterReaction::Nothing;
    std::optional<CharacterData> _character;
    bool _reactionFixed = false;
};

}  // namespace sushi
