#pragma once
#include <functional>
#include <vector>

#include "game/kitchen/cutting/CutNetaEffect.h"
#include "runtime/audio/AudioSource.h"
#include "runtime/core/Behaviour.h"
#include "runtime/core/Fields.h"
#include "runtime/core/Math.h"
#include "runtime/core/Ref.h"
#include "runtime/geometry/MeshSplit.h"

namespace rt {
class Camera;
class Collider;
class GameObject;
class MeshSplitter;
}  // namespace rt

namespace sushi {

// Reads a finger swipe across an object and cuts it there by a vertical plane: every object the
// swipe crossed is split, the fillings inside the pieces follow the pieces, the pieces are sorted
// into usable slices and crumbs and pushed apart. Switching the component on starts cutting,
// switching it off stops reading touches.
class CutNetaOperation : public rt::Behaviour {
public:
    int raycastCount = 5;              // serialized: sample rays along a swipe (at least 1)
    bool oncePieceWhenOneCut = false;  // serialized: a swipe splits at most one object
    float minCutDegree = 0;            // serialized: flattest cut accepted against the target's x axis
    rt::Ref<CutNetaEffect> cutNetaEffect;  // serialized
    bool ignoreSmallSzie = false;      // serialized: crumbs go to SmallCutList
    rt::Ref<rt::AudioSource> cutSE;    // serialized

    static void Describe(rt::Fields<CutNetaOperation>& f) {
        f.Field("raycastCount", &CutNetaOperation::raycastCount)
            .Field("oncePieceWhenOneCut", &CutNetaOperation::oncePieceWhenOneCut)
            .Field("minCutDegree", &CutNetaOperation::minCutDegree)
            .Field("cutNetaEffect", &CutNetaOperation::cutNetaEffect)
            .Field("ignoreSmallSzie", &CutNetaOperation::ignoreSmallSzie)
            .Field("cutSE", &CutNetaOperation::cutSE);
    }

    // Usable pieces made so far, in order of creation, and the crumbs.
    const std::vector<rt::Ref<rt::GameObject>>& CutList() const { return _cutList; }
    const std::vector<rt::Ref<rt::GameObject>>& SmallCutList() const { return _smallCutList; }
    int GetCutObjectCount() const { return static_cast<int>(_cutList.size()); }
    // Completed cuts so far.
    int NumberOfCutting() const { return _numberOfCutting; }
    // Called after every completed cut.
    void SetOnCuttingDoneCallback(std::function<void()> callback) { _onCuttingDone = std::move(callback); }

    // Destroys every piece of both lists, then this component.
    void Complete();

    // Screen pixels of the running swipe (tests and the trail read them).
    bool IsSwiping() const { return _started; }
    bool IsCanceled() const { return _canceled; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    std::vector<rt::Ref<rt::GameObject>> _cutList;
    std::vector<rt::Ref<rt::GameObject>> _smallCutList;
    std::function<void()> _onCuttingDone;
    int _numberOfCutting = 0;

    bool _started = false;
    bool _emptyTap = false;
    bool _canceled = false;
};

}  // namespace sushi
