// The spawner's part in rolling: sweeping loose pieces while the mat closes, packing the pieces
// into the roll as a spiral, settling them when it opens.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "game/kitchen/maki/MakiManager.h"
#include "game/kitchen/maki/MakiNeta.h"
#include "game/kitchen/maki/MakiNetaSpawner.h"
#include "runtime/core/Engine.h"
#include "runtime/core/Log.h"
#include "runtime/core/Random.h"
#include "runtime/core/Time.h"
#include "runtime/physics/Collider.h"
#include "runtime/physics/Physics.h"
#include "runtime/render/Mesh.h"
#include "runtime/render/MeshFilter.h"

namespace sushi {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// A fill ratio or box size below this is no size: fitting by it would divide by zero.
constexpr float kMinFitSize = 1e-5f;

float SignedFloor(float r, float floor) {
    if (std::abs(r) >= floor) return r;
    return r < 0 ? -floor : floor;
}

float SqrMagnitude(const rt::Vec3& v) { return glm::dot(v, v); }

}  // namespace

// Works in bands along z that follow the mat's edge. With minZ = -3 the push covers z from -4.5 up
// to 1.2, so a piece at y = 1, z = 0 gets (0, 10, 40): forward, and up toward the height band of 2
// to 4. Past the push, a piece above 4 is just brought down.
rt::Vec3 MakiNetaSpawner::SweepVelocity(const rt::Vec3& p, float minZ) {
    if (p.z < -4.5f) return {0, 0, 0};
    if (p.z < minZ + 4.2f) {
        const float vy = p.y < 2 ? 10.0f : p.y > 4 ? -10.0f : 0.0f;
        return {0, vy, 40};
    }
    if (p.y > 4) return {0, -10, 0};
    return {0, 0, 0};
}

// Writes positions directly, scaled by the frame time, so the sweep's speed does not depend on the
// frame rate. The list also holds pieces that already landed, and the same rule moves them.
// Entries whose object is gone are passed over.
void MakiNetaSpawner::OnRollingUp(const rt::Bounds& makisuBounds) {
    const float dt = rt::Time::deltaTime();
    for (const auto& ref : _createdList) {
        rt::GameObject* go = ref.get();
        if (!go || go->IsDestroyed()) continue;
        rt::Transform* t = go->transform();
        const rt::Vec3 v = SweepVelocity(t->position(), makisuBounds.min().z);
        if (v != rt::Vec3(0, 0, 0)) t->set_position(t->position() + v * dt);
    }
}

// Insertion sort on the unscaled mesh size, so a piece's local scale does not affect its place. A
// piece goes in front of the first one at least as large, which reverses equal ones: areas 3, 1, 3
// end as 1, the later 3, the earlier 3.
void MakiNetaSpawner::SortByCrossSection(std::vector<MakiNeta*>& list) {
    auto area = [](const MakiNeta* n) {
        const rt::Vec3 s = n->GetMeshBounds(false).size();
        return s.y * s.z;
    };
    std::vector<MakiNeta*> sorted;
    for (MakiNeta* neta : list) {
        const float a = area(neta);
        auto at = std::find_if(sorted.begin(), sorted.end(), [&](const MakiNeta* o) { return area(o) >= a; });
        sorted.insert(at, neta);
    }
    list = std::move(sorted);
}

// Theta and r describe where the next row sits on the spiral. The outer loop makes one row per
// pass and the inner one fills it from the front of the list, so the sorted order puts small
// pieces near the axis. An empty list returns the zero box.
rt::Bounds MakiNetaSpawner::LayoutMakiNeta(std::vector<MakiNeta*>& list) {
    rt::Bounds all({0, 0, 0}, {0, 0, 0});
    float theta = 0, r = 0, radiusFloor = 1e-3f;
    bool firstRow = true;
    std::vector<MakiNeta*> row;
    while (!list.empty()) {
        const float s = std::sin(theta), c = std::cos(theta);
        row.clear();
        rt::Bounds rowBox;
        float cursor = -kRowLength / 2;
        size_t index = 0;
        while (!list.empty()) {
            if (index >= list.size()) index = 0;
            MakiNeta* neta = list[index];
            const float length = neta->GetMeshSizeX();
            // A piece longer than a row may only open one; its own length then carries the cursor
            // past the end, so it lies alone. In a started row it is skipped, and the row closes
            // when the search reaches the end of the list.
            if (length > kMaxSingleNetaLength && !row.empty()) {
                if (++index >= list.size()) break;
                continue;
            }
            if (row.empty()) {
                rowBox = rt::Bounds();
                cursor = -kRowLength / 2;
                if (firstRow) {
                    const rt::Vec3 size = neta->GetMeshSize();
                    radiusFloor = std::max(kMinRadiusShare * std::max(size.y, size.z), 1e-3f);
                    // The radius may be negative, which puts the row on the opposite side and
                    // turns the spiral the other way. Sizes y = 0.5, z = 2 give 0.5 - 0.64 =
                    // -0.14, which the floor of 0.2 turns into -0.2.
                    r = SignedFloor(size.y - size.z / kPi, radiusFloor);
                }
            }
            neta->StopForceToCenter();
            const float x = cursor + length / 2;
            rt::Transform* t = neta->transform();
            const float radius = r + neta->pivotOffsetY;
            // At angle 0 the piece lies on the +z side. The turn of theta plus 90 degrees about -x
            // keeps its local z along the spiral, which is why a row's z size is what advances
            // theta below.
            t->set_localPosition({x, s * radius, c * radius});
            t->set_localRotation(rt::math::AngleAxis(theta * 180.0f / kPi + 90.0f, {-1, 0, 0}));
            list.erase(list.begin() + static_cast<long>(index));

            rt::Bounds box = neta->GetMeshBounds(true);
            box.center.x = x;
            // The first box replaces the empty one; encapsulating into it would stretch the row to
            // the origin.
            if (SqrMagnitude(rowBox.size()) < 1e-10f) rowBox = box;
            else rowBox.Encapsulate(box);
            row.push_back(neta);
            cursor = x + length / 2;
            if (cursor > kRowLength / 2) break;
        }

        const rt::Vec3 size = rowBox.size();
        const float jitter = rt::Random::Range(-kRowJitter, kRowJitter);
        // The row takes up an arc of its depth, at the radius it was laid on, so theta must
        // advance before r grows. With r = 1, y = 1 and z = 2, theta gains 2 radians and r gains
        // 1.05 * 2 / 6.28 = 0.33.
        theta += size.z / r;
        r = SignedFloor(r + kRingSpacing * size.y * size.z / (2 * kPi * r), radiusFloor);

        // When a single row held everything there is no spiral, and the row goes straight onto the
        // axis, unturned.
        const bool onAxis = firstRow && list.empty();
        for (MakiNeta* neta : row) {
            rt::Transform* t = neta->transform();
            rt::Vec3 p = t->localPosition();
            // Centres the row, then adds its jitter. Three pieces of length 3 span -4 to 5, so
            // they shift by (8 - 9) / 2 = -0.5.
            p.x += jitter + (kRowLength - size.x) / 2;
            if (onAxis) {
                p.y = p.z = 0;
                t->set_localRotation(rt::Quat(1, 0, 0, 0));
            }
            t->set_localPosition(p);
            rt::Bounds box = neta->GetMeshBounds(true);
            box.center = p;
            all.Encapsulate(box);
        }
        firstRow = false;
    }
    return all;
}

