#pragma once
#include <vector>

#include "runtime/core/Behaviour.h"

namespace sushi {

// Gives the piece's material one of a few colours at random, once, then goes.
class RandomizeColor : public rt::Behaviour {
public:
    std::vector<rt::Color> colors;  // serialized
    bool emissionColor = false;     // serialized: colour the glow instead of the surface

    static void Describe(rt::Fields<RandomizeColor>& f) {
        f.Field("colors", &RandomizeColor::colors).Field("emissionColor", &RandomizeColor::emissionColor);
    }

protected:
    void Start() override;
};

}  // namespace sushi
