#pragma once
#include "game/kitchen/gunkan/GunkanManager.h"
#include "game/kitchen/nigiri/NigiriManager.h"
#include "game/kitchen/physics/JointOnCollision.h"
#include "game/kitchen/physics/RigidbodyImmobilizer.h"
#include "game/kitchen/physics/SoftbodyImmobilizer.h"
#include "runtime/core/Engine.h"
#include "runtime/core/GameObject.h"
#include "runtime/physics/FixedJoint.h"
#include "runtime/physics/SpringBone.h"

namespace sushi {

// Scene files set the fields an immobilizer inherits.
#define SUSHI_INHERITED_FIELDS(T, B)              \
    static void Describe(rt::Fields<T>& f) {      \
        auto base = f.template As<B>();           \
        B::Describe(base);                        \
    }

// A kitchen's piece: once frozen it is attached by where it lies, through that kitchen's manager.
template <typename Base, typename Manager>
class KitchenImmobilizer : public Base {
protected:
    void OnImmobilized() override {
        Base::OnImmobilized();
        Manager::Instance()->AddNetaOnSyari(this->transform());
    }
};

// A piece that wobbles on spring bones and may be glued to its neighbours: freezing takes the
// glue and the bodies away, then the springs.
template <typename Manager>
class SpringBoneImmobilizerOf : public KitchenImmobilizer<BaseImmobilizer, Manager> {
protected:
    void RemoveComponentsOnImmobilized() override {
        for (auto* j : this->template GetComponentsInChildren<JointOnCollision>(true)) rt::Destroy(j);
        for (auto* j : this->template GetComponentsInChildren<rt::FixedJoint>(true)) rt::Destroy(j);
        for (auto* b : this->template GetComponentsInChildren<rt::Rigidbody>(true)) rt::Destroy(b);
    }
    void OnImmobilized() override {
        if (auto* spring = this->template GetComponent<rt::SpringBone>()) rt::Destroy(spring);
        KitchenImmobilizer<BaseImmobilizer, Manager>::OnImmobilized();
    }
};

// Nigiri toppings check for rest from their first frame.
class NigiriRigidbodyImmobilizer : public KitchenImmobilizer<RigidbodyImmobilizer, NigiriManager> {
public:
    SUSHI_INHERITED_FIELDS(NigiriRigidbodyImmobilizer, RigidbodyImmobilizer)

protected:
    void Start() override {
        KitchenImmobilizer<RigidbodyImmobilizer, NigiriManager>::Start();
        StartCheckingStay();
    }
};
class NigiriSpringBoneImmobilizer : public SpringBoneImmobilizerOf<NigiriManager> {
public:
    SUSHI_INHERITED_FIELDS(NigiriSpringBoneImmobilizer, BaseImmobilizer)
};

// Gunkan toppings start their rest check when they have grown in.
class GunkanRigidbodyImmobilizer : public KitchenImmobilizer<RigidbodyImmobilizer, GunkanManager> {
public:
    SUSHI_INHERITED_FIELDS(GunkanRigidbodyImmobilizer, RigidbodyImmobilizer)
};
class GunkanSoftbodyImmobilizer : public KitchenImmobilizer<SoftbodyImmobilizer, GunkanManager> {
public:
    SUSHI_INHERITED_FIELDS(GunkanSoftbodyImmobilizer, SoftbodyImmobilizer)
};
class GunkanSpringBoneImmobilizer : public SpringBoneImmobilizerOf<GunkanManager> {
public:
    SUSHI_INHERITED_FIELDS(GunkanSpringBoneImmobilizer, BaseImmobilizer)
};

#undef SUSHI_INHERITED_FIELDS

}  // namespace sushi
