/*
 * Plays rounds of customers in a plain loop, with the game's own singletons holding the state.
 * Each visit passes a customer and an order through a drawn plate, the album match, the reaction
 * and the price, then pays, reveals a matched entry and goes shopping. The steps feed one another,
 * so their order matters. Visits are summed into rounds, and both are gathered in the result.
 * Balance, owned themes and album entries carry over from visit to visit, so a second run
 * continues from where the first ended.
 */
#include "game/sim/EconomySimulation.h"

#include "game/data/CoinLogicHandler.h"
#include "game/data/CoinManager.h"
#include "game/data/CollectionLogicHandler.h"
#include "game/data/OrderLogicHandler.h"
#include "game/data/ReactionLogicHandler.h"
#include "game/data/ScriptableAssetManager.h"
#include "game/data/SushiPlateInfo.h"
#include "game/flow/StateManager.h"
#include "runtime/core/Engine.h"
#include "runtime/core/GameObject.h"

namespace sushi {

namespace {

int CollectedCount(const std::map<int, CollectionData>& entries) {
    int n = 0;
    for (const auto& [id, row] : entries) n += CollectionLogicHandler::Instance()->IsCollected(id);
    return n;
}

// The bot's errand in the shop: the first theme in the shop's order that it can pay for.
std::vector<ThemeManager::ThemeType> BuyWhatTheBotBuys() {
    // Starts again from the top of the list after each purchase, with the balance read anew. With
    // 500 coins and prices 300, 150 and 100 it buys the first, then the second with the 200 left,
    // and stops at 50.
    std::vector<ThemeManager::ThemeType> bought;
    auto* themes = ThemeManager::Instance();
    while (themes->IsAvailableForPurchase()) {
        const int balance = CoinManager::Instance()->Get();
        bool any = false;
        for (const auto& row : ScriptableAssetManager::Instance()->Theme().ListTheme()) {
            const auto theme = static_cast<ThemeManager::ThemeType>(row.id);
            // A price equal to the balance still counts as payable.
            if (theme == ThemeManager::ThemeType::Default || themes->HasTheme(theme) || row.price > balance) continue;
            // A refused purchase leaves `any` false, which ends the outer loop too; otherwise the
            // same theme would be tried forever.
            if (!themes->Purchase(theme)) break;
            bought.push_back(theme);
            any = true;
            break;
        }
        if (!any) break;
    }
    return bought;
}

}  // namespace

EconomySimulation::Result EconomySimulation::Run(int rounds) {
    Result result;
    auto& plateRandom = rt::Random::Stream("bot-plates");
    auto* state = StateManager::Instance();
    auto* album = CollectionLogicHandler::Instance();
    const auto entries = ScriptableAssetManager::Instance()->Collection().GetDictionaryByOrder();
    result.albumTotal = static_cast<int>(entries.size());
    for (const auto& row : ScriptableAssetManager::Instance()->Theme().ListTheme())
        if (row.id != static_cast<int>(Theme::Default)) result.prices[static_cast<Theme>(row.id)] = row.price;

    // One plate record reused for every visit: the reaction logic reads it as it reads a served plate.
    rt::GameObject* plateObject = rt::GameObject::Create("SimulatedPlate");
    auto* info = plateObject->AddComponent<SushiPlateInfo>();
    long long earnedSoFar = 0;
    for (int round = 1; round <= rounds; ++round) {
        Round summary;
        summary.round = round;
        // Read once and kept for the whole round, because the flag may be set at the round's end
        // and every plate of the round must be drawn under the same condition.
        const bool firstRound = !state->IsCustomerFirstRoundEnded();
        state->ResetCustomers();
        for (int c = 0; c < StateManager::kCustomersPerRound; ++c) {
            Visit v;
            v.round = round;
            v.customer = c + 1;
            v.character = state->GetNextCustomer();
            state->OnCustomerChanged();
            v.order = OrderLogicHandler::DetermineOrder();
            // The kitchen comes from the order's thousands, held within 1 to 3: 2015 gives 2, 0
            // gives 1. It stands only when no plate is drawn; the visit then goes on with no
            // pieces and height 0.
            v.kitchen = static_cast<AppConst::KitchenType>(std::clamp(v.order / 1000, 1, 3));
            if (auto plate = _plates.Draw(v.order, firstRound, plateRandom)) {
                v.kitchen = plate->kitchen;
                v.pieces = plate->pieces;
                v.height = plate->height;
            }
            // All three fields are overwritten on each visit, so nothing of the previous plate
            // reaches this reaction.
            info->kitchenType = v.kitchen;
            info->netaAndCount = v.pieces;
            info->sushiHeight = v.height;
            // The completion scene matches the finished plate before it rides to the customer.
            album->CheckCollectionMatch(v.pieces, {});
            ReactionLogicHandler reaction(v.character);
            reaction.DetermineReaction(v.order, *info);
            v.pre = reaction.GetPreReaction();
            v.pro = reaction.GetProReaction();
            CoinLogicHandler price(v.character);
            price.Calc(v.pieces, v.pre, v.pro);
            price.GetCoin(true);  // paid by the shower, as the customer does
            v.coins = price.GetCointAmount();
            // Paid in before the shopping below, so this visit's coins can already buy a theme.
            CoinManager::Instance()->Save(v.coins);
            state->OnCustomerStartGoOut();
            // After a match the album opens and reveals the entry.
            v.collected = album->GetJustCollectedId();
            if (v.collected > 0) album->SetCollected(v.collected);
            // Cleared only after the id was copied and marked as collected, so that a later visit
            // cannot report this match again.
            album->ClearJustCollectedId();
            for (Theme t : BuyWhatTheBotBuys()) {
                summary.bought.push_back(t);
                result.boughtInRound.emplace(t, round);
            }
            // Taken after the shopping, so it can be lower than the previous balance even though
            // coins were earned.
            v.balance = CoinManager::Instance()->Get();
            summary.coins += v.coins;
            result.visits.push_back(std::move(v));
        }
        if (state->IsAllCustomersWentOut && firstRound) state->SetCustomerFirstRoundEnd();
        summary.balance = CoinManager::Instance()->Get();
        summary.albumCollected = CollectedCount(entries);
        earnedSoFar += summary.coins;
        // Each theme is held against all coins earned, whatever was spent. With a price of 300 and
        // rounds earning 120, 100 and 90, the sum reaches 310 in round 3; emplace keeps that first
        // round when later ones qualify too.
        for (const auto& [theme, price] : result.prices)
            if (earnedSoFar >= price) result.affordableBySavingInRound.emplace(theme, round);
        result.rounds.push_back(std::move(summary));
    }
    rt::Destroy(plateObject);
    return result;
}

}  // namespace sushi
