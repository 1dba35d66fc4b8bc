/*
 * Builds the small object trees the UI tests start from: a canvas, then rectangles or images under
 * it.
 */
#pragma once
#include <string>

#include "runtime/core/GameObject.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/RectTransform.h"

namespace uitest {

inline rt::GameObject* MakeCanvas(int sortingOrder = 0, const char* name = "Canvas") {
    auto* go = rt::GameObject::Create(name);
    go->AddComponent<rt::RectTransform>();
    go->AddComponent<rt::Canvas>()->sortingOrder = sortingOrder;
    return go;
}

// An element under `parent` placed at `pos` (centre, pivot 0.5) with `size`, anchored at the
// parent's centre.
inline rt::GameObject* MakeRect(rt::GameObject* parent, const std::string& name, rt::Vec2 pos, rt::Vec2 size) {
    auto* go = rt::GameObject::Create(name);
    go->transform()->SetParent(parent->transform(), false);
    // Anchors and pivot keep the component's defaults. A test that needs others sets them
    // afterwards and then the position again, as ScrollFixture does.
    auto* rt = go->AddComponent<rt::RectTransform>();
    rt->set_sizeDelta(size);
    rt->set_anchoredPosition(pos);
    return go;
}

// Returns the component, not the object; children are added through its gameObject().
inline rt::Image* MakeImage(rt::GameObject* parent, const std::string& name, rt::Vec2 pos, rt::Vec2 size) {
    return MakeRect(parent, name, pos, size)->AddComponent<rt::Image>();
}

}  // namespace uitest
