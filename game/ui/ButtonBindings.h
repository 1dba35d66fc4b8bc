#pragma once
#include <functional>
#include <vector>

#include "runtime/core/Ref.h"
#include "runtime/ui/Button.h"

namespace sushi {

// The click listeners a handler put on its scene's buttons, taken off again together (a button
// may outlive the handler, or go first).
class ButtonBindings {
public:
    ButtonBindings() = default;
    ButtonBindings(const ButtonBindings&) = delete;
    ButtonBindings& operator=(const ButtonBindings&) = delete;
    ~ButtonBindings() { Clear(); }

    void Add(const rt::Ref<rt::Button>& button, std::function<void()> onClick) {
        if (auto* b = button.get()) _bindings.push_back({button, b->onClick.Add(std::move(onClick))});
    }
    void Clear() {
        for (auto& b : _bindings)
            if (auto* button = b.button.get()) button->onClick.Remove(b.id);
        _bindings.clear();
    }

private:
    struct Binding {
        rt::Ref<rt::Button> button;
        int id;
    };
    std::vector<Binding> _bindings;
};

}  // namespace sushi
