#pragma once
#include <vector>

#include "game/app/AppConst.h"
#include "game/counter/Customer.h"
#include "game/util/BehaviourEx.h"
#include "runtime/render/Camera.h"
#include "runtime/render/MeshRenderer.h"

namespace sushi {

// The fainting cut-scene: a copy of the customer who fainted collapses in front of close
// cameras, the view goes to the ceiling camera, and the scene closes after three seconds or a tap.
class CustomerSyncopeCutScene : public BehaviourEx {
public:
    using CharacterType = AppConst::CharacterType;

    std::vector<rt::Ref<rt::GameObject>> customerPrefabs;  // serialized; authoring only
    std::vector<rt::Ref<rt::Camera>> cameras;              // serialized; entry 3 looks down from the ceiling
    rt::Ref<rt::GameObject> cameraMaskPanel;               // serialized
    rt::Ref<rt::MeshRenderer> bgRenderer;                  // serialized
    CharacterType debugCustomer = CharacterType::None;     // serialized

    static constexpr size_t kCeilingCamera = 3;
    static constexpr float kCloseAfterCollapse = 3.0f;

    static void Describe(rt::Fields<CustomerSyncopeCutScene>& f) {
        using S = CustomerSyncopeCutScene;
        f.Field("customerPrefabs", &S::customerPrefabs).Field("cameras", &S::cameras)
            .Field("cameraMaskPanel", &S::cameraMaskPanel).Field("bgRenderer", &S::bgRenderer)
            .Field("debugCustomer", &S::debugCustomer);
    }

    Customer* fainted() const { return _customer.get(); }
    bool collapseSeen() const { return _animationEnded; }
    bool isFinishing() const { return _finishing; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void Aim(rt::Camera* camera, const rt::Transform* target, float distance);
    void Finish();
    rt::Routine PopWhenCurrent();

    rt::Ref<rt::Animator> _customerAnimator;
    rt::Ref<Customer> _customer;
    bool _animationEnded = false;
    bool _finishing = false;
    bool _broken = false;  // nothing to show: close at once
};

}  // namespace sushi
