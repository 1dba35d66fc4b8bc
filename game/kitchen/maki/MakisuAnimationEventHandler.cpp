/*
 * Turns the mat's clip events into changes in the scene, matching each event by its function name
 * and ignoring unknown names. Each handler first checks the direction of play, because one clip
 * can run both ways and would otherwise fire its events on the way back too. The body made at the
 * start goes to MakiManager, and the turning points go out through EventManager.
 */
#include "game/kitchen/maki/MakisuAnimationEventHandler.h"

#include "game/app/AppConst.h"
#include "game/events/EventManager.h"
#include "game/kitchen/maki/MakiManager.h"
#include "runtime/core/ComponentType.h"
#include "runtime/core/Engine.h"

namespace sushi {

namespace {

// The sign of state speed times animator speed gives the direction, so two negatives count as
// forward. A missing animator counts as 1, and a speed of 0 is neither forward nor backward.
bool Forward(const rt::AnimationEvent& e) { return e.animatorStateInfo.speed * (e.animator ? e.animator->speed : 1) > 0; }
bool Backward(const rt::AnimationEvent& e) { return e.animatorStateInfo.speed * (e.animator ? e.animator->speed : 1) < 0; }

}  // namespace

void MakisuAnimationEventHandler::OnAnimationEvent(const rt::AnimationEvent& e) {
    if (e.functionName == "OnAnimationStart") OnAnimationStart(e);
    else if (e.functionName == "OnAnimationEnd") OnAnimationEnd(e);
    else if (e.functionName == "OnMakisuHeightGetMax") OnMakisuHeightGetMax(e);
    else if (e.functionName == "OnMakisuWillOpened") OnMakisuWillOpened(e);
}

void MakisuAnimationEventHandler::OnAnimationStart(const rt::AnimationEvent& e) {
    if (!Forward(e)) return;
    const auto* prefab = dynamic_cast<const rt::GameObject*>(e.objectReferenceParameter);
    if (!prefab) return;
    // The body becomes a sibling of the mat, not its child, so it does not follow the mat's own
    // transform.
    rt::GameObject* body = rt::Instantiate(prefab, transform()->parent(), false);
    body->set_layer(gameObject()->layer());
    rt::Vec3 p = body->transform()->localPosition();
    // Only the height changes; x and z stay as instantiated.
    p.y = kHiddenBodyY;
    body->transform()->set_localPosition(p);
    MakiManager::Instance()->SetMakiBase(body);
}

void MakisuAnimationEventHandler::OnAnimationEnd(const rt::AnimationEvent& e) {
    if (!Forward(e)) return;
    if (rt::GameObject* s = syari.get()) s->SetActive(false);
    if (rt::GameObject* n = nori.get()) n->SetActive(false);
}

void MakisuAnimationEventHandler::OnMakisuHeightGetMax(const rt::AnimationEvent& e) {
    if (!Forward(e)) return;
    EventManager::Instance()->TriggerEvent(AppConst::EVENT_ON_MAKISU_GET_MAX_HEIGHT_WHILE_ROLL_UP);
}

void MakisuAnimationEventHandler::OnMakisuWillOpened(const rt::AnimationEvent& e) {
    if (!Backward(e)) return;
    EventManager::Instance()->TriggerEvent(AppConst::EVENT_ON_MAKISU_GET_MAX_HEIGHT_WHILE_ROLL_OUT);
}

RT_REGISTER_COMPONENT(MakisuAnimationEventHandler);

}  // namespace sushi
