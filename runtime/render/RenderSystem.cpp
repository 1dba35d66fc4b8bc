/*
 * Turns the live cameras, lights and renderers into one draw list per camera and hands each to the
 * back end. On a frame, RenderFrame first settles visibility, then has BuildPass collect lights,
 * visible sub-meshes, queued draws and a shadow fit for each camera, and lays the interface on
 * top. Queued draws last until the end of RenderFrame, so every camera of that frame can take
 * them. Temporary render textures live in a pool that is trimmed at the end of the frame. A
 * file-level pointer to the newest system lets the plain texture listener find the back end.
 */
#include "runtime/render/RenderSystem.h"

#include <algorithm>
#include <array>

#include "runtime/core/Application.h"
#include "runtime/core/Behaviour.h"
#include "runtime/core/Layers.h"
#include "runtime/core/Log.h"
#include "runtime/core/Transform.h"
#include "runtime/render/Camera.h"
#include "runtime/render/GLBackend.h"
#include "runtime/render/Light.h"
#include "runtime/render/Mesh.h"
#include "runtime/render/NullBackend.h"
#include "runtime/render/Renderer.h"
#include "runtime/render/RenderTexture.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/UIDrawList.h"

namespace rt {
namespace {

BackendKind g_defaultBackend = BackendKind::Null;
int g_defaultW = 1280, g_defaultH = 720;
// Set by the constructor and cleared by the destructor of the same system; Forget has no other way
// to reach a back end, as the listener is a plain function.
RenderSystem* g_current = nullptr;

const bool g_reset = Application::AddResetHook([] {
    g_defaultBackend = BackendKind::Null;
    g_defaultW = 1280, g_defaultH = 720;
});

// Pooled textures nobody asked for in this many frames are freed.
constexpr int kPoolKeepFrames = 15;

// Clip-space planes taken from the combined projection and view matrix. After the transpose t[i]
// is row i, so "x >= -w" becomes dot(t[3] + t[0], p) >= 0. The planes are not normalised, which is
// enough because Sees only looks at the sign.
struct Frustum {
    Vec4 planes[6];
    explicit Frustum(const Mat4& m) {
        Mat4 t = glm::transpose(m);
        planes[0] = t[3] + t[0], planes[1] = t[3] - t[0];
        planes[2] = t[3] + t[1], planes[3] = t[3] - t[1];
        planes[4] = t[3] + t[2], planes[5] = t[3] - t[2];
    }
    // False only when the whole box lies behind one plane. With plane (1,0,0,0), a centre at x =
    // -2 and extent 1 gives -2 + 1 = -1, out; extent 3 gives 1, kept. A box outside near a frustum
    // corner may still pass, which costs a draw but loses nothing.
    bool Sees(const Bounds& b) const {
        for (const Vec4& p : planes) {
            Vec3 n(p);
            float r = glm::dot(glm::abs(n), b.extents);
            if (glm::dot(n, b.center) + p.w + r < 0) return false;
        }
        return true;
    }
};

// The range check comes first, so the shift stays defined for odd layer numbers. Mask 5 takes
// layers 0 and 2.
bool LayerIn(int mask, int layer) { return layer >= 0 && layer < 32 && (mask & (1 << layer)) != 0; }

void Forget(int id) {
    if (g_current) g_current->backend().ForgetTexture(id);
}

// Both hooks hold the system by reference, so it must live as long as they can run.
void Install(Engine& engine) {
    auto& rs = engine.Service<RenderSystem>();
    engine.AddHook(Phase::Render, [&rs] { rs.RenderFrame(); }, 100);
    engine.AddHook(Phase::EndOfFrame, [&rs] { rs.TrimPool(); }, 100);
}

}  // namespace

RenderSystem::RenderSystem() : _screenW(g_defaultW), _screenH(g_defaultH) {
    // The interface is laid out for the screen that is drawn, with or without a window.
    Canvas::SetScreenSize(_screenW, _screenH);
    if (g_defaultBackend == BackendKind::OffscreenGL && Application::isHeadless()) {
        auto gl = GLBackend::CreateOffscreen(_screenW, _screenH);
        if (gl) _backend = std::move(gl);
        else Log::Warning("Render: no offscreen GL context could be made; drawing nothing");
    }
    // From here on _backend is never null; backend() and the frame code dereference it unchecked.
    if (!_backend) _backend = std::make_unique<NullBackend>();
    g_current = this;
    Texture::SetGoneListener(&Forget);
}

RenderSystem::~RenderSystem() {
    // Emptied while the listener and the back end are both still there, so any notice sent by a
    // dying texture can still be delivered.
    _pool.clear();
    // A newer system may have taken over the listener; then it must be left alone.
    if (g_current == this) {
        g_current = nullptr;
        Texture::SetGoneListener(nullptr);
    }
}

void RenderSystem::SetDefaultBackend(BackendKind kind) { g_defaultBackend = kind; }
BackendKind RenderSystem::DefaultBackend() { return g_defaultBackend; }
void RenderSystem::SetDefaultScreenSize(int w, int h) { g_defaultW = w, g_defaultH = h; }

// Null installs a NullBackend, which keeps _backend non-null.
void RenderSystem::SetBackend(std::unique_ptr<RenderBackend> b) { _backend = b ? std::move(b) : std::make_unique<NullBackend>(); }

void RenderSystem::SetScreenSize(int w, int h) {
    _screenW = std::max(w, 1);
    _screenH = std::max(h, 1);
    Canvas::SetScreenSize(_screenW, _screenH);
}

// Stamps each renderer that at least one camera sees with this pass's number, then compares with
// last frame's list to send the leaving and entering messages. Renderers without a mesh get no
// stamp and so count as out of sight.
void RenderSystem::UpdateVisibility(const std::vector<Camera*>& cams) {
    std::vector<Frustum> frusta;
    std::vector<int> masks;
    for (Camera* c : cams) {
        frusta.emplace_back(c->projectionMatrix() * c->worldToCameraMatrix());
        masks.push_back(c->cullingMask);
    }
    // Held as Ref, since a message handler may destroy a renderer before its turn comes.
    std::vector<Ref<Renderer>> nowVisible;
    // Counts from 1, so the initial stamp of 0 never matches a pass.
    const uint64_t pass = ++_visibilityPass;
    for (Renderer* r : LiveRegistry<Renderer>::All()) {
        if (!r->DrawnMesh()) continue;
        Bounds b = r->bounds();
        int layer = r->gameObject()->layer();
        bool seen = false;
        for (size_t i = 0; i < frusta.size() && !seen; ++i) seen = LayerIn(masks[i], layer) && frusta[i].Sees(b);
        if (seen) {
            nowVisible.emplace_back(r);
            r->_seenInPass = pass;
        }
    }
    // Leaving first, so a message handler that moves things sees a settled state.
    for (auto& ref : _visible) {
        Renderer* r = ref.get();
        if (!r) continue;
        // Marked in this pass rather than looked up in the new list: hundreds of fish in sight
        // would make that a square of the count.
        const bool still = r->_seenInPass == pass;
        if (!still) {
            r->_visible = false;
            BehaviourMessages::BecameInvisible(r->gameObject());
        }
    }
    for (auto& ref : nowVisible) {
        Renderer* r = ref.get();
        // The flag is set before the message, so a handler asking isVisible gets the new answer;
        // renderers already visible get no second message.
        if (r && !r->_visible) {
            r->_visible = true;
            BehaviourMessages::BecameVisible(r->gameObject());
        }
    }
    _visible = std::move(nowVisible);
}

// The first shadow-casting directional light of the pass gets a shadow map fitted around what
// the camera sees; every opaque renderer it lights may cast into it, in view or not.
void RenderSystem::FitShadow(CameraPass& pass, Camera& cam, const std::vector<Renderer*>& renderers) {
    // Every early return below leaves pass.shadow.light at -1, which means no shadows for this
    // pass.
    int light = -1;
    for (size_t i = 0; i < pass.lights.size(); ++i)
        if (pass.lights[i].type == LightType::Directional && pass.lights[i].shadows != LightShadows::None) {
            light = static_cast<int>(i);
            break;
        }
    if (light < 0 || pass.items.empty()) return;
    const LightData& l = pass.lights[static_cast<size_t>(light)];
    // A zero direction cannot be normalised, so it falls back to straight down.
    Vec3 dir = glm::length(l.direction) > 1e-6f ? glm::normalize(l.direction) : Vec3(0, -1, 0);
    // For a nearly vertical light the Y axis would be parallel to the view direction and lookAt
    // would have no sideways axis; Z takes over.
    const Vec3 up = std::abs(dir.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
    // Placed at the origin, this only turns the world so that z runs along the light; the
    // orthographic box below supplies the position.
    const Mat4 view = glm::lookAtLH(Vec3(0), dir, up);
    // Starts inside out, so the first corner sets both ends, and a box nobody grew is recognisable
    // by lo.x > hi.x.
    Vec3 lo(1e30f), hi(-1e30f);
    auto grow = [&](const Bounds& b, Vec3& mn, Vec3& mx) {
        for (int c = 0; c < 8; ++c) {
            // The bits of c pick the signs: c = 5 is the corner (+, -, +).
            const Vec3 corner = b.center + b.extents * Vec3((c & 1) ? 1 : -1, (c & 2) ? 1 : -1, (c & 4) ? 1 : -1);
            const Vec3 q = Vec3(view * Vec4(corner, 1));
            mn = glm::min(mn, q), mx = glm::max(mx, q);
        }
    };
    // What is seen receives; only the opaque part is worth a shadow.
    for (const DrawItem& it : pass.items)
        if (it.queue < 2500) grow(TransformBounds(it.mesh->bounds(), it.model), lo, hi);
    // No opaque draw in sight, so nothing receives. Written as a negation so that NaN also stops
    // here.
    if (!(lo.x <= hi.x)) return;
    // Only what the camera sees within reach needs the map's detail: a long counter or floor
    // would otherwise spread it thin.
    {
        constexpr float kShadowDistance = 25.0f;
        const Mat4 toWorld = glm::inverse(pass.projection * pass.view);
        Vec3 flo(1e30f), fhi(-1e30f);
        for (int c = 0; c < 4; ++c) {
            const float x = (c & 1) ? 1.0f : -1.0f, y = (c & 2) ? 1.0f : -1.0f;
            Vec4 n = toWorld * Vec4(x, y, -1, 1), f = toWorld * Vec4(x, y, 1, 1);
            const Vec3 nw = Vec3(n) / n.w, fw = Vec3(f) / f.w;
            const float zn = (pass.view * Vec4(nw, 1)).z, zf = (pass.view * Vec4(fw, 1)).z;
            // Pulls the far corner back to the shadow distance: near 1 and far 101 give (25 - 1) /
            // 100 = 0.24 of the way along the edge. A far plane closer than 25 gives 1, the full
            // edge.
            const float t = zf > zn ? std::clamp((kShadowDistance - zn) / (zf - zn), 0.0f, 1.0f) : 1.0f;
            for (const Vec3& w : {nw, nw + (fw - nw) * t}) {
                const Vec3 q = Vec3(view * Vec4(w, 1));
                flo = glm::min(flo, q), fhi = glm::max(fhi, q);
            }
        }
        // Only the footprint across the light is cut; the depth range keeps the full receivers.
        lo.x = std::max(lo.x, flo.x), lo.y = std::max(lo.y, flo.y);
        hi.x = std::min(hi.x, fhi.x), hi.y = std::min(hi.y, fhi.y);
        if (!(lo.x < hi.x) || !(lo.y < hi.y)) return;
    }
    Vec3 casterLo = lo, casterHi = hi;
    // Same camera mask as the visible draws but no frustum test, because a caster out of view can
    // still throw a shadow into it. Only renderers are walked, so queued draws receive shadows
    // without casting them.
    for (Renderer* r : renderers) {
        const int layer = r->gameObject()->layer();
        if (!LayerIn(cam.cullingMask, layer) || !(l.cullingMask == -1 || LayerIn(l.cullingMask, layer))) continue;
        const Mesh* mesh = r->DrawnMesh();
        if (!mesh) continue;
        const Mat4 model = r->transform()->localToWorldMatrix();
        auto mats = r->sharedMaterials();
        Vec3 mn(1e30f), mx(-1e30f);
        grow(TransformBounds(mesh->bounds(), model), mn, mx);
        // Outside the receivers' footprint across the light, nothing it could shade is seen.
        if (mx.x < lo.x || mn.x > hi.x || mx.y < lo.y || mn.y > hi.y || mn.z > hi.z) continue;
        bool added = false;
        for (int s = 0; s < mesh->subMeshCount(); ++s) {
            const Material* m = mats.empty() ? nullptr : mats[std::min<size_t>(s, mats.size() - 1)];
            if (!m || m->renderQueue() >= 2500 || mesh->GetTriangles(s).empty()) continue;
            // The zeros are view depth, sorting order and light set, which matter only for the
            // camera's own items.
            pass.shadow.casters.push_back({mesh, s, m, model, m->renderQueue(), 0, 0, 0});
            added = true;
        }
        if (added) casterLo = glm::min(casterLo, mn), casterHi = glm::max(casterHi, mx);
    }
    if (pass.shadow.casters.empty()) return;
    // A margin so receivers at the rim do not fall on the map's edge: a 20 by 10 footprint gets
    // 0.05 * 20 + 0.01 = 1.01.
    const float pad = 0.05f * std::max(hi.x - lo.x, hi.y - lo.y) + 0.01f;
    // The near plane moves toward the light to include casters in front of the receivers; the far
    // plane stops at the last receiver, as nothing behind it can shade what is seen.
    const Mat4 proj = glm::orthoLH_NO(lo.x - pad, hi.x + pad, lo.y - pad, hi.y + pad, casterLo.z - pad, hi.z + pad);
    pass.shadow.light = light;
    pass.shadow.viewProjection = proj * view;
    pass.shadow.soft = l.shadows == LightShadows::Soft;
    pass.shadow.strength = l.shadowStrength;
}

CameraPass RenderSystem::BuildPass(Camera& cam, const std::vector<Renderer*>& renderers) {
    CameraPass pass;
    pass.view = cam.worldToCameraMatrix();
    pass.projection = cam.projectionMatrix();
    pass.pixelRect = cam.pixelRect();
    pass.clearFlags = cam.clearFlags;
    pass.background = cam.backgroundColor;
    pass.target = cam.targetTexture.get();
    pass.cameraPosition = cam.transform()->position();
    pass.ambient = ambientLight;
    // A back end that draws nothing needs only the camera and clear settings above.
    if (!_backend->draws()) return pass;

    // Each layer's lights are picked once a pass, so a draw only carries an index.
    for (Light* l : LiveRegistry<Light>::All()) {
        // Registry order decides which lights win when more than kMaxLightsPerDraw reach a layer,
        // and which directional light gets the shadow.
        pass.lights.push_back({l->type, l->transform()->position(), l->transform()->forward(), l->color, l->intensity,
                               l->range, l->cullingMask, l->shadows, std::clamp(l->shadowStrength, 0.0f, 1.0f)});
    }
    std::array<int, Layers::kCount + 1> setOfLayer{};  // the last: layers out of range, lit by "every layer" only
    for (int layer = 0; layer <= Layers::kCount; ++layer) {
        LightSet set;
        for (size_t i = 0; i < pass.lights.size() && set.count < kMaxLightsPerDraw; ++i)
            if (pass.lights[i].cullingMask == -1 || LayerIn(pass.lights[i].cullingMask, layer))
                set.index[static_cast<size_t>(set.count++)] = static_cast<int>(i);
        // Layers lit alike share a set. When none is found, the distance to end() equals the old
        // size, which is the index the push_back then fills.
        auto found = std::find(pass.lightSets.begin(), pass.lightSets.end(), set);
        setOfLayer[static_cast<size_t>(layer)] = static_cast<int>(found - pass.lightSets.begin());
        if (found == pass.lightSets.end()) pass.lightSets.push_back(set);
    }
    auto lightSetFor = [&](int layer) {
        return setOfLayer[static_cast<size_t>(layer >= 0 && layer < Layers::kCount ? layer : Layers::kCount)];
    };

    Frustum frustum(pass.projection * pass.view);
    for (Renderer* r : renderers) {
        const int layer = r->gameObject()->layer();
        if (!LayerIn(cam.cullingMask, layer)) continue;
        const Mesh* mesh = r->DrawnMesh();
        if (!mesh) continue;
        Mat4 model = r->transform()->localToWorldMatrix();
        if (!frustum.Sees(TransformBounds(mesh->bounds(), model))) continue;
        // One depth for the whole mesh, from its centre, so all its sub-meshes sort together.
        float depth = (pass.view * model * Vec4(mesh->bounds().center, 1.0f)).z;
        auto mats = r->sharedMaterials();
        const int lights = lightSetFor(layer);
        for (int s = 0; s < mesh->subMeshCount(); ++s) {
            // Sub-meshes past the material list draw with the last material.
            const Material* m = mats.empty() ? nullptr : mats[std::min<size_t>(s, mats.size() - 1)];
            if (!m || mesh->GetTriangles(s).empty()) continue;
            pass.items.push_back({mesh, s, m, model, m->renderQueue(), depth, r->sortingOrder, lights});
        }
    }
    for (const QueuedDraw& q : _queued) {
        const Mesh* mesh = q.mesh.get();
        const Material* m = q.material.get();
        // The mesh or material may have been destroyed since it was queued; its Ref is then null.
        if (!mesh || !m || !LayerIn(cam.cullingMask, q.layer)) continue;
        if (!frustum.Sees(TransformBounds(mesh->bounds(), q.model))) continue;
        float depth = (pass.view * q.model * Vec4(mesh->bounds().center, 1.0f)).z;
        for (int s = 0; s < mesh->subMeshCount(); ++s)
            if (!mesh->GetTriangles(s).empty())
                pass.items.push_back({mesh, s, m, q.model, m->renderQueue(), depth, 0, lightSetFor(q.layer)});
    }
    // Must come after lights and items are filled, since the fit reads both.
    FitShadow(pass, cam, renderers);
    // Below queue 2500 equal queues compare as equal, so the stable sort keeps collection order.
    // From 2500 up, sortingOrder goes first, then distance: depths 9 and 5 draw as 9, 5, and an
    // item of higher order follows both.
    std::stable_sort(pass.items.begin(), pass.items.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.queue < 2500) return false;
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        return a.viewDepth > b.viewDepth;  // far to near for blending
    });
    return pass;
}

