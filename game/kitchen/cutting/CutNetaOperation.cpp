/*
 * Turns a finger stroke into vertical cuts through the objects under it. ReadSwipe follows the
 * pointer frame by frame and passes the start and end points to CutProcess, which casts sample
 * rays between them and splits what they hit. AfterSplit runs as the splitter's callback: it
 * updates the piece lists, settles which half keeps which filling, and pushes the halves apart. A
 * filling that is not ready is split later, with its plane kept in the piece's own space. _handled
 * spans one cut, so that a later ray does not cut a fresh piece again.
 */
#include "game/kitchen/cutting/CutNetaOperation.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "game/app/AppConst.h"
#include "game/util/Utils.h"
#include "runtime/core/ComponentType.h"
#include "runtime/core/Engine.h"
#include "runtime/core/GameObject.h"
#include "runtime/core/Log.h"
#include "runtime/geometry/MeshSplitter.h"
#include "runtime/input/Input.h"
#include "runtime/physics/Collider.h"
#include "runtime/physics/Physics.h"
#include "runtime/physics/Rigidbody.h"
#include "runtime/render/Camera.h"
#include "runtime/render/MeshFilter.h"
#include "runtime/render/RenderSystem.h"
#include "runtime/ui/EventSystem.h"

namespace sushi {

namespace {

// Shared by the touch check and the cut, so that an object able to start a swipe is also within
// reach of the sample rays.
constexpr float kRayLength = 50;
constexpr float kInsideTestDistance = 10;
constexpr float kPushImpulsePerMass = 3;
constexpr float kSmallPieceWidth = 0.1f;
constexpr float kSmallPieceShare = 0.9f;
// Applied to squared lengths: the stroke must exceed the square root of 0.7, about 0.84 of the
// screen width. On a screen 1000 pixels wide that is about 837 pixels.
constexpr float kLongReleaseShare = 0.7f;
// A slightly wider fragment and a small shift towards the seam close the gap left at a cut face.
constexpr float kSeamStretch = 0.01f;
constexpr float kSeamShift = 0.005f;

float SignedDistance(const rt::SplitPlane& plane, const rt::Vec3& p) { return glm::dot(plane.normal, p - plane.point); }
bool IsAbove(const rt::SplitPlane& plane, const rt::Vec3& p) { return SignedDistance(plane, p) >= 0; }

// Whether the plane passes between corners of the box: every corner, so that an oblique plane
// through a box is seen as well as one along an axis.
bool Separates(const rt::SplitPlane& plane, const rt::Bounds& b) {
    const rt::Vec3 lo = b.min(), hi = b.max();
    bool above = false, below = false;
    for (int i = 0; i < 8; ++i) {
        // The three bits of i choose low or high per axis: i = 5 gives high x, low y, high z. A
        // corner exactly on the plane counts for neither side, so a plane that only touches a face
        // does not separate the box.
        const rt::Vec3 corner((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
        const float d = SignedDistance(plane, corner);
        above |= d > 0;
        below |= d < 0;
    }
    return above && below;
}

// The mean of the mesh's vertices in world space; the position without a mesh.
rt::Vec3 MeshCentre(const rt::GameObject* go) {
    if (auto* splitter = go->GetComponent<rt::MeshSplitter>()) return splitter->Center();
    const auto* mf = go->GetComponent<rt::MeshFilter>();
    const rt::Mesh* mesh = mf ? mf->sharedMesh() : nullptr;
    if (!mesh || mesh->vertexCount() == 0) return go->transform()->position();
    rt::Vec3 sum(0);
    for (const rt::Vec3& v : mesh->vertices()) sum += v;
    // The mean is taken in mesh space and transformed once, which gives the same point as
    // transforming each vertex, since the transform is affine.
    return go->transform()->TransformPoint(sum / static_cast<float>(mesh->vertexCount()));
}

const rt::Mesh* MeshOf(const rt::GameObject* go) {
    const auto* mf = go->GetComponent<rt::MeshFilter>();
    return mf ? mf->sharedMesh() : nullptr;
}

// The first collider above `go` (its own excluded).
rt::Collider* AncestorCollider(const rt::GameObject* go) {
    const rt::Transform* parent = go->transform()->parent();
    return parent ? parent->gameObject()->GetComponentInParent<rt::Collider>(true) : nullptr;
}

// A plane in a transform's own space and back: a piece may move between a cut and a split that
// waits for the piece's filling.
rt::SplitPlane ToLocal(const rt::Transform* t, const rt::SplitPlane& world) {
    const rt::Mat4 m = t->localToWorldMatrix();
    // A normal goes into local space by the transposed matrix, not as a direction, so that it
    // stays perpendicular under uneven scale. With a scale of 2 along x, (1,0,0) becomes (2,0,0);
    // ToWorld halves it again. The local normal is therefore not of unit length.
    return {t->InverseTransformPoint(world.point), rt::Vec3(glm::transpose(m) * rt::Vec4(world.normal, 0))};
}

rt::SplitPlane ToWorld(const rt::Transform* t, const rt::SplitPlane& local) {
    const rt::Mat4 m = t->localToWorldMatrix();
    rt::Vec3 n = rt::Vec3(glm::transpose(glm::inverse(m)) * rt::Vec4(local.normal, 0));
    const float length = glm::length(n);
    // Brings the normal back to unit length, as the piece's scale may have changed since ToLocal.
    // A zero or non-finite length is left alone rather than divided by.
    if (std::isfinite(length) && length > 0) n /= length;
    return {t->TransformPoint(local.point), n};
}

bool IsUsableSize(float size) { return std::isfinite(size) && size > 1e-6f; }

}  // namespace

// --- hooks ---

void CutNetaOperation::Awake() {
    if (raycastCount <= 0) raycastCount = 1;
    const float width = static_cast<float>(rt::RenderSystem::Get().screenWidth());
    _sqrScreenWidth = width * width;
    _targetCamera = GetComponent<rt::Camera>();
    if (!_targetCamera) _targetCamera = rt::Camera::main();
}

// Pairs with Update, which switches the trail on from its first run.
void CutNetaOperation::Start() {
    // The trail shows once cutting runs.
    if (CutNetaEffect* effect = cutNetaEffect.get()) effect->set_enabled(false);
}

void CutNetaOperation::Update() {
    ReadSwipe();
    if (CutNetaEffect* effect = cutNetaEffect.get()) effect->set_enabled(true);
}

void CutNetaOperation::OnDestroy() {
    if (CutNetaEffect* effect = cutNetaEffect.get()) rt::Destroy(effect);
}

// Crumbs are destroyed along with the usable pieces, and pieces that are already gone are skipped.
// Destroying this component then takes the trail component with it through OnDestroy.
void CutNetaOperation::Complete() {
    for (auto* list : {&_cutList, &_smallCutList}) {
        for (auto& piece : *list)
            if (rt::GameObject* go = piece.get()) rt::Destroy(go);
        list->clear();
    }
    rt::Destroy(this);
}

// --- reading the swipe ---

// The first check over a newly touched object fails and remembers it; later checks over the same
// object succeed, also after checks in between that hit nothing.
bool CutNetaOperation::HitCollider() {
    rt::Camera* camera = _targetCamera.get();
    if (!camera) return false;
    const rt::Ray ray = camera->ScreenPointToRay(rt::Vec3(rt::Input::mousePosition(), 0));
    rt::RaycastHit hit;
    if (!rt::Physics::Raycast(ray, hit, kRayLength) || !hit.collider) return false;
    if (hit.collider->CompareTag(AppConst::TAG_UNTAGGED)) return false;
    // A miss or an untagged object returns before this point and leaves the remembered collider as
    // it was. Moving to a different collider replaces it and fails once, and ReadSwipe takes that
    // failure as having left the object.
    if (_targetCollider.get() == hit.collider) return true;
    _targetCollider = hit.collider;
    return false;
}

void CutNetaOperation::ReadSwipe() {
    const rt::Vec2 pointer = rt::Input::mousePosition();
    const bool overUI = rt::EventSystem::current().IsPointerOverGameObject(0);
    // Taken before the branches, which may change the flags. An empty tap sets _started too, but
    // is not yet a stroke over an object.
    const bool realSwipe = _started && !_emptyTap;
    if (rt::Input::GetMouseButtonDown(0) && !overUI) {
        // A press on a newly touched object fails the first check and so counts as an empty tap.
        // If the finger stays on it, the next held frame succeeds and restarts the swipe from the
        // pointer's position then.
        OnSwipingStarted(!HitCollider());
    } else if (rt::Input::GetMouseButton(0)) {
        if (realSwipe && !_canceled) {
            if (HitCollider()) {
                const rt::Vec2 move = pointer - _lastMousePosition;
                // Moves of up to 5 pixels are ignored (25 squared): a move of (3,4) gives exactly
                // 25 and does not pass. _lastMousePosition stays put meanwhile, so slow movement
                // adds up until it counts.
                if (glm::dot(move, move) > _sqrMinSwipeLength) {
                    const bool hadDirection = _lastSwipeDirection != rt::Vec2(0, 0);
                    // A negative dot product means a turn of more than 90 degrees from the last
                    // accepted move. The cancelled swipe keeps _started set until the finger
                    // leaves the object.
                    if (hadDirection && glm::dot(move, _lastSwipeDirection) < 0) {
                        _canceled = true;
                    } else {
                        _lastSwipeDirection = move;
                        _lastMousePosition = pointer;
                    }
                }
            } else {
                // Leaving the object completes the stroke while the finger is still down, so one
                // touch can make several cuts.
                OnSwipingEnded();
            }
        } else if (realSwipe) {
            // A reversed stroke may start again once the finger has left the object.
            if (!HitCollider()) {
                ClearSwipe();
                _canceled = false;
            }
        } else if (HitCollider()) {
            OnSwipingStarted(false);
        }
    } else if (rt::Input::GetMouseButtonUp(0) && _started && !_canceled && !overUI) {
        // This also covers an empty tap: a stroke fast enough to cross the object between two
        // frames is still tested by the sample rays of CutProcess.
        if (!HitCollider()) {
            OnSwipingEnded();
        } else {
            // Released on the object: only a long stroke counts.
            const rt::Vec2 stroke = _lastMousePosition - _startPosition;
            if (glm::dot(stroke, stroke) > kLongReleaseShare * _sqrScreenWidth) OnSwipingEnded();
        }
    }
}

void CutNetaOperation::OnSwipingStarted(bool emptyTap) {
    _startPosition = _lastMousePosition = rt::Input::mousePosition();
    _lastSwipeDirection = {0, 0};
    _canceled = false;
    _started = true;
    _emptyTap = emptyTap;
}

// A cut that split only fillings, or nothing, returns false and is neither counted nor reported.
// The count is raised before the callback, which therefore sees the new number. The swipe is
// cleared in both cases.
void CutNetaOperation::OnSwipingEnded() {
    _endPosition = rt::Input::mousePosition();
    if (CutProcess(_startPosition, _endPosition)) {
        ++_numberOfCutting;
        if (_onCuttingDone) _onCuttingDone();
    }
    ClearSwipe();
}

void CutNetaOperation::ClearSwipe() {
    _started = false;
    _emptyTap = false;
}

// --- the cut ---

float CutNetaOperation::SampleAt(int index, int count) {
    if (count <= 1) return 0.5f;
    return std::clamp(static_cast<float>(index) / static_cast<float>(count - 1), 0.0f, 1.0f);
}

bool CutNetaOperation::MakeCutPlane(const rt::Vec3& swipe, const rt::Vec3& rayDirection, const rt::Vec3& hitPoint,
                                    rt::SplitPlane& plane) {
    // The plane holds both the swipe and the view ray, so its normal is their cross product: a
    // swipe along (1,0,0) seen along (0,-1,0) gives (0,0,-1). Parallel vectors give no normal and
    // end in false below.
    rt::Vec3 n = glm::cross(swipe, rayDirection);
    const float length = glm::length(n);
    n = length > 1e-5f ? n / length : rt::Vec3(0);
    // Always vertical: the slices stand on the board.
    const rt::Vec3 horizontal(n.x, 0, n.z);
    const float h = glm::length(horizontal);
    // Since n has unit length or is zero, this tests the direction and not the length of the
    // swipe. A level swipe seen along a level ray has a purely vertical normal and is refused
    // here.
    if (!std::isfinite(h) || h <= 1e-5f) return false;
    plane.point = hitPoint;
    plane.normal = horizontal / h;
    return true;
}

bool CutNetaOperation::IsSteepEnough(const rt::SplitPlane& plane, const rt::Vec3& targetRight, float minDegree) {
    // The angle between the plane and the target's right axis must reach minDegree. At 30 degrees
    // the dot product must be at least 0.5; at 0 a cut in any direction passes.
    return std::abs(glm::dot(plane.normal, targetRight)) >= std::sin(glm::radians(minDegree));
}

bool CutNetaOperation::CutProcess(rt::Vec2 start, rt::Vec2 end) {
    rt::Camera* camera = _targetCamera.get();
    if (!camera) return false;
    if (!_nearRead) {
        // The near distance is read at the first cut and reused for later ones.
        _near = camera->nearClipPlane;
        _nearRead = true;
    }
    // Both ends are taken at the same depth, so the difference runs parallel to the camera's image
    // plane.
    const rt::Vec3 swipe = camera->ScreenToWorldPoint(rt::Vec3(end, _near)) - camera->ScreenToWorldPoint(rt::Vec3(start, _near));
    _handled.clear();
    bool baseSplit = false;
    const int count = std::max(1, raycastCount);
    for (int i = 0; i < count; ++i) {
        const rt::Vec2 screen = start + (end - start) * SampleAt(i, count);
        const rt::Ray ray = camera->ScreenPointToRay(rt::Vec3(screen, 0));
        rt::RaycastHit hit;
        if (!rt::Physics::Raycast(ray, hit, kRayLength) || !hit.collider) continue;
        rt::GameObject* target = hit.collider->gameObject();
        const rt::Ref<rt::GameObject> targetRef(target);
        if (std::find(_handled.begin(), _handled.end(), targetRef) != _handled.end()) continue;
        auto* splitter = target->GetComponent<rt::MeshSplitter>();
        if (!splitter) continue;
        // Recorded before the plane is tested, so a target refused as too flat is not tried again
        // by the remaining rays.
        _handled.push_back(targetRef);

        if (_shatterMode) {
            splitter->Shatter(hit.point);
            continue;
        }
        // While no usable piece exists, the object about to be cut sets the size against which
        // IgnoreAsCutPart measures crumbs. Later cuts keep that size, so slices are compared with
        // the whole and not with the slice they came from.
        if (_cutList.empty()) _originalTargetSize = hit.collider->bounds().size();

        rt::SplitPlane plane;
        if (!MakeCutPlane(swipe, ray.direction, hit.point, plane)) {
            rt::Log::Debug("CutNetaOperation: no cut of {} (the swipe runs along the view)", target->name());
            continue;
        }
        if (!IsSteepEnough(plane, target->transform()->right(), minCutDegree)) {
            rt::Log::Debug("CutNetaOperation: cut of {} too flat", target->name());
            continue;
        }
        if (rt::AudioSource* se = cutSE.get(); se && !se->isPlaying()) se->Play();
        // Read before the split, so that AfterSplit need not ask the original object for its tag.
        const bool isFilling = target->CompareTag(AppConst::TAG_NETA);
        // The callback holds locals by reference and sets baseSplit, which is returned below, so
        // it must run before this function returns.
        const bool split = splitter->Split({plane}, nullptr, [&](const std::vector<rt::GameObject*>& pieces) {
            AfterSplit(targetRef, isFilling, plane, pieces, baseSplit);
        });
        // A refused or failed split does not use up the single cut; the next ray may still find
        // another object.
        if (split && oncePieceWhenOneCut) break;
    }
    _handled.clear();
    return baseSplit;
}

// --- after a split ---

void CutNetaOperation::AfterSplit(const rt::Ref<rt::GameObject>& original, bool originalIsFilling,
                                  const rt::SplitPlane& plane, const std::vector<rt::GameObject*>& pieces,
                                  bool& baseSplit) {
    // Fillings are recorded as well as base pieces, so that no later ray of this swipe cuts them.
    for (rt::GameObject* piece : pieces)
        if (piece) _handled.emplace_back(piece);
    // A filling is not kept in the lists, so cutting one leaves them unchanged and does not count
    // as a completed cut.
    if (!originalIsFilling) {
        std::erase(_cutList, original);
        std::erase(_smallCutList, original);
        baseSplit = true;
    }
    std::vector<rt::GameObject*> bases;
    for (rt::GameObject* piece : pieces) {
        if (!piece) continue;
        if (piece->CompareTag(AppConst::TAG_NETA)) {
            SeparateSingleNetaFragment(piece);
            continue;
        }
        if (ignoreSmallSzie && IgnoreAsCutPart(piece))
            _smallCutList.emplace_back(piece);
        else
            _cutList.emplace_back(piece);
        bases.push_back(piece);
    }
    // When only a filling was hit there are no base pieces, and nothing is pushed apart.
    if (bases.empty()) return;
    // Fillings are sorted before the push, while the pieces still stand where the plane was laid.
    SplitChildren(bases, plane);
    PushApart(pieces, plane);
}

bool CutNetaOperation::IgnoreAsCutPart(const rt::GameObject* piece) const {
    const auto* collider = piece->GetComponent<rt::Collider>();
    if (!collider) return true;
    const rt::Vec3 b = collider->bounds().size();
    return b.x < kSmallPieceWidth || b.y < kSmallPieceShare * _originalTargetSize.y ||
           b.z < kSmallPieceShare * _originalTargetSize.z;
}

// Each piece is a full copy of the split object and so carries every filling: keep those on its
// side, split those the cut went through.
void CutNetaOperation::SplitChildren(const std::vector<rt::GameObject*>& pieces, const rt::SplitPlane& plane) {
    for (rt::GameObject* piece : pieces) {
        const bool pieceAbove = IsAbove(plane, MeshCentre(piece));
        const auto* own = piece->GetComponent<rt::MeshSplitter>();
        std::vector<rt::Ref<rt::MeshSplitter>> fillings;
        // Collected as references first, because splitting and destroying fillings changes the
        // children during the loop below.
        for (rt::MeshSplitter* s : piece->GetComponentsInChildren<rt::MeshSplitter>(true))
            if (s != own) fillings.emplace_back(s);
        for (const auto& ref : fillings) {
            rt::MeshSplitter* filling = ref.get();
            if (!filling || filling->gameObject()->IsDestroyed()) continue;  // went with its own parent
            const auto* collider = filling->GetComponent<rt::Collider>();
            // Without a collider there is no box to test, so the split itself is tried and
            // SplitFillingNow deals with a miss.
            if (!collider || Separates(plane, collider->bounds())) {
                SplitFilling(piece, filling, plane);
            } else if (IsAbove(plane, collider->bounds().center) != pieceAbove) {
                rt::Destroy(filling->gameObject());  // it belongs to the other piece
            }
        }
    }
}

void CutNetaOperation::SplitFilling(rt::GameObject* piece, rt::MeshSplitter* filling, const rt::SplitPlane& plane) {
    if (filling->IsReady()) {
        SplitFillingNow(piece, filling, plane);
        return;
    }
    // The piece was made this frame: its filling can be split on its own first frame. The piece
    // may have been pushed away by then, so the plane goes with it.
    const rt::SplitPlane local = ToLocal(piece->transform(), plane);
    // References rather than raw pointers are held, since the piece or its filling may be
    // destroyed before the call comes. The plane is turned back to world space only then, from the
    // piece's transform at that time.
    filling->WhenReady([pieceRef = rt::Ref<rt::GameObject>(piece), fillingRef = rt::Ref<rt::MeshSplitter>(filling), local] {
        rt::GameObject* p = pieceRef.get();
        rt::MeshSplitter* f = fillingRef.get();
        if (!p || !f || p->IsDestroyed() || f->gameObject()->IsDestroyed()) return;
        SplitFillingNow(p, f, ToWorld(p->transform(), local));
    });
}

void CutNetaOperation::SplitFillingNow(rt::GameObject* piece, rt::MeshSplitter* filling, const rt::SplitPlane& plane) {
    const bool split = filling->Split({plane}, nullptr, [piece, plane](const std::vector<rt::GameObject*>& fragments) {
        DeleteFragmentsOutside(piece, plane, fragments);
    });
    // A filling without a collider that the cut missed lies wholly on one side: the other piece's.
    rt::GameObject* go = filling->gameObject();
    // After a successful split the fragments were already sorted by the callback, so only an uncut
    // filling is judged here.
    if (!split && !go->GetComponent<rt::Collider>() && IsAbove(plane, MeshCentre(go)) != IsAbove(plane, MeshCentre(piece)))
        rt::Destroy(go);
}

void CutNetaOperation::DeleteFragmentsOutside(rt::GameObject* piece, const rt::SplitPlane& plane,
                                              const std::vector<rt::GameObject*>& fragments) {
    // The side to keep is the side of the object the filling sits in.
    rt::Vec3 centre = MeshCentre(piece);
    // The first fragment with a collider decides for all of them; if it has no collider above it,
    // the centre of the piece is used.
    for (rt::GameObject* f : fragments) {
        if (!f || !f->GetComponent<rt::Collider>()) continue;
        if (rt::Collider* reference = AncestorCollider(f)) centre = MeshCentre(reference->gameObject());
        break;
    }
    const bool keepAbove = IsAbove(plane, centre);
    for (rt::GameObject* f : fragments) {
        if (!f) continue;
        const auto* collider = f->GetComponent<rt::Collider>();
        const rt::Vec3 at = collider ? collider->bounds().center : MeshCentre(f);
        if (IsAbove(plane, at) != keepAbove) {
            rt::Destroy(f);
            continue;
        }
        // Stops a kept fragment from drifting away from the piece it sits in.
        if (auto* body = f->GetComponent<rt::Rigidbody>()) {
            body->set_velocity({0, 0, 0});
            body->set_angularVelocity({0, 0, 0});
        }
        rt::Transform* t = f->transform();
        const rt::Mesh* mesh = MeshOf(f);
        float width = 0;
        if (collider)
            width = collider->bounds().size().x;
        else if (mesh)
            width = mesh->bounds().size().x * std::abs(t->lossyScale().x);
        // Guards the division by width. The stretch adds 0.01 world units whatever the size: a
        // fragment 0.5 wide is scaled by 1.02 to 0.51.
        if (IsUsableSize(width)) {
            rt::Vec3 scale = t->localScale();
            scale.x *= 1 + kSeamStretch / width;
            t->set_localScale(scale);
        }
        if (mesh) {
            rt::Vec3 p = t->localPosition();
            // A mesh whose centre lies on the positive x side of its own origin is moved in the
            // negative direction, and the other way round.
            p.x += mesh->bounds().center.x > 0 ? -kSeamShift : kSeamShift;
            t->set_localPosition(p);
        }
    }
}

// A filling hit directly: a fragment that the cut left outside its base falls away.
void CutNetaOperation::SeparateSingleNetaFragment(rt::GameObject* fragment) {
    rt::Collider* base = AncestorCollider(fragment);
    const auto* collider = fragment->GetComponent<rt::Collider>();
    if (!base || !collider) return;
    // A fragment whose centre is still inside the base stays attached. One that already has a
    // rigid body is also left as it is.
    if (Utils::IsPointInsideCollider(collider->bounds().center, base, kInsideTestDistance) ||
        fragment->GetComponent<rt::Rigidbody>())
        return;
    auto* body = fragment->AddComponent<rt::Rigidbody>();
    body->set_interpolation(rt::RigidbodyInterpolation::Interpolate);
    body->set_collisionDetectionMode(rt::CollisionDetectionMode::ContinuousSpeculative);
    // Taken out from under the base, so that it no longer follows the base's movement.
    fragment->transform()->SetParent(base->transform()->parent(), true);
}

// Each half moves away from the cut on its own side of it.
void CutNetaOperation::PushApart(const std::vector<rt::GameObject*>& pieces, const rt::SplitPlane& plane) {
    for (rt::GameObject* piece : pieces) {
        if (!piece || piece->IsDestroyed()) continue;
        auto* body = piece->GetComponent<rt::Rigidbody>();
        if (!body) continue;
        // Forces do not move a kinematic body, so this has to come before the impulse.
        body->set_isKinematic(false);
        const float side = IsAbove(plane, MeshCentre(piece)) ? 1.0f : -1.0f;
        // Scaling the impulse by mass gives light and heavy pieces the same change of speed: a
        // mass of 2 gets an impulse of 6, which is 3 units per second.
        body->AddForce(plane.normal * (side * kPushImpulsePerMass * body->mass()), rt::ForceMode::Impulse);
    }
}

RT_REGISTER_COMPONENT(CutNetaOperation);

}  // namespace sushi
