#pragma once
#include <vector>

#include "runtime/core/Engine.h"
#include "runtime/core/Ref.h"
#include "runtime/ui/UIDrawList.h"
#include "runtime/ui/UIRect.h"

namespace rt {

class Canvas;
class Graphic;

// The interface's per-engine state: the enabled canvases, this frame's draw list, and the
// walk that lays out, draws and hit-tests every canvas in the same order.
class UISystem : public EngineService {
public:
    static UISystem& Get();

    struct Drawn {
        Graphic* graphic;
        UIRect clip;
        bool clipped;
        int sortingOrder;
    };

    void Register(Canvas* c);
    void Unregister(Canvas* c);
    void UpdateCanvases();
    // Every live graphic, back to front.
    std::vector<Drawn> Collect() const;
    void BuildDrawList();

    UIDrawList drawList;
    Vec2 screen{1280, 720};

private:
    std::vector<Ref<Canvas>> _canvases;
};

}  // namespace rt
