#pragma once
#include <initializer_list>
#include <string>
#include <string_view>

namespace rt {

// The 32 object layers by name. Physics queries and cameras select objects by layer masks.
// Index 0 is "Default"; the built-in names and the game's own are defined from the start, and
// content may name more of the free indices.
class Layers {
public:
    static constexpr int kCount = 32;
    static constexpr int kDefault = 0;
    static constexpr int kIgnoreRaycast = 2;

    // -1 when no layer has that name.
    static int NameToLayer(std::string_view name);
    // "" for an unnamed or out-of-range layer.
    static std::string LayerToName(int layer);
    // Names a free index; refused (false, a warning) for a bad index or a name already taken
    // by another index. Renaming an index to its own name is accepted.
    static bool Define(int layer, std::string_view name);
};

// A set of layers as bits: layer i is bit (1 << i).
struct LayerMask {
    int value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(int v) : value(v) {}
    constexpr operator int() const { return value; }
    constexpr bool Contains(int layer) const {
        return layer >= 0 && layer < Layers::kCount && (static_cast<unsigned>(value) & (1u << layer)) != 0;
    }

    // The mask of the named layers; unknown names are skipped with a warning.
    static int GetMask(std::initializer_list<std::string_view> names);
    static int NameToLayer(std::string_view name) { return Layers::NameToLayer(name); }
    static std::string LayerToName(int layer) { return Layers::LayerToName(layer); }

    static constexpr int kAll = -1;
    // Everything except "Ignore Raycast": what a ray cast sees unless told otherwise.
    static constexpr int kDefaultRaycastLayers = ~(1 << Layers::kIgnoreRaycast);
};

}  // namespace rt
