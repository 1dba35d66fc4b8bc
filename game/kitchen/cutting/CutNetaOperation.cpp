#include "game/kitchen/cutting/CutNetaOperation.h"

#include "runtime/core/ComponentType.h"
#include "runtime/core/Engine.h"
#include "runtime/core/GameObject.h"

namespace sushi {

void CutNetaOperation::Awake() {
    if (raycastCount <= 0) raycastCount = 1;
}

void CutNetaOperation::Start() {}
void CutNetaOperation::Update() {}
void CutNetaOperation::OnDestroy() {}

void CutNetaOperation::Complete() {
    for (auto& piece : _cutList)
        if (rt::GameObject* go = piece.get()) rt::Destroy(go);
    for (auto& piece : _smallCutList)
        if (rt::GameObject* go = piece.get()) rt::Destroy(go);
    _cutList.clear();
    _smallCutList.clear();
    rt::Destroy(this);
}

RT_REGISTER_COMPONENT(CutNetaOperation);

}  // namespace sushi