void RenderSystem::RenderFrame() {
    ++_frame;
    auto cams = Camera::allCameras();
    UpdateVisibility(cams);
    if (_drawOnlyWhenAsked && !_drawAsked) {
        // Skipped frames must drop their queued draws too, or they would pile up and appear in a
        // later picture.
        _queued.clear();
        return;
    }
    // One request pays for one drawn frame.
    _drawAsked = false;
    _backend->BeginFrame(_screenW, _screenH);
    std::vector<Renderer*> renderers;
    if (_backend->draws())
        renderers = LiveRegistry<Renderer>::All();
    for (Camera* c : cams) _backend->RenderCamera(BuildPass(*c, renderers));
    // The interface goes over every camera, as the UI laid it out this frame.
    _backend->DrawUI(UIDrawList::Current(), _screenW, _screenH);
    _queued.clear();
}

void RenderSystem::QueueDraw(const Mesh* mesh, const Mat4& model, const Material* material, int layer) {
    _queued.push_back({const_cast<Mesh*>(mesh), const_cast<Material*>(material), model, layer});
}

// Draws at once, outside RenderFrame. It leaves the queue alone, so draws queued so far show up
// here and again in the frame's own passes.
void RenderSystem::RenderCamera(Camera& cam) {
    std::vector<Renderer*> renderers;
    if (_backend->draws())
        renderers = LiveRegistry<Renderer>::All();
    _backend->RenderCamera(BuildPass(cam, renderers));
}

