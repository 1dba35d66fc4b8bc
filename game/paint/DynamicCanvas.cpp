/*
 * Gives a mesh object paintable textures and stamps brushes into them. Start pairs the renderer's
 * materials with the paint sets and notes their initial textures; SetRenderTexture copies those
 * into render textures and puts the copies on the materials. MeshOperator turns a world point into
 * texture coordinates, and StampAll runs a pass for each channel that both set and brush support.
 * When resetTexureOnInvisible is on, entering and leaving view creates and releases the textures,
 * with UpdatePending polling while the object is too far off. Copies belong to the canvas, while
 * shared textures are counted in PaintResources by plain material name.
 */
#include "game/paint/DynamicCanvas.h"

#include <algorithm>

#include "game/paint/PaintResources.h"
#include "runtime/core/ComponentType.h"
#include "runtime/core/GameObject.h"
#include "runtime/core/Log.h"
#include "runtime/core/Transform.h"
#include "runtime/physics/MeshCollider.h"
#include "runtime/physics/Physics.h"
#include "runtime/render/Camera.h"
#include "runtime/render/Graphics.h"
#include "runtime/render/Mesh.h"
#include "runtime/render/MeshFilter.h"
#include "runtime/render/Renderer.h"
#include "runtime/render/SkinnedMeshRenderer.h"

