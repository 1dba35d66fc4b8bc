#pragma once
#include "runtime/core/Fields.h"

namespace sushi {

// The hand animations that show the player what to do next.
enum class OperationGuideType : int {
    Stop = 0,
    Tap = 1,
    AquariumSwipe = 2,
    AquariumSwipeDownUp = 3,
    NigiriCut = 4,
    NigiriNeta = 5,
    GunkanNeta = 6,
    MakiNeta = 7,
    MakiCut = 8,
    MakiDeco = 9,
};

// What a scene handler needs of its scene's operation guide.
class IOperationGuide {
public:
    virtual ~IOperationGuide() = default;
    // Seconds to wait before the guide of that type shows.
    virtual float DelayToShowGuide(OperationGuideType type) = 0;
    virtual void StartGuidance(OperationGuideType type) = 0;
    virtual void StopGuidance() = 0;
};

}  // namespace sushi

RT_ENUM_NAMES(sushi::OperationGuideType,
              {{"Stop", 0},
               {"Tap", 1},
               {"AquariumSwipe", 2},
               {"AquariumSwipeDownUp", 3},
               {"NigiriCut", 4},
               {"NigiriNeta", 5},
               {"GunkanNeta", 6},
               {"MakiNeta", 7},
               {"MakiCut", 8},
               {"MakiDeco", 9}});
