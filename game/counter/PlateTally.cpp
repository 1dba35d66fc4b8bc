#include "game/counter/PlateTally.h"

#include "game/data/SushiPlateInfo.h"
#include "runtime/core/ComponentType.h"
#include "runtime/core/GameObject.h"

namespace sushi {

void PlateTally::Count(const rt::GameObject* plate) {
    if (!plate) return;
    if (plate->GetComponent<StandInPlate>()) {
        ++_standIns;
        return;
    }
    if (const auto* info = plate->GetComponent<SushiPlateInfo>()) ++_byKitchen[info->kitchenType];
}

int PlateTally::CountOf(AppConst::KitchenType kitchen) const {
    auto it = _byKitchen.find(kitchen);
    return it == _byKitchen.end() ? 0 : it->second;
}

std::string PlateTally::Summary() const {
    std::string out;
    for (const auto& [kitchen, count] : _byKitchen) {
        if (count <= 0) continue;
        out += (out.empty() ? "" : ", ") + EnumName(kitchen) + " " + std::to_string(count);
    }
    if (_standIns > 0) out += (out.empty() ? "" : ", ") + std::string("stand-in ") + std::to_string(_standIns);
    return "plates: " + (out.empty() ? std::string("none") : out);
}

RT_REGISTER_COMPONENT(StandInPlate);

}  // namespace sushi
