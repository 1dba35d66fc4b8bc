#pragma once
#include <memory>
#include <vector>

#include "game/app/AppConst.h"
#include "runtime/core/Behaviour.h"
#include "runtime/core/Fields.h"

namespace sushi {

// A cook for kitchen scenes that have no kitchen in them yet: after a short pause it makes a
// plate (the ordered topping, or now and then another one) with its record, hands it to the
// plate store and moves on, as a finished kitchen would. The aquarium just moves on, and an
// empty album closes again.
class KitchenStandIn : public rt::Behaviour {
public:
    int orderNeta = 0;            // serialized; what the customer asked for
    float secondsToCook = 1.5f;   // serialized
    float orderedShare = 0.6f;    // serialized; how often the plate is what was ordered

    static void Describe(rt::Fields<KitchenStandIn>& f) {
        f.Field("orderNeta", &KitchenStandIn::orderNeta)
            .Field("secondsToCook", &KitchenStandIn::secondsToCook)
            .Field("orderedShare", &KitchenStandIn::orderedShare);
    }

    // Puts a cook into the open scene of that type when it is a kitchen (or the aquarium) and
    // has nothing in it; with --stand-in-kitchens also into a built kitchen, which is then put
    // away (the aquarium stays as it is).
    static void PlaceIfEmpty(AppConst::SceneType scene, int orderNeta);
    static constexpr const char* kOption = "stand-in-kitchens";
    // A finished plate as a kitchen leaves it, its pieces drawn for that order.
    static rt::GameObject* MakePlate(int orderNeta, float orderedShare);

protected:
    void Start() override;

private:
    rt::Routine Cook();
};

}  // namespace sushi
