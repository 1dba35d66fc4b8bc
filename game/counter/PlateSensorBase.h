#pragma once
#include <vector>

#include "runtime/core/Behaviour.h"
#include "runtime/core/Ref.h"

namespace sushi {

class CounterLane;

// A trigger volume along the lane that reports each plate once per pass: a plate is reported
// when it comes in and may be reported again only after it has left.
class PlateSensorBase : public rt::Behaviour {
public:
    size_t DetectedCount() const { return _detectedPlateList.size(); }
    bool IsDetected(const rt::GameObject* plate) const;

protected:
    virtual void OnPlateDetected(rt::GameObject* plate) = 0;
    // Whether this kind of sensor cares about that plate at all.
    virtual bool Accepts(const rt::GameObject* plate) const { (void)plate; return true; }

    void OnTriggerEnter(rt::Collider* other) override;
    void OnTriggerExit(rt::Collider* other) override;
    void FixedUpdate() override;
    void OnDisable() override;

    // A plate that was switched off or destroyed inside the volume has left it.
    void ForgetGonePlates();

private:
    std::vector<rt::Ref<rt::GameObject>> _detectedPlateList;
};

// Shows what a plate carries as it comes onto the visible part of the lane.
class LaneEntrySensor : public PlateSensorBase {
protected:
    void OnPlateDetected(rt::GameObject* plate) override;
};

// Hides what a plate carries as it goes behind the counter.
class LaneExitSensor : public PlateSensorBase {
protected:
    void OnPlateDetected(rt::GameObject* plate) override;
};

// Tells the customer a finished plate is on its way, so it can make up its mind.
class ComingPlateSensor : public PlateSensorBase {
protected:
    void OnPlateDetected(rt::GameObject* plate) override;
    bool Accepts(const rt::GameObject* plate) const override;
};

// Asks the lane to slide a finished plate to the customer.
class TakeUpPlateSensor : public PlateSensorBase {
protected:
    void Start() override;
    void OnPlateDetected(rt::GameObject* plate) override;
    bool Accepts(const rt::GameObject* plate) const override;

private:
    rt::Ref<CounterLane> _counterLane;
};

}  // namespace sushi
