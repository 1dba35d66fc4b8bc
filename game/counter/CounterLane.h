#pragma once
#include <vector>

#include "runtime/core/Behaviour.h"
#include "runtime/core/Fields.h"
#include "runtime/core/Math.h"
#include "runtime/core/Ref.h"
#include "runtime/core/Transform.h"

namespace sushi {

// The conveyor that carries plates round the counter. Plates turn about the lane's position;
// the take-up sensor hands one over to be slid to the customer.
class CounterLane : public rt::Behaviour {
public:
    float angularVelocity = 30;                     // serialized; degrees per second
    std::vector<rt::Ref<rt::GameObject>> plates;    // serialized; on the lane from the start
    rt::Ref<rt::Transform> entryPoint;              // serialized
    rt::Ref<rt::Transform> servePoint;              // serialized
    std::vector<rt::Ref<rt::GameObject>> plateSensors;  // serialized

    static constexpr float kServeSpeed = 0.8f;
    static constexpr float kHopHeight = 0.1f;

    static void Describe(rt::Fields<CounterLane>& f) {
        f.Field("angularVelocity", &CounterLane::angularVelocity)
            .Field("plates", &CounterLane::plates)
            .Field("entryPoint", &CounterLane::entryPoint)
            .Field("servePoint", &CounterLane::servePoint)
            .Field("plateSensors", &CounterLane::plateSensors);
    }

    // Puts a plate on the lane at the entry point. With autoServe the plate travels with its
    // non-decoration effects silent.
    void AddPlate(rt::GameObject* plate, bool autoServe);
    // Takes a plate off the lane and slides it to the serve point; then announces it served.
    void ServePlate(rt::GameObject* plate);
    // Takes a plate off the lane where it is.
    void RemovePlate(rt::GameObject* plate);
    bool IsOnLane(const rt::GameObject* plate) const;
    size_t PlateCount() const { return _plateList.size(); }
    // How far what a plate's meshes draw reaches from its centre, seen from above (world units).
    static float FootprintRadius(const rt::GameObject& plate);
    // Whether a plate of that footprint put at the entry point now would keep `gap` from every
    // plate riding the lane.
    bool IsEntryClear(float radius, float gap) const;

    bool IsEndingMode() const { return _isEndingMode; }
    // In the ending the sensors go quiet and plates circle for good; back out, they listen again.
    void SetIsEndingMode(bool value);

protected:
    void Awake() override;
    void Update() override;

private:
    // Each plate keeps where it joined and how far it has turned since, so that however long it
    // circles, its pose is one rotation away from the start and never drifts.
    struct Riding {
        rt::Ref<rt::GameObject> plate;
        rt::Vec3 offset{0, 0, 0};      // from the lane's position, world space, when it joined
        rt::Quat rotation{1, 0, 0, 0}; // world rotation when it joined
        double angle = 0;              // degrees turned, kept within [0, 360)
    };

    void Join(rt::GameObject* plate);
    void OnPlateServed(rt::GameObject* plate);
    int IndexOf(const rt::GameObject* plate) const;

    std::vector<Riding> _plateList;
    bool _isEndingMode = false;
};

}  // namespace sushi