std::vector<Color32> RenderSystem::ReadScreen() { return _backend->ReadScreen(_screenW, _screenH); }

// Hands out the first free pooled texture whose size, depth and format all match, or adds a new
// one. The pool keeps ownership.
RenderTexture* RenderSystem::GetTemporary(int w, int h, int depth, int format) {
    for (auto& t : _pool) {
        if (!t->_inUse && t->width() == w && t->height() == h && t->depth() == depth &&
            static_cast<int>(t->format()) == format) {
            t->_inUse = true;
            // The texture may have been released while it was pooled, so its pixels are made sure
            // of here.
            t->Create();
            return t.get();
        }
    }
    auto t = std::make_unique<RenderTexture>(w, h, depth, static_cast<RenderTextureFormat>(format));
    t->set_name("TempBuffer " + std::to_string(_pool.size()));
    t->_temporary = true;
    t->_inUse = true;
    t->Create();
    _pool.push_back(std::move(t));
    // Stays valid when the vector grows, because the pool holds pointers rather than the textures.
    return _pool.back().get();
}

// Gives the texture back without destroying it. Null is ignored; a foreign or already returned
// texture only logs a warning, which reads its name, so the pointer must still be live.
void RenderSystem::ReleaseTemporary(RenderTexture* rt) {
    if (!rt) return;
    auto it = std::find_if(_pool.begin(), _pool.end(), [&](auto& t) { return t.get() == rt; });
    if (it == _pool.end()) {
        Log::Warning("RenderTexture.ReleaseTemporary: {} was not handed out by GetTemporary", rt->name());
        return;
    }
    if (!rt->_inUse) {
        Log::Warning("RenderTexture.ReleaseTemporary: {} was already released", rt->name());
        return;
    }
    rt->_inUse = false;
    rt->_releasedFrame = _frame;
    // Otherwise later reads and draws would go to a texture that may be handed to someone else.
    if (RenderTexture::active() == rt) RenderTexture::set_active(nullptr);
}

void RenderSystem::TrimPool() {
    // Released in frame 100, a texture survives through frame 115 and is freed in 116. Those in
    // use are kept however old.
    std::erase_if(_pool, [&](auto& t) { return !t->_inUse && _frame - t->_releasedFrame > kPoolKeepFrames; });
}

RT_ENGINE_MODULE("Render", Install);

}  // namespace rt
