/*
 * Lays out the canvases on the screen and flattens their trees into one ordered list of quads.
 * Canvases add themselves to UISystem when enabled. In the input phase the layout runs first, so
 * that the event system works on current positions; in the render phase it runs again and
 * BuildDrawList follows. Layout and collection both start at root canvases and walk down the
 * Transform tree, reaching nested canvases on the way. The screen size is one value shared by all
 * canvases, put back to its default by an application reset.
 */
#include "runtime/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "runtime/core/Application.h"
#include "runtime/core/GameObject.h"
#include "runtime/core/Log.h"
#include "runtime/core/Transform.h"
#include "runtime/ui/CanvasScaler.h"
#include "runtime/ui/ContentSizeFitter.h"
#include "runtime/ui/EventSystem.h"
#include "runtime/ui/Graphic.h"
#include "runtime/ui/LayoutGroup.h"
#include "runtime/ui/RectMask2D.h"
#include "runtime/ui/RectTransform.h"
#include "runtime/ui/UISystem.h"

namespace rt {
namespace {

Vec2& ScreenSize() {
    static Vec2 s{1280, 720};
    return s;
}

// Works from parent to child: an object's rect, fitters and groups are done before its children
// are visited, so a child's rect is applied after its parent's layout. An inactive object ends the
// walk for its whole subtree.
void UpdateTree(Transform* t) {
    GameObject* go = t->gameObject();
    if (!go->activeInHierarchy()) return;
    if (auto* rt = go->GetComponent<RectTransform>()) rt->Apply();
    for (auto* fitter : go->GetComponents<ContentSizeFitter>())
        if (fitter->isActiveAndEnabled()) fitter->SetLayout();
    for (auto* group : go->GetComponents<LayoutGroup>())
        if (group->isActiveAndEnabled()) group->SetLayout();
    for (Transform* child : t->children()) UpdateTree(child);
}

// Graphics that are sorted together. seq is the bucket's index at creation and breaks ties between
// equal orders.
struct Bucket {
    int order;
    size_t seq;
    std::vector<UISystem::Drawn> items;
};

// Visits parents before children, so a child is drawn over its parent. clip, clipped and bucket
// are passed by value, so a change made here reaches this subtree but not the siblings. The bucket
// is an index because push_back may move the elements.
void Walk(Transform* t, UIRect clip, bool clipped, std::vector<Bucket>& buckets, size_t bucket, bool root) {
    GameObject* go = t->gameObject();
    if (!go->activeInHierarchy()) return;
    // Collect has already checked the root's own canvas and opened its bucket.
    if (!root)
        if (auto* nested = go->GetComponent<Canvas>()) {
            // A disabled nested canvas hides its whole subtree, whereas a disabled mask or graphic
            // is only skipped.
            if (!nested->enabled()) return;
            if (nested->overrideSorting) {
                buckets.push_back({nested->sortingOrder, buckets.size(), {}});
                bucket = buckets.size() - 1;
            }
        }
    // Done before the graphics are gathered, so a mask also clips graphics on its own object.
    // Nested masks narrow the clip further.
    if (auto* mask = go->GetComponent<RectMask2D>(); mask && mask->isActiveAndEnabled())
        if (auto* rt = go->GetComponent<RectTransform>()) {
            UIRect r = rt->ScreenRect();
            clip = clipped ? clip.Intersect(r) : r;
            clipped = true;
        }
    for (auto* g : go->GetComponents<Graphic>())
        if (g->isActiveAndEnabled()) buckets[bucket].items.push_back({g, clip, clipped, buckets[bucket].order});
    for (Transform* child : t->children()) Walk(child, clip, clipped, buckets, bucket, false);
}

}  // namespace

// --- Canvas ---

float Canvas::scaleFactor() const {
    if (!isRootCanvas()) return rootCanvas()->scaleFactor();
    return _scaleFactor;
}
void Canvas::set_scaleFactor(float s) {
    // canvasSize divides by this factor, so zero, negative and non-finite values are refused and
    // the previous one stays.
    if (!std::isfinite(s) || s <= 0) {
        Log::Warning("Canvas {}: scale factor {} refused", gameObject()->name(), s);
        return;
    }
    _scaleFactor = s;
}

bool Canvas::isRootCanvas() const {
    Transform* p = transform()->parent();
    return !p || !p->gameObject()->GetComponentInParent<Canvas>(true);
}

// Goes all the way up rather than stopping at the first hit, so the topmost canvas wins; without
// one above, the result is this canvas.
Canvas* Canvas::rootCanvas() const {
    const Canvas* c = this;
    for (Transform* p = transform()->parent(); p; p = p->parent())
        if (auto* up = p->gameObject()->GetComponent<Canvas>()) c = up;
    return const_cast<Canvas*>(c);
}

// A 1280 × 720 screen at scale factor 2 gives 640 × 360 units.
Vec2 Canvas::canvasSize() const { return screenSize() / scaleFactor(); }

UIRect Canvas::pixelRect() const { return {0, 0, screenSize().x, screenSize().y}; }

Vec2 Canvas::screenSize() { return ScreenSize(); }
void Canvas::SetScreenSize(int width, int height) {
    if (width <= 0 || height <= 0) {
        Log::Warning("Canvas: screen size {}x{} refused", width, height);
        return;
    }
    ScreenSize() = {static_cast<float>(width), static_cast<float>(height)};
}

void Canvas::ForceUpdateCanvases() {
    if (Engine::HasCurrent()) UISystem::Get().UpdateCanvases();
}

// Puts the transform at the middle of the screen, (640, 360) for 1280 × 720. It reads _scaleFactor
// directly, which is right for root canvases only. Values that already match are not set again.
void Canvas::PlaceOnScreen() {
    Vec2 s = screenSize();
    Transform* t = transform();
    Vec3 pos(s.x * 0.5f, s.y * 0.5f, 0);
    Vec3 scale(_scaleFactor, _scaleFactor, _scaleFactor);
    if (t->localPosition() != pos) t->set_localPosition(pos);
    if (t->localScale() != scale) t->set_localScale(scale);
    if (t->localRotation() != Quat(1, 0, 0, 0)) t->set_localRotation(Quat(1, 0, 0, 0));
}

void Canvas::OnEnable() { UISystem::Get().Register(this); }
void Canvas::OnDisable() {
    if (Engine::HasCurrent()) UISystem::Get().Unregister(this);
}

RT_REGISTER_COMPONENT(Canvas);
// Scroll views in scene files clip their pages.
RT_REGISTER_COMPONENT(RectMask2D);

// --- UISystem ---

UISystem& UISystem::Get() { return Engine::Current().Service<UISystem>(); }

void UISystem::Register(Canvas* c) {
    // Removing it first prevents duplicates and moves a canvas that is enabled again to the end,
    // which sets its place among equal sorting orders.
    Unregister(c);
    _canvases.emplace_back(c);
}
void UISystem::Unregister(Canvas* c) {
    std::erase_if(_canvases, [&](const Ref<Canvas>& r) { return r.get() == c || !r; });
}

void UISystem::UpdateCanvases() {
    // Iterates over a copy, since a canvas enabled or disabled during layout changes _canvases.
    auto canvases = _canvases;
    for (auto& ref : canvases) {
        Canvas* c = ref.get();
        if (!c || !c->isActiveAndEnabled() || !c->isRootCanvas()) continue;
        // The scaler must run before PlaceOnScreen, which copies the scale factor into the
        // transform.
        if (auto* scaler = c->GetComponent<CanvasScaler>(); scaler && scaler->isActiveAndEnabled()) scaler->Handle();
        c->PlaceOnScreen();
        UpdateTree(c->transform());
    }
}

std::vector<UISystem::Drawn> UISystem::Collect() const {
    std::vector<Bucket> buckets;
    for (auto& ref : _canvases) {
        Canvas* c = ref.get();
        if (!c || !c->isActiveAndEnabled() || !c->isRootCanvas()) continue;
        buckets.push_back({c->sortingOrder, buckets.size(), {}});
        Walk(c->transform(), {}, false, buckets, buckets.size() - 1, true);
    }
    // Roots created with orders 0, 5 and 0 come out as first, third, second.
    std::stable_sort(buckets.begin(), buckets.end(), [](const Bucket& a, const Bucket& b) {
        return a.order != b.order ? a.order < b.order : a.seq < b.seq;
    });
    std::vector<Drawn> out;
    for (auto& b : buckets) out.insert(out.end(), b.items.begin(), b.items.end());
    return out;
}

void UISystem::BuildDrawList() {
    auto& quads = drawList.mutable_quads();
    quads.clear();
    for (auto& d : Collect()) {
        // Populate appends to the shared list, so the quads from this index on belong to this
        // graphic and get its clip.
        size_t first = quads.size();
        d.graphic->Populate(quads);
        for (size_t i = first; i < quads.size(); ++i) {
            quads[i].clip = d.clip;
            quads[i].clipped = d.clipped;
        }
    }
}

const UIDrawList& UIDrawList::Current() {
    static const UIDrawList empty;
    if (!Engine::HasCurrent()) return empty;
    return UISystem::Get().drawList;
}

namespace {
void Install(Engine& e) {
    e.Service<UISystem>();
    e.AddHook(Phase::Input, [] { UISystem::Get().UpdateCanvases(); }, -50);
    e.AddHook(Phase::Input, [] { EventSystem::current().Process(); }, 0);
    e.AddHook(Phase::Render, [] {
        auto& ui = UISystem::Get();
        ui.UpdateCanvases();
        ui.BuildDrawList();
    }, -50);
}
RT_ENGINE_MODULE("UI", Install);
const bool kReset = Application::AddResetHook([] { ScreenSize() = {1280, 720}; });
}  // namespace

}  // namespace rt
