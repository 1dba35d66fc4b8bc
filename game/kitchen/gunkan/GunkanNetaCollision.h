#pragma once
#include <vector>

#include "runtime/core/Behaviour.h"
#include "runtime/core/Fields.h"
#include "runtime/core/Ref.h"
#include "runtime/particles/ParticleContact.h"
#include "runtime/particles/ParticleSolver.h"

namespace sushi {

// Watches the soft-body solver's contacts: a soft piece touching the rice, or a topping
// already on it, settles (when it is the kind that settles on touch) and joins the rice.
class GunkanNetaCollision : public rt::Behaviour {
public:
    rt::Ref<rt::ParticleSolver> solver;  // serialized; the solver on this object when not set

    static void Describe(rt::Fields<GunkanNetaCollision>& f) { f.Field("solver", &GunkanNetaCollision::solver); }

    static constexpr float kContactDistance = 0.01f;
    void OnCollision(rt::ParticleSolver& solver, const std::vector<rt::ParticleContact>& contacts);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    rt::Ref<rt::ParticleSolver> _listened;
    int _listener = 0;
};

}  // namespace sushi
