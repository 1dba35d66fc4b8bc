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

    // Whether a swipe runs now, and whether it was turned back over the object.
    bool IsSwiping() const { return _started; }
    bool IsCanceled() const { return _canceled; }

    // The cut between two screen points (pixels): every object the swipe crossed is split.
    // True when a base object (not a filling) was split. Reading a swipe ends in it; tests and
    // scripted play may call it directly.
    bool CutProcess(rt::Vec2 start, rt::Vec2 end);

    // The vertical plane through `hitPoint` that holds the world swipe `swipe` as seen along
    // `rayDirection`; false when the swipe and the ray give no horizontal normal.
    static bool MakeCutPlane(const rt::Vec3& swipe, const rt::Vec3& rayDirection, const rt::Vec3& hitPoint,
                             rt::SplitPlane& plane);
    // Whether a cut by `plane` is steep enough against the target's right direction.
    static bool IsSteepEnough(const rt::SplitPlane& plane, const rt::Vec3& targetRight, float minDegree);
    // The sample positions along a swipe, 0 to 1 (one ray: the middle).
    static float SampleAt(int index, int count);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    // Whether the pointer is over the collider seen at the previous check (see the .cpp).
    bool HitCollider();
    void ReadSwipe();
    void OnSwipingStarted(bool emptyTap);
    void OnSwipingEnded();
    void ClearSwipe();

    void AfterSplit(const rt::Ref<rt::GameObject>& original, bool originalIsFilling, const rt::SplitPlane& plane,
                    const std::vector<rt::GameObject*>& pieces, bool& baseSplit);
    bool IgnoreAsCutPart(const rt::GameObject* piece) const;
    void SplitChildren(const std::vector<rt::GameObject*>& pieces, const rt::SplitPlane& plane);
    static void SplitFilling(rt::GameObject* piece, rt::MeshSplitter* filling, const rt::SplitPlane& plane);
    static void SplitFillingNow(rt::GameObject* piece, rt::MeshSplitter* filling, const rt::SplitPlane& plane);
    static void DeleteFragmentsOutside(rt::GameObject* piece, const rt::SplitPlane& plane,
                                       const std::vector<rt::GameObject*>& fragments);
    static void SeparateSingleNetaFragment(rt::GameObject* fragment);
    static void PushApart(const std::vector<rt::GameObject*>& pieces, const rt::SplitPlane& plane);

    std::vector<rt::Ref<rt::GameObject>> _cutList;
    std::vector<rt::Ref<rt::GameObject>> _smallCutList;
    std::function<void()> _onCuttingDone;
    int _numberOfCutting = 0;

    bool _started = false;
    bool _emptyTap = false;
    bool _canceled = false;
    rt::Vec2 _startPosition{0, 0};
    rt::Vec2 _endPosition{0, 0};
    rt::Vec2 _lastMousePosition{0, 0};
    rt::Vec2 _lastSwipeDirection{0, 0};
    static constexpr float _sqrMinSwipeLength = 25.0f;
    float _sqrScreenWidth = 0;

    rt::Ref<rt::Camera> _targetCamera;
    bool _shatterMode = false;
    rt::Ref<rt::Collider> _targetCollider;
    rt::Vec3 _originalTargetSize{0, 0, 0};
    float _near = 0;
    bool _nearRead = false;
    // Objects split or made during the cut running now: a swipe cuts each at most once.
    std::vector<rt::Ref<rt::GameObject>> _handled;
};

}  // namespace sushi
