#pragma once
#include <map>
#include <string>

#include "game/app/AppConst.h"
#include "runtime/core/Component.h"
#include "runtime/core/Fields.h"

namespace rt {
class GameObject;
}

namespace sushi {

// Marks a plate the test kitchen made instead of a kitchen.
class StandInPlate : public rt::Component {
public:
    static void Describe(rt::Fields<StandInPlate>&) {}
};

// The plates served in a round, by the kitchen that cooked them: "plates: Nigiri 2, Gunkan 3",
// the test kitchen's counted apart as "stand-in N".
class PlateTally {
public:
    void Count(const rt::GameObject* plate);
    std::string Summary() const;
    int CountOf(AppConst::KitchenType kitchen) const;
    int StandIns() const { return _standIns; }

private:
    std::map<AppConst::KitchenType, int> _byKitchen;
    int _standIns = 0;
};

}  // namespace sushi