namespace sushi {
namespace {

// Strips the suffix as often as it occurs at the end, so "Skin (Instance) (Instance)" becomes
// "Skin". Material lookup and the sharing of textures both compare names in this form. The suffix
// must never be empty, or the loop would not end.
std::string PlainName(const std::string& name) {
    const std::string suffix = DynamicCanvas::CLONE_NAME_SUFFIX;
    std::string out = name;
    while (out.size() >= suffix.size() && out.compare(out.size() - suffix.size(), suffix.size(), suffix) == 0)
        out.resize(out.size() - suffix.size());
    return out;
}

// StampAll asks this before each pass, so a slot that is empty or whose render texture is not
// created is skipped, not drawn to.
bool Usable(const rt::Ref<rt::RenderTexture>& t) { return t.get() && t->IsCreated(); }

}  // namespace

DynamicCanvas::~DynamicCanvas() = default;

// The steps depend on each other: materials are paired with sets first, then their initial
// textures are read, and only then may SetRenderTexture replace those textures on the materials.
void DynamicCanvas::Start() {
    rt::Renderer* renderer = CurrentRenderer();
    PaintResources::Instance()->LoadPaintMaterials();
    if (renderer) {
        const std::vector<rt::Material*> materials = renderer->materials();
        if (materials.size() != paintSet.size())
            rt::Log::Error("DynamicCanvas on {}: {} materials but {} paint sets; every material slot needs one",
                           gameObject()->name(), materials.size(), paintSet.size());
        // Pairs by slot index up to the shorter list: with three materials and two sets, the third
        // material is not painted. A null material leaves its set's material as it was.
        for (size_t i = 0; i < materials.size() && i < paintSet.size(); ++i) {
            rt::Material* m = materials[i];
            if (!m) continue;
            m->set_name(PlainName(m->name()));
            paintSet[i].material = m;
        }
    }
    for (PaintSet& s : paintSet) {
        s.mainTexturePropertyID = s.mainTextureName;
        s.normalTexturePropertyID = s.normalTextureName;
        s.heightTexturePropertyID = s.heightTextureName;
        if (!s.material) continue;
        // This reference is what RestoreInitialTextures puts back and what MakeCopyOf copies from,
        // so it has to be read before a paint texture takes its place on the material.
        s.mainTexture = s.material->GetTexture(s.mainTexturePropertyID);
        if (s.useNormalPaint) s.normalTexture = s.material->GetTexture(s.normalTexturePropertyID);
        if (s.useHeightPaint) s.heightTexture = s.material->GetTexture(s.heightTexturePropertyID);
    }
    if (auto* filter = GetComponent<rt::MeshFilter>(); filter && filter->sharedMesh()) {
        meshOperator = std::make_unique<MeshOperator>(*filter->sharedMesh());
    } else if (auto* skinned = GetComponent<rt::SkinnedMeshRenderer>(); skinned && skinned->sharedMesh()) {
        meshOperator = std::make_unique<MeshOperator>(*skinned->sharedMesh());
        _skinned = true;
    } else {
        rt::Log::Warning("MeshFilterかSkinnedMeshRendererがコンポーネントに存在しない場合一部機能が機能しない場合があります");
    }
    // Opens the visibility callbacks and OnDestroy, which do nothing before this point because no
    // set has been prepared.
    _started = true;
    // With this option on, textures are made only for an object in view. If it is not visible yet,
    // OnBecameVisible makes them later; if it is visible but far away, the polling routine does.
    if (resetTexureOnInvisible) {
        if (!renderer || !renderer->isVisible()) return;
        if (!IsPaintableDistance()) {
            SetPendingOfPaintableByDistace(true);
            return;
        }
    }
    SetRenderTexture();
    CreatedTextures();
}

rt::Renderer* DynamicCanvas::CurrentRenderer() {
    if (!_renderer) _renderer = GetComponent<rt::Renderer>();
    return _renderer.get();
}

// Measures from the object's origin, not its nearest surface, and compares squares to avoid a
// root: 60 units away gives 3600, which still counts as near. With the check turned off or no main
// camera, every distance is accepted.
bool DynamicCanvas::IsPaintableDistance() const {
    if (!considerDistanceFromCamera) return true;
    rt::Camera* cam = rt::Camera::main();
    if (!cam) return true;
    const rt::Vec3 d = transform()->position() - cam->transform()->position();
    return glm::dot(d, d) <= MAX_PAINTABLE_DISTANCE_SQR;
}

void DynamicCanvas::SetPendingOfPaintableByDistace(bool pending) {
    // Asking for the state already held does nothing, so repeated calls cannot start a second
    // polling routine beside the first.
    if (pending == _isPendingOfPaintableByDistace) return;
    _isPendingOfPaintableByDistace = pending;
    if (pending) _updatePendingCoroutine = StartRoutine(UpdatePending());
    else StopRoutine(_updatePendingCoroutine);
}

// Checks distance about once a second until the object comes near, when the textures are made, or
// leaves view, when it gives up without making them.
rt::Routine DynamicCanvas::UpdatePending() {
    for (;;) {
        rt::Renderer* renderer = CurrentRenderer();
        const bool visible = renderer && renderer->isVisible();
        if (!visible) break;
        if (IsPaintableDistance()) {
            // The flag is cleared directly, not through the setter, which would try to stop the
            // very routine that is running. It is cleared before the listeners are called, so they
            // find the canvas no longer pending.
            _isPendingOfPaintableByDistace = false;
            SetRenderTexture();
            CreatedTextures();
            co_return;
        }
        co_await rt::Seconds(1.0f);
    }
    _isPendingOfPaintableByDistace = false;
}

// Runs the callbacks in the order they were added, skipping empty ones. It has to follow
// SetRenderTexture, so that listeners can already fetch the paint textures.
void DynamicCanvas::CreatedTextures() {
    for (size_t i = 0; i < _onInitializedAfter.size(); ++i)
        if (_onInitializedAfter[i]) _onInitializedAfter[i](this);
}

bool DynamicCanvas::HasRenderTextures() const {
    return std::any_of(paintSet.begin(), paintSet.end(), [](const PaintSet& s) {
        return s.paintMainTexture.get() || s.paintNormalTexture.get() || s.paintHeightTexture.get();
    });
}

// Makes a render texture of the same size holding the initial image, and needs a non-null
// argument. The canvas keeps ownership in _owned and the caller gets a plain pointer, which stays
// valid when that vector grows because only the unique_ptr moves.
rt::RenderTexture* DynamicCanvas::MakeCopyOf(rt::Texture* initial) {
    auto rt_ = std::make_unique<rt::RenderTexture>(initial->width(), initial->height(), 0, rt::RenderTextureFormat::ARGB32);
    rt_->set_name((initial->name().empty() ? std::string("Paint") : initial->name()) + " (Paint)");
    rt_->Create();
    rt::Graphics::Blit(initial, rt_.get());
    _owned.push_back(std::move(rt_));
    return _owned.back().get();
}

// Finds or makes the one main paint texture for all canvases whose material has this plain name. A
// canvas counts once per name however many of its sets use it, which is what the held test is for.
rt::RenderTexture* DynamicCanvas::GetSharedRenderTexture(PaintSet& set) {
    const std::string name = PlainName(set.material->name());
    auto& shared = PaintResources::Instance()->sharedRenderTextures();
    const bool held = std::find(_sharedHeld.begin(), _sharedHeld.end(), name) != _sharedHeld.end();
    if (auto it = shared.find(name); it != shared.end()) {
        if (!held) it->second.Refered(), _sharedHeld.push_back(name);
        return it->second.renderTexture();
    }
    rt::Texture* initial = set.material->GetTexture(set.mainTexturePropertyID);
    // Nothing is registered in this case, and SetRenderTexture goes on to give the set a texture
    // of its own.
    if (!initial) return nullptr;
    auto texture = std::make_unique<rt::RenderTexture>(initial->width(), initial->height(), 0, rt::RenderTextureFormat::ARGB32);
    texture->set_name(name + " (Shared Paint)");
    texture->Create();
    rt::Graphics::Blit(initial, texture.get());
    auto [it, _] = shared.emplace(name, RenderTextureReference(std::move(texture)));
    // The canvas that makes the entry does not call Refered() as later ones do, so the count a new
    // entry starts with has to cover it.
    _sharedHeld.push_back(name);
    return it->second.renderTexture();
}

// Fills only empty slots, so textures already made or handed in survive a repeated call.
void DynamicCanvas::SetRenderTexture() {
    for (PaintSet& s : paintSet) {
        if (!s.material) continue;
        if (s.useMainPaint) {
            if (s.useSharedMaterial) {
                if (rt::RenderTexture* shared = GetSharedRenderTexture(s); shared && !s.paintMainTexture.get()) {
                    s.paintMainTexture = shared;
                    s.material->SetTexture(s.mainTexturePropertyID, shared);
                }
            }
            if (!s.paintMainTexture.get()) {
                if (!s.mainTexture.get()) {
                    // A material without a main texture gets a blank one as its initial image.
                    // Since mainTexture then points to it, later rounds reuse this blank and do
                    // not add another to _blanks.
                    auto blank = std::make_unique<rt::Texture2D>(DEFAULT_TEXTURE_SIZE, DEFAULT_TEXTURE_SIZE, rt::TextureFormat::RGBA32, false);
                    blank->set_name("Blank");
                    s.mainTexture = blank.get();
                    _blanks.push_back(std::move(blank));
                }
                // The initial texture is kept even when it will not be restored: ResetPaint
                // makes the paint texture from it again.
                rt::RenderTexture* paint = MakeCopyOf(s.mainTexture.get());
                s.paintMainTexture = paint;
                s.material->SetTexture(s.mainTexturePropertyID, paint);
            }
        }
        // Unlike the main channel, normal and height have no blank to fall back on: without an
        // initial texture they only log a warning, and StampAll passes over the empty slot.
        if (s.useNormalPaint && !s.paintNormalTexture.get()) {
            if (s.normalTexture.get()) {
                s.paintNormalTexture = MakeCopyOf(s.normalTexture.get());
                s.material->SetTexture(s.normalTexturePropertyID, s.paintNormalTexture.get());
            } else {
                rt::Log::Warning("法線マップペイントを利用するにはマテリアルに法線マップテクスチャが設定されている必要があります");
            }
        }
        if (s.useHeightPaint && !s.paintHeightTexture.get()) {
            if (s.heightTexture.get()) {
                s.paintHeightTexture = MakeCopyOf(s.heightTexture.get());
                s.material->SetTexture(s.heightTexturePropertyID, s.paintHeightTexture.get());
            } else {
                rt::Log::Warning("ハイトマップペイントを利用するにはマテリアルにハイトマップテクスチャが設定されている必要があります");
            }
        }
    }
}

void DynamicCanvas::ReleaseOwned(rt::Ref<rt::RenderTexture>& texture) {
    // The pointer is taken before the slot is cleared because it is the key for finding the owner
    // in _owned. The slot ends up empty whoever owns the texture.
    rt::RenderTexture* t = texture.get();
    texture = nullptr;
    if (!t) return;
    auto it = std::find_if(_owned.begin(), _owned.end(), [&](const auto& p) { return p.get() == t; });
    if (it == _owned.end()) return;  // shared, or handed in by a caller: not ours to free
    // Ownership is moved out before the erase, which would otherwise destroy the texture before
    // the check for the active target.
    std::unique_ptr<rt::RenderTexture> mine = std::move(*it);
    _owned.erase(it);
    if (rt::RenderTexture::active() == mine.get()) {
        _pendingRelease.push_back(std::move(mine));  // never pulled from under a draw
        return;
    }
    mine->Release();
}

void DynamicCanvas::ReleaseRenderTextures() {
    for (PaintSet& s : paintSet) {
        // A shared main texture is left for ReleaseSharedReferences, which is why the callers run
        // both functions.
        if (!s.useSharedMaterial) ReleaseOwned(s.paintMainTexture);
        ReleaseOwned(s.paintNormalTexture);
        ReleaseOwned(s.paintHeightTexture);
    }
    // Frees textures parked by an earlier release if they are no longer the active target. There
    // is no timer for this: they wait for the next release or for OnDestroy.
    std::erase_if(_pendingRelease, [](const auto& t) { return rt::RenderTexture::active() != t.get(); });
}

// Gives up this canvas's count on a shared texture. With two canvases holding it, the first drop
// takes the count from 2 to 1 and the texture stays; the second takes it to 0 and the entry goes.
void DynamicCanvas::DropSharedReference(const std::string& name) {
    std::erase(_sharedHeld, name);
    // When the resources are already gone, there is no count left to lower, and only the canvas's
    // own list is updated.
    if (!PaintResources::HasInstance()) return;
    auto& shared = PaintResources::Instance()->sharedRenderTextures();
    auto it = shared.find(name);
    if (it == shared.end()) return;
    it->second.Unrefered();
    if (it->second.ReferenceCount() > 0) return;
    // Taken out of the entry before the entry is erased, so a texture that is the active target
    // can be parked. Otherwise it is destroyed at the end of this function.
    std::unique_ptr<rt::RenderTexture> t = it->second.Take();
    shared.erase(it);
    if (t && rt::RenderTexture::active() == t.get()) {
        rt::Log::Debug("RenderTexture.active!");
        _pendingRelease.push_back(std::move(t));
    }
}

void DynamicCanvas::ReleaseSharedReferences() {
    // Walks a copy, because DropSharedReference erases from _sharedHeld and would invalidate both
    // the iteration and the name passed by reference.
    for (const std::string& name : std::vector<std::string>(_sharedHeld)) DropSharedReference(name);
    for (PaintSet& s : paintSet)
        if (s.useSharedMaterial) s.paintMainTexture = nullptr;
}

void DynamicCanvas::RestoreInitialTextures() {
    auto restore = [](PaintSet& s, const std::string& prop, const rt::Ref<rt::Texture>& initial) {
        rt::Texture* now = s.material->GetTexture(prop);
        // Replaces only an empty slot or a render texture. An ordinary texture that other code has
        // put on the material in the meantime is left there.
        if (!now || dynamic_cast<rt::RenderTexture*>(now)) s.material->SetTexture(prop, initial.get());
    };
    for (PaintSet& s : paintSet) {
        if (!s.material) continue;
        if (s.useMainPaint && !s.useSharedMaterial) restore(s, s.mainTexturePropertyID, s.mainTexture);
        if (s.useNormalPaint) restore(s, s.normalTexturePropertyID, s.normalTexture);
        if (s.useHeightPaint) restore(s, s.heightTexturePropertyID, s.heightTexture);
    }
}

void DynamicCanvas::OnBecameVisible() {
    // A canvas that keeps its textures out of view had them made in Start, so there is nothing to
    // do here.
    if (!_started || !resetTexureOnInvisible) return;
    if (!IsPaintableDistance()) {
        SetPendingOfPaintableByDistace(true);
        return;
    }
    SetRenderTexture();
    CreatedTextures();
}

void DynamicCanvas::OnBecameInvisible() {
    if (!_started || !resetTexureOnInvisible) return;
    // While pending, no textures were made for this stay in view, so stopping the poll is enough.
    if (_isPendingOfPaintableByDistace) {
        SetPendingOfPaintableByDistace(false);
        return;
    }
    ReleaseRenderTextures();
    ReleaseSharedReferences();
    // Comes last, so that the materials do not go on pointing to the paint textures just released.
    RestoreInitialTextures();
}

void DynamicCanvas::OnDestroy() {
    if (!_started) return;
    ReleaseRenderTextures();
    ReleaseSharedReferences();
    RestoreInitialTextures();
    // Going for good: a texture still set as the target is unset rather than left dangling.
    for (auto& t : _pendingRelease)
        if (rt::RenderTexture::active() == t.get()) rt::RenderTexture::set_active(nullptr);
    _pendingRelease.clear();
}

// Starts again from the initial textures and tells the listeners. A shared texture that another
// canvas still holds is found again in the shared map, so it comes back with its paint on it.
void DynamicCanvas::ResetPaint() {
    ReleaseRenderTextures();
    ReleaseSharedReferences();
    SetRenderTexture();
    CreatedTextures();
}

bool DynamicCanvas::StampPass(Kind kind, const PaintBrush& brush, const rt::Vec2& uv, rt::RenderTexture& target) {
    PaintResources* res = PaintResources::Instance();
    rt::Material* m = kind == Kind::Main ? res->paintMaterial() : kind == Kind::Normal ? res->paintNormalMaterial() : res->paintHeightMaterial();
    if (!m) return false;  // not loaded yet: the finger's next move paints again
    m->SetVector("_PaintUV", {uv.x, uv.y, 0, 0});
    m->SetTexture("_Brush", brush.BrushTexture());
    m->SetFloat("_BrushScale", brush.Scale());
    m->SetFloat("_BrushRotation", brush.Rotation());
    // The pass materials are reused for every stamp, so the blend keyword of the previous brush
    // must be turned off before this brush's is turned on. The list is copied first because
    // disabling a keyword changes it.
    for (const std::string& k : std::vector<std::string>(m->shaderKeywords())) m->DisableKeyword(k);
    switch (kind) {
        case Kind::Main:
            m->SetColor("_ControlColor", brush.Color());
            m->EnableKeyword(brush.ColorBlendKeyword());
            break;
        case Kind::Normal:
            m->SetTexture("_BrushNormal", brush.BrushNormalTexture());
            m->SetFloat("_NormalBlend", brush.NormalBlend());
            m->EnableKeyword(brush.NormalBlendKeyword());
            break;
        case Kind::Height:
            m->SetTexture("_BrushHeight", brush.BrushHeightTexture());
            m->SetFloat("_HeightBlend", brush.HeightBlend());
            m->SetColor("_Color", brush.Color());
            m->EnableKeyword(brush.HeightBlendKeyword());
            break;
    }
    // The pass changes only the texels under the dab, so it runs on the paint texture itself: the
    // same result as drawing through a temporary copy and back, without two full copies a stamp.
    rt::Graphics::Blit(nullptr, &target, m);
    return true;
}

// Stamps the same coordinates into every set, whichever material slot the touched triangle belongs
// to. The result counts passes: two sets with usable main textures and a brush with only a main
// texture give 2, and 0 means nothing was drawn.
int DynamicCanvas::StampAll(const PaintBrush& brush, const rt::Vec2& uv) {
    int ran = 0;
    for (PaintSet& s : paintSet) {
        if (s.useMainPaint && brush.BrushTexture() && Usable(s.paintMainTexture))
            ran += StampPass(Kind::Main, brush, uv, *s.paintMainTexture);
        if (s.useNormalPaint && brush.BrushNormalTexture() && Usable(s.paintNormalTexture))
            ran += StampPass(Kind::Normal, brush, uv, *s.paintNormalTexture);
        if (s.useHeightPaint && brush.BrushHeightTexture() && Usable(s.paintHeightTexture))
            ran += StampPass(Kind::Height, brush, uv, *s.paintHeightTexture);
    }
    return ran;
}

bool DynamicCanvas::PaintUVDirect(const PaintBrush* brush, const rt::Vec2& uv) {
    if (!brush) {
        rt::Log::Error("ブラシが設定されていません");
        return false;
    }
    StampAll(*brush, uv);
    return true;
}

const MeshOperator* DynamicCanvas::GetMeshOperator() const {
    if (!meshOperator) rt::Log::Error("機能を利用するにはMeshFilterかSkinnedMeshRendererコンポーネントにMeshが割り当てられている必要があります");
    return meshOperator.get();
}

// For a skinned mesh this bakes the pose and builds a new operator on each call. The returned
// pointer is therefore good only until the next call, which may replace it.
const MeshOperator* DynamicCanvas::CurrentMeshOperator() {
    if (_skinned) {
        // A skinned mesh is looked up in the pose it shows now.
        auto* skinned = GetComponent<rt::SkinnedMeshRenderer>();
        auto* filter = GetComponent<rt::MeshFilter>();
        if (!skinned && filter && filter->sharedMesh()) {
            // Settled into a still mesh (its last pose): that one from now on.
            meshOperator = std::make_unique<MeshOperator>(*filter->sharedMesh());
            _skinned = false;
        } else if (skinned) {
            auto posed = std::make_unique<rt::Mesh>();
            // If baking fails, the operator from the last successful pose, or the one from Start,
            // stays in use.
            if (skinned->BakeMesh(*posed)) {
                auto op = std::make_unique<MeshOperator>(*posed);
                if (skinned->sharedMesh()) op->meshUV = skinned->sharedMesh()->uv2();
                // The constructor stored the address of the posed mesh, which is destroyed when
                // this block ends, so the operator is pointed at the lasting shared mesh instead.
                op->mesh = skinned->sharedMesh();
                meshOperator = std::move(op);
            }
        }
    }
    return GetMeshOperator();
}

bool DynamicCanvas::Paint(const PaintBrush* brush, const rt::Vec3& worldPos, rt::Camera* renderCamera) {
    rt::Camera* cam = renderCamera ? renderCamera : rt::Camera::main();
    if (!cam) {
        rt::Log::Warning("DynamicCanvas on {}: no camera to paint through", gameObject()->name());
        return false;
    }
    const MeshOperator* op = CurrentMeshOperator();
    if (!op) return false;
    if (!op->HasPaintUV()) {
        rt::Log::Warning("DynamicCanvas on {}: the mesh has no second texture-coordinate set to paint", gameObject()->name());
        return false;
    }
    const rt::Vec3 local = transform()->InverseTransformPoint(worldPos);
    // Applied from right to left: mesh space to world, world to camera, camera to clip space.
    // LocalPointToUV needs it for perspective-correct weights.
    const rt::Mat4 mvp = cam->projectionMatrix() * cam->worldToCameraMatrix() * transform()->localToWorldMatrix();
    const std::optional<rt::Vec2> uv = op->LocalPointToUV(local, mvp);
    if (!uv) return false;
    // A null brush goes this way only to get the error message and a false result.
    if (!brush) return PaintUVDirect(brush, *uv);
    return StampAll(*brush, *uv) > 0;
}

bool DynamicCanvas::PaintNearestTriangleSurface(const PaintBrush* brush, const rt::Vec3& worldPos, rt::Camera* renderCamera) {
    const MeshOperator* op = CurrentMeshOperator();
    if (!op) return false;
    // The point is moved onto the surface first because Paint accepts only points lying almost in
    // a triangle's plane. Paint fetches the operator again, so op must not be used after that
    // call.
    const std::optional<rt::Vec3> nearest = op->NearestSurfacePoint(transform()->InverseTransformPoint(worldPos));
    if (!nearest) return false;
    return Paint(brush, transform()->TransformPoint(*nearest), renderCamera);
}

bool DynamicCanvas::Paint(const PaintBrush* brush, const rt::RaycastHit& hit) {
    if (!hit.collider || hit.collider->gameObject() != gameObject()) return false;
    // Only a mesh collider's hit is taken to carry usable texture coordinates. For other colliders
    // the hit point may lie off the mesh, so the nearest surface point is painted, seen through
    // the main camera.
    if (dynamic_cast<rt::MeshCollider*>(hit.collider)) {
        // Paint textures are addressed by the second set, so the hit's second coordinates.
        if (!brush) return PaintUVDirect(brush, hit.textureCoord2);
        return StampAll(*brush, hit.textureCoord2) > 0;
    }
    rt::Log::Warning("MeshColliderが設定されていないキャンバスにRayCastを利用したPaintを行うと予期せぬ動作をする場合があります");
    return PaintNearestTriangleSurface(brush, hit.point, nullptr);
}

PaintSet* DynamicCanvas::FindSet(const std::string& materialName) {
    for (PaintSet& s : paintSet)
        if (s.material && PlainName(s.material->name()) == materialName) return &s;
    return nullptr;
}

const PaintSet* DynamicCanvas::FindSet(const std::string& materialName) const {
    return const_cast<DynamicCanvas*>(this)->FindSet(materialName);
}

// This getter and the five after it return null both when no set has the material name and when
// the set's slot is empty.
rt::Texture* DynamicCanvas::GetMainTexture(const std::string& n) const { auto* s = FindSet(n); return s ? s->mainTexture.get() : nullptr; }
rt::Texture* DynamicCanvas::GetNormalTexture(const std::string& n) const { auto* s = FindSet(n); return s ? s->normalTexture.get() : nullptr; }
rt::Texture* DynamicCanvas::GetHeightTexture(const std::string& n) const { auto* s = FindSet(n); return s ? s->heightTexture.get() : nullptr; }
rt::RenderTexture* DynamicCanvas::GetPaintMainTexture(const std::string& n) const { auto* s = FindSet(n); return s ? s->paintMainTexture.get() : nullptr; }
rt::RenderTexture* DynamicCanvas::GetPaintNormalTexture(const std::string& n) const { auto* s = FindSet(n); return s ? s->paintNormalTexture.get() : nullptr; }
rt::RenderTexture* DynamicCanvas::GetPaintHeightTexture(const std::string& n) const { auto* s = FindSet(n); return s ? s->paintHeightTexture.get() : nullptr; }

bool DynamicCanvas::SetPaintTexture(Kind kind, const std::string& materialName, rt::RenderTexture* newTexture) {
    PaintSet* s = FindSet(materialName);
    if (!s) {
        rt::Log::Error("テクスチャのSetに失敗しました。マテリアルの検索に失敗しました。");
        return false;
    }
    rt::Ref<rt::RenderTexture>& slot = kind == Kind::Main ? s->paintMainTexture : kind == Kind::Normal ? s->paintNormalTexture : s->paintHeightTexture;
    // Handing in the texture already in the slot must not release it, as it would then be freed
    // just before being set again.
    if (slot.get() != newTexture) {
        // What this canvas made goes; a shared one gives up this canvas's reference; one handed
        // in by a caller stays the caller's.
        if (kind == Kind::Main && s->useSharedMaterial) DropSharedReference(PlainName(s->material->name()));
        ReleaseOwned(slot);
    }
    const std::string& prop = kind == Kind::Main ? s->mainTexturePropertyID : kind == Kind::Normal ? s->normalTexturePropertyID : s->heightTexturePropertyID;
    slot = newTexture;
    // The property IDs are filled in by Start, so a call made earlier falls back on the serialized
    // names. The matching use flag is then turned on, without which StampAll would skip the
    // channel.
    s->material->SetTexture(prop.empty() ? (kind == Kind::Main ? s->mainTextureName : kind == Kind::Normal ? s->normalTextureName : s->heightTextureName) : prop, newTexture);
    (kind == Kind::Main ? s->useMainPaint : kind == Kind::Normal ? s->useNormalPaint : s->useHeightPaint) = true;
    return true;
}

// These three setters drop the result, so an unknown material name shows up only in the log.
void DynamicCanvas::SetPaintMainTexture(const std::string& n, rt::RenderTexture* t) { SetPaintTexture(Kind::Main, n, t); }
void DynamicCanvas::SetPaintNormalTexture(const std::string& n, rt::RenderTexture* t) { SetPaintTexture(Kind::Normal, n, t); }
void DynamicCanvas::SetPaintHeightTexture(const std::string& n, rt::RenderTexture* t) { SetPaintTexture(Kind::Height, n, t); }

RT_REGISTER_COMPONENT(DynamicCanvas);

}  // namespace sushi
