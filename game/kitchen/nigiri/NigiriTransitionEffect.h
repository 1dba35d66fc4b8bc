#pragma once
#include "runtime/core/Behaviour.h"
#include "runtime/core/Fields.h"

namespace sushi {

// In the kappa cut-scene: the flying slices take the mesh and material of the chosen fish's slice.
class NigiriTransitionEffect : public rt::Behaviour {
public:
    static void Describe(rt::Fields<NigiriTransitionEffect>& f) { (void)f; }

protected:
    void Start() override;
};

}  // namespace sushi
