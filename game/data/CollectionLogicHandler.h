#pragma once
#include <functional>
#include <map>
#include <string>

#include "game/app/Singleton.h"
#include "game/data/MasterTables.h"

namespace sushi {

// Matches finished plates against the collection recipes and keeps what the album holds.
class CollectionLogicHandler : public Singleton<CollectionLogicHandler> {
public:
    using OnCollectionMatched = std::function<void(int collectionId)>;

    // For each topping of the plate (wasabi aside), the recipes it leads that the plate matches
    // exactly; the callback hears each topping's last match. Piece counts play no part.
    void CheckCollectionMatch(const std::map<int, int>& netaAndCount, const OnCollectionMatched& callback);

    bool IsCollected(int collectionId) const;
    // Marks an entry collected and records its photo's file name; saved at once.
    void SetCollected(int collectionId);
    void ClearKey(int collectionId);

    int GetJustCollectedId() const;
    void ClearJustCollectedId() { justCollectedId = 0; }

    // The photo of an entry: "collection_<id>.png" in the "collection" folder of the data
    // directory. Always derived from the id, never read back from storage as a path.
    static std::string PhotoFileName(int collectionId);
    static std::string PhotoRelativePath(int collectionId);

    static bool IsPerfectMatch(const CollectionData& recipe, const std::map<int, int>& netaAndCount);

    int justCollectedId = 0;
};

}  // namespace sushi
