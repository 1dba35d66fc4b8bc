#pragma once
#include <map>

#include "game/app/AppConst.h"

namespace sushi {

// How many rounds the headless player plays (--rounds N, default 1): between rounds it presses
// the replay button, after the last one the game closes. It also adds up what the rounds did.
class AutoplayRounds {
public:
    struct Totals {
        int rounds = 0;
        int customers = 0;
        std::map<AppConst::CharacterReaction, int> reactions;
    };

    static int ToPlay();
    // A round's ending has begun; true when it was the last one.
    static bool FinishOne(int customers, const std::map<AppConst::CharacterReaction, int>& reactions);
    // The round is over and another is still to play.
    static bool ReplayDue();
    static const Totals& totals();
};

}  // namespace sushi
