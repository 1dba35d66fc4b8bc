/*
 * Compares a plate's set of toppings with the collection recipes and stores which entries are
 * collected. CheckCollectionMatch finds candidate rows, IsPerfectMatch decides on each, and the
 * result goes to the callback and to justCollectedId. SetCollected then makes the entry permanent
 * in preferences, after which GetJustCollectedId no longer reports it, so read the id first.
 */
#include "game/data/CollectionLogicHandler.h"

#include <algorithm>

#include "game/app/AppConst.h"
#include "game/data/ScriptableAssetManager.h"
#include "game/data/SushiConfig.h"
#include "runtime/core/Log.h"
#include "runtime/platform/PlayerPrefs.h"

namespace sushi {
namespace {

// Wasabi has a separate id for each of the two sushi kinds, and both are ignored in matching.
bool IsWasabi(int id) {
    return id == static_cast<int>(SushiConfig::NigiriNetaType::Wasabi) ||
           id == static_cast<int>(SushiConfig::GunkanNetaType::Wasabi);
}

std::string MatchKey(int id) { return AppConst::PREFS_PREFIX_KEY_COLLECTION_MATCH + std::to_string(id); }
std::string FileKey(int id) { return AppConst::PREFS_PREFIX_KEY_COLLECTION_FILE + std::to_string(id); }

}  // namespace

std::string CollectionLogicHandler::PhotoFileName(int collectionId) {
    return "collection_" + std::to_string(collectionId) + ".png";
}

std::string CollectionLogicHandler::PhotoRelativePath(int collectionId) {
    return "collection/" + PhotoFileName(collectionId);
}

bool CollectionLogicHandler::IsPerfectMatch(const CollectionData& r, const std::map<int, int>& netaAndCount) {
    rt::Log::Debug("IsPerfectMatch start CollectionData 1:{}, 2:{}, 3:{}", r.neta1, r.neta2, r.neta3);
    // The first slot at or below zero after neta1 ends the recipe, so a neta3 behind an empty
    // neta2 is not looked at.
    int size = r.neta2 <= 0 ? 1 : (r.neta3 <= 0 ? 2 : 3);
    int skip = 0;
    for (const auto& [id, n] : netaAndCount)
        if (IsWasabi(id)) ++skip;
    // Equal sizes are needed because the loop below only proves that the plate's toppings are in
    // the recipe. For a recipe 5, 9, 0 the size is 2: a plate of 5, 9 and wasabi counts 3 - 1 = 2
    // and goes on, while a plate of 5 alone stops here.
    if (static_cast<int>(netaAndCount.size()) - skip != size) return false;
    rt::Log::Debug("{} neta match check", size);
    for (const auto& [id, n] : netaAndCount) {
        if (IsWasabi(id)) continue;
        bool inRecipe = id == r.neta1 || (size >= 2 && id == r.neta2) || (size == 3 && id == r.neta3);
        if (!inRecipe) {
            rt::Log::Debug("not match r:{}", id);
            return false;
        }
    }
    return true;
}

void CollectionLogicHandler::CheckCollectionMatch(const std::map<int, int>& netaAndCount,
                                                  const OnCollectionMatched& callback) {
    // Clears the previous plate's result, so a plate without a match leaves 0, the value for none.
    justCollectedId = 0;
    rt::Log::Debug("CollectionLogicHandler.IsCollection start");
    const auto& table = ScriptableAssetManager::Instance()->Collection();
    for (const auto& [id, n] : netaAndCount) {
        if (IsWasabi(id)) continue;
        auto rows = table.GetCollectionData(id);
        if (rows.empty()) {
            rt::Log::Debug("not found {}", id);
            continue;
        }
        int matched = 0;
        for (const auto& row : rows)
            if (IsPerfectMatch(row, netaAndCount)) matched = row.id;
        if (matched != 0) {
            // Set before the callback, which can therefore already query it. If several toppings
            // match, the callback runs for each and the topping with the greatest id leaves its
            // match here.
            justCollectedId = matched;
            rt::Log::Debug("Collection MATCH!! id:{}", matched);
            if (callback) callback(matched);
        }
    }
}

bool CollectionLogicHandler::IsCollected(int collectionId) const {
    return rt::PlayerPrefs::GetInt(MatchKey(collectionId), 0) == 1;
}

void CollectionLogicHandler::SetCollected(int collectionId) {
    rt::PlayerPrefs::SetInt(MatchKey(collectionId), 1);
    rt::PlayerPrefs::SetString(FileKey(collectionId), PhotoFileName(collectionId));
    rt::PlayerPrefs::Save();
}

void CollectionLogicHandler::ClearKey(int collectionId) {
    // The keys are overwritten rather than deleted; IsCollected accepts only 1, so 0 reads as not
    // collected. The photo file is not touched here.
    rt::PlayerPrefs::SetInt(MatchKey(collectionId), 0);
    rt::PlayerPrefs::SetString(FileKey(collectionId), "");
    rt::PlayerPrefs::Save();
}

int CollectionLogicHandler::GetJustCollectedId() const {
    rt::Log::Debug("GetCollectedId start justCollectedId: {}, {}", justCollectedId, IsCollected(justCollectedId));
    if (!IsCollected(justCollectedId)) return justCollectedId;
    rt::Log::Debug("Already got it: {}", justCollectedId);
    return 0;
}

}  // namespace sushi
