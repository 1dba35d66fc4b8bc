#pragma once
#include "game/kitchen/physics/PositionStayDetector.h"

namespace sushi {

// Freezes a simulated piece once it has rested (or, drawn by chance, when it touches a soft
// body): the kind of piece decides what freezing takes away; then the kitchen attaches it and
// the immobilizer goes, leaving the piece.
class BaseImmobilizer : public PositionStayDetector {
public:
    float ProbabilityOfImmobilizedOnParticleCollision = 0;  // serialized

    static void Describe(rt::Fields<BaseImmobilizer>& f) {
        auto base = f.template As<PositionStayDetector>();
        PositionStayDetector::Describe(base);
        f.Field("ProbabilityOfImmobilizedOnParticleCollision",
                &BaseImmobilizer::ProbabilityOfImmobilizedOnParticleCollision);
    }

    void StartCheckingStay() { StartCheckPositionStay(); }
    // Freezes now (once); a rest check still running is dropped.
    void Immobilize();
    bool IsImmobilized() const { return _isImmobilized; }
    bool IsImmobilizedOnParticleCollision() const { return _isImmobilizedOnParticleCollision; }

protected:
    void OnPositionStayDetected() override;
    void Awake() override;
    void Start() override;
    virtual void RemoveComponentsOnImmobilized() {}
    virtual void OnImmobilized() {}

private:
    void ImmobilizeInternal();
    bool _isImmobilized = false;
    bool _isImmobilizedOnParticleCollision = false;
};

}  // namespace sushi
