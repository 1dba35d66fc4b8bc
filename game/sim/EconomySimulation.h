#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "game/app/AppConst.h"
#include "game/data/ThemeManager.h"
#include "game/sim/BotPlateLibrary.h"

namespace sushi {

// Rounds of the restaurant's economy without scenes or rendering: the game's own customer
// draw, order, reaction, price, album and theme logic on the master tables and the stored
// balance, with each visit's plate drawn from the bot's recorded plates. The bot's habits
// between visits are kept: it opens the album after a match and buys the first theme in the
// shop's order it can pay for.
class EconomySimulation {
public:
    using Reaction = AppConst::CharacterReaction;
    using Theme = ThemeManager::ThemeType;

    struct Visit {
        int round = 0, customer = 0;
        AppConst::CharacterType character = AppConst::CharacterType::None;
        int order = 0;
        AppConst::KitchenType kitchen = AppConst::KitchenType::Nigiri;
        std::map<int, int> pieces;
        float height = 0;
        Reaction pre = Reaction::Nothing, pro = Reaction::Nothing;
        int coins = 0;
        int collected = 0;  // the album entry the plate matched, 0 for none
        int balance = 0;    // after paying (and any purchase)
    };
    struct Round {
        int round = 0;
        int coins = 0;    // earned in the round
        int balance = 0;  // at its end
        int albumCollected = 0;
        std::vector<Theme> bought;
    };
    struct Result {
        std::vector<Visit> visits;
        std::vector<Round> rounds;
        int albumTotal = 0;
        // The round in which the bot bought each theme (spending as it goes), and the first
        // round after which the coins earned so far would pay for it alone; absent: never.
        std::map<Theme, int> boughtInRound, affordableBySavingInRound;
        std::map<Theme, int> prices;
    };

    explicit EconomySimulation(const BotPlateLibrary& plates) : _plates(plates) {}
    // Plays `rounds` rounds on the stored state as it stands (a fresh data directory starts at
    // the first round). The game's draws come from rt::Random, the plates' from "bot-plates".
    Result Run(int rounds);

    // A new folder for the simulated player's storage, in memory where the system offers one, so
    // that thousands of coin saves cost no disk flushes; empty when none can be made.
    static std::filesystem::path ScratchDataDir();

private:
    const BotPlateLibrary& _plates;
};

// `sushi-lane --simulate N [--seed S] [--report-dir D]`: boots the tables in a scratch data
// directory, plays N rounds and writes the report, its CSVs and plots. The exit code.
int RunEconomySimulationFromCommandLine();

}  // namespace sushi
