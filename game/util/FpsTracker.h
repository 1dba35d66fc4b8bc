#pragma once
#include "runtime/core/Behaviour.h"

namespace sushi {

// Development overlay aid: frames per second, measured over windows of 1 / updateRate seconds.
class FpsTracker : public rt::Behaviour {
public:
    float updateRate = 4;  // serialized, windows per second

    static void Describe(rt::Fields<FpsTracker>& f) { f.Field("updateRate", &FpsTracker::updateRate); }

    // The rate of the last finished window; 0 before the first.
    float fps() const { return _fps; }

protected:
    void Update() override;

private:
    int _frames = 0;
    float _elapsed = 0;
    float _fps = 0;
};

}  // namespace sushi
