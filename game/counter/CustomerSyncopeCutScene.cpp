/*
 * Runs the fainting cut-scene from setup to closing. Awake picks a customer object, from the debug
 * setting or the transition parameter, copies it and places the close cameras; Start triggers the
 * collapse. Update waits until the Syncope state is playing, then changes to the ceiling camera
 * and starts the closing timer. A tap, the timer or a failed setup all lead to Finish, which asks
 * the state manager to pop the scene.
 */
#include "game/counter/CustomerSyncopeCutScene.h"

#include "game/counter/SyncopeSceneParam.h"
#include "game/flow/StateManager.h"
#include "runtime/core/Engine.h"
#include "runtime/core/Log.h"
#include "runtime/input/Input.h"

namespace sushi {

void CustomerSyncopeCutScene::Awake() {
    rt::GameObject* original = nullptr;
    if (debugCustomer != CharacterType::None) {
        // Enum value 1 maps to prefab 0. With five prefabs, value 6 gives index 5, which fails the
        // bounds check and ends in the warning below.
        const size_t i = static_cast<size_t>(debugCustomer) - 1;
        if (i < customerPrefabs.size()) original = customerPrefabs[i].get();
    } else {
        const TransitionParam* param = StateManager::Instance()->GetTransitionParam(this);
        const SyncopeSceneParam* syncope = param ? ParamValue<SyncopeSceneParam>(*param, "SyncopeSceneParam") : nullptr;
        if (syncope) {
            original = syncope->customerPrefab.get();
            if (auto* bg = bgRenderer.get(); bg && syncope->bgMaterial) bg->set_sharedMaterial(syncope->bgMaterial.get());
        }
    }
    if (!original) {
        rt::Log::Warning("CustomerSyncopeCutScene: no fainted customer was handed over; the scene closes");
        _broken = true;
        return;
    }
    rt::GameObject* copy = rt::Instantiate(original, rt::Vec3(0, 0, 0), rt::math::Euler(rt::Vec3(0, 180, 0)), transform());
    // Position and rotation are set again as local values, so the copy stands at this object's
    // origin, turned half round, whatever the parent's own pose is.
    copy->transform()->set_localPosition(rt::Vec3(0, 0, 0));
    copy->transform()->set_localRotation(rt::math::Euler(rt::Vec3(0, 180, 0)));
    SetChildrenLayer(copy->transform(), gameObject()->layer());
    _customer = copy->GetComponent<Customer>();
    if (!_customer) {
        rt::Log::Warning("CustomerSyncopeCutScene: {} is no customer; the scene closes", original->name());
        _broken = true;
        return;
    }
    _customer->syncopeMode = true;
    _customerAnimator = _customer->animator();
    if (kCeilingCamera < cameras.size())
        if (auto* ceiling = cameras[kCeilingCamera].get()) ceiling->set_enabled(false);
    // Counts close cameras separately from i, so skipping the ceiling does not use up a distance:
    // camera 4 takes distances[3].
    size_t next = 0;
    for (size_t i = 0; i < cameras.size(); ++i) {
        if (i == kCeilingCamera) continue;
        const auto& distances = _customer->syncopeCameraDistances;
        const float d = next < distances.size() ? distances[next] : 2.0f;
        ++next;
        Aim(cameras[i].get(), _customer->headLocator.get(), d);
    }
}

void CustomerSyncopeCutScene::Aim(rt::Camera* camera, const rt::Transform* target, float distance) {
    if (!camera || !target) return;
    rt::Transform* t = camera->transform();
    // Backs the camera off along its own view direction and leaves its rotation alone. A target at
    // (0, 1, 0), forward (0, 0, 1) and distance 2 give (0, 1, -2).
    t->set_position(target->position() - t->forward() * distance);
}

void CustomerSyncopeCutScene::Start() {
    if (_broken) {
        Finish();
        return;
    }
    if (auto* a = _customerAnimator.get()) a->SetTrigger("Syncope");
}

void CustomerSyncopeCutScene::Update() {
    if (_finishing) return;
    if (rt::Input::GetMouseButtonUp(0)) {
        Finish();
        return;
    }
    rt::Animator* a = _customerAnimator.get();
    // The trigger may take some frames to act, so this waits until the state plays with no blend
    // running. The flag then keeps the camera change and the timer from happening twice.
    if (_animationEnded || !a || a->IsInTransition() || !a->GetCurrentAnimatorStateInfo().IsName("Syncope")) return;
    _animationEnded = true;
    if (kCeilingCamera < cameras.size()) {
        rt::Camera* ceiling = cameras[kCeilingCamera].get();
        if (ceiling && _customer) Aim(ceiling, _customer->bodyLocator.get(), 2.5f);
        for (size_t i = 0; i < cameras.size(); ++i)
            if (auto* c = cameras[i].get()) c->set_enabled(i == kCeilingCamera);
    }
    if (auto* mask = cameraMaskPanel.get()) mask->SetActive(false);
    // The callback runs seconds later, so it holds a Ref and checks it before use instead of
    // capturing the bare pointer.
    rt::Ref<CustomerSyncopeCutScene> self(this);
    Invoke(
        [self] {
            if (auto* s = self.get()) s->Finish();
        },
        kCloseAfterCollapse);
}

void CustomerSyncopeCutScene::Finish() {
    // The tap and the timer both end the scene; it is closed once.
    if (_finishing) return;
    _finishing = true;
    // Must come before StartRoutine, or it would also stop the routine that pops the scene.
    StopAllRoutines();
    StartRoutine(PopWhenCurrent());
}

rt::Routine CustomerSyncopeCutScene::PopWhenCurrent() {
    // Right after loading the state machine may not count this scene as current yet.
    for (int frame = 0; frame < 120; ++frame) {
        if (StateManager::Instance()->GetCurrentScene() == AppConst::SceneType::CustomerSyncopeCutScene) break;
        co_await rt::NextFrame();
    }
    // Also reached when all 120 frames pass without a match, so the pop is requested either way.
    StateManager::Instance()->Request(StateManager::SceneManagementAPI::PopScene, this);
}

RT_REGISTER_COMPONENT(CustomerSyncopeCutScene);

}  // namespace sushi
