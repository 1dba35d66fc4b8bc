#pragma once
// A lane of radius 2 about the origin turning at 30°/s, its sensors spread along the way a
// plate travels (an angle θ on the lane sits at (2cos θ, 0, −2sin θ)), and plates as the
// kitchen hands them over.
#include <cmath>
#include <string>
#include <vector>

#include "game/app/AppConst.h"
#include "game/counter/CounterLane.h"
#include "game/counter/PlateSensorBase.h"
#include "game/events/EventManager.h"
#include "game/data/SushiPlateInfo.h"
#include "runtime/core/GameObject.h"
#include "runtime/physics/BoxCollider.h"
#include "tests/support/World.h"

namespace sushi::testing {

inline rt::Vec3 OnLane(float degrees, float radius = 2) {
    const float r = glm::radians(degrees);
    return {radius * std::cos(r), 0, -radius * std::sin(r)};
}

struct LaneRig {
    rt::GameObject* root = nullptr;
    CounterLane* lane = nullptr;
    std::vector<rt::GameObject*> sensors;  // entry, coming, take-up, exit
    std::vector<rt::GameObject*> coming, served;

    template <typename Sensor>
    rt::GameObject* AddSensor(const char* name, float degrees) {
        auto* go = rt::GameObject::Create(name);
        go->transform()->SetParent(root->transform());
        go->transform()->set_position(OnLane(degrees));
        auto* box = go->AddComponent<rt::BoxCollider>();
        box->set_size(rt::Vec3(0.3f, 1, 0.3f));
        box->set_isTrigger(true);
        go->AddComponent<Sensor>();
        sensors.push_back(go);
        return go;
    }

    // entry at 10°, coming at 30°, take-up at 60°, exit at 200°; entry point at 0°.
    void Build(rt::Vec3 servePosition = {0, 0, -1}) {
        root = rt::GameObject::Create("Lane");
        root->SetActive(false);
        auto* entry = rt::GameObject::Create("EntryPoint");
        entry->transform()->SetParent(root->transform());
        entry->transform()->set_position(OnLane(0));
        auto* serve = rt::GameObject::Create("ServePoint");
        serve->transform()->SetParent(root->transform());
        serve->transform()->set_position(servePosition);
        lane = root->AddComponent<CounterLane>();
        lane->entryPoint = entry->transform();
        lane->servePoint = serve->transform();
        AddSensor<LaneEntrySensor>("Entry", 10);
        AddSensor<ComingPlateSensor>("Coming", 30);
        AddSensor<TakeUpPlateSensor>("TakeUp", 60);
        AddSensor<LaneExitSensor>("Exit", 200);
        for (auto* s : sensors) lane->plateSensors.emplace_back(s);
        root->SetActive(true);
        auto* bus = EventManager::Instance();
        bus->StartListening<rt::GameObject*>(AppConst::EVENT_ON_SUSHI_PLATE_COMING,
                                             [this](rt::GameObject* p) { coming.push_back(p); });
        bus->StartListening<rt::GameObject*>(AppConst::EVENT_ON_SUSHI_PLATE_SERVED,
                                             [this](rt::GameObject* p) { served.push_back(p); });
    }

    // A finished plate with one piece on it, its record when `withInfo`.
    static rt::GameObject* Plate(const std::string& name, bool withInfo = true, int neta = 1002) {
        auto* plate = rt::GameObject::Create(name);
        auto* piece = rt::GameObject::Create("Syari");
        piece->transform()->SetParent(plate->transform());
        if (withInfo) {
            auto* info = plate->AddComponent<SushiPlateInfo>();
            info->kitchenType = static_cast<AppConst::KitchenType>(neta / 1000);
            info->netaAndCount = {{neta, 1}};
        }
        return plate;
    }
};

}  // namespace sushi::testing