void MakiNetaSpawner::FitIntoBody(rt::Transform* bodyTransform, rt::Transform* container, const rt::Bounds& body,
                                  const rt::Bounds& neta, bool large) {
    const rt::Vec3 b = body.size(), a = neta.size();
    if (b.y < kMinFitSize || b.z < kMinFitSize || a.y < kMinFitSize || a.z < kMinFitSize) {
        rt::Log::Warning("MakiNetaSpawner: no fitting into a body of size ({}, {}) for fillings of ({}, {})", b.y, b.z,
                         a.y, a.z);
        return;
    }
    // Shares of the body the fillings take up. If either exceeds 1, both axes are matched to the
    // body: shares of 1.25 and 0.8 give container scales of 0.8 and 1.25, so the axis with room is
    // stretched.
    const float fy = a.y / b.y, fz = a.z / b.z;
    const rt::Vec3 cs = container->localScale();
    if (fy > 1 || fz > 1) {
        container->set_localScale({cs.x, 1 / fy, 1 / fz});
    } else if (large && (fy < 0.5f || fz < 0.5f) && bodyTransform) {
        // Per axis: an axis the fillings already fill by half or more keeps the body's own size.
        const float ty = std::min(2 * fy, 1.0f), tz = std::min(2 * fz, 1.0f);
        // The container is a child of the body, so its inverse scale cancels the thinning and the
        // pieces keep their size. A share of 0.3 in y scales the body to 0.6, of which the
        // fillings then take half.
        const rt::Vec3 bs = bodyTransform->localScale();
        bodyTransform->set_localScale({bs.x, ty, tz});
        container->set_localScale({cs.x, 1 / ty, 1 / tz});
    }
}

void MakiNetaSpawner::OnRollStart() {
    rt::Transform* container = netaContainer.get();
    auto* manager = MakiManager::Instance();
    rt::GameObject* body = manager->MakiBase();
    if (!container || !body) {
        rt::Log::Warning("MakiNetaSpawner: no roll to pack the fillings into");
        return;
    }
    container->SetParent(body->transform(), true);
    container->set_localPosition({0, 0, 0});

    auto* bodyCollider = body->GetComponent<rt::Collider>();
    std::erase_if(_createdList, [&](const rt::Ref<rt::GameObject>& ref) {
        rt::GameObject* go = ref.get();
        if (!go || go->IsDestroyed()) return true;
        if (!go->transform()->parent()) {
            rt::Destroy(go);  // it bounced off the rice and never landed
            return true;
        }
        if (bodyCollider)
            for (rt::Collider* collider : go->GetComponentsInChildren<rt::Collider>(true))
                rt::Physics::IgnoreCollision(bodyCollider, collider);
        return false;
    });

    // What gets packed is decided by the container's children, not by the list of drops.
    std::vector<MakiNeta*> list = container->gameObject()->GetComponentsInChildren<MakiNeta>();
    SortByCrossSection(list);
    const rt::Bounds all = LayoutMakiNeta(list);

    const auto* filter = body->GetComponent<rt::MeshFilter>();
    const rt::Mesh* mesh = filter ? filter->sharedMesh() : nullptr;
    if (!mesh) return;
    const rt::Bounds b = mesh->bounds();
    rt::Vec3 p = container->localPosition();
    // The height is corrected by half the difference between the centres, the depth by all of it.
    p.y += (b.center.y - all.center.y) * 0.5f;
    p.z += b.center.z - all.center.z;
    container->set_localPosition(p);
    FitIntoBody(body->transform(), container, b, all, manager->CurrentMakiBaseSize() == MakiManager::MakiBaseSize::Large);
}

// Packing already made this call on the pieces it laid, so StopForceToCenter has to bear being
// repeated.
void MakiNetaSpawner::OnRollEnd() {
    rt::Transform* container = netaContainer.get();
    if (!container) return;
    for (MakiNeta* neta : container->gameObject()->GetComponentsInChildren<MakiNeta>()) neta->StopForceToCenter();
}

}  // namespace sushi
