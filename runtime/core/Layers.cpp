/*
 * Keeps one process-wide table in which a name's position is its layer number, and turns names
 * into numbers and bit masks. Lookups and Define share that table, built on first use, and GetMask
 * resolves its names through NameToLayer.
 */
#include "runtime/core/Layers.h"

#include <array>

#include "runtime/core/Log.h"

namespace rt {
namespace {

std::array<std::string, Layers::kCount>& Names() {
    static std::array<std::string, Layers::kCount> names = [] {
        std::array<std::string, Layers::kCount> n;
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        // The game's own layers.
        n[8] = "AquaMain";
        n[9] = "AquaBlur";
        n[10] = "KitchenMain";
        n[11] = "Completion";
        n[12] = "Syncope";
        return n;
    }();
    return names;
}

}  // namespace

int Layers::NameToLayer(std::string_view name) {
    // Unnamed entries hold empty strings, so without this check an empty name would match index 3,
    // the first gap.
    if (name.empty()) return -1;
    const auto& n = Names();
    for (int i = 0; i < kCount; ++i)
        if (n[static_cast<size_t>(i)] == name) return i;
    return -1;
}

std::string Layers::LayerToName(int layer) {
    if (layer < 0 || layer >= kCount) return {};
    return Names()[static_cast<size_t>(layer)];
}

bool Layers::Define(int layer, std::string_view name) {
    if (layer < 0 || layer >= kCount || name.empty()) {
        Log::Warning("Layers: cannot name layer {} \"{}\"", layer, name);
        return false;
    }
    // A name may belong to one index only, or NameToLayer would hide the higher one.
    int existing = NameToLayer(name);
    if (existing >= 0 && existing != layer) {
        Log::Warning("Layers: \"{}\" already names layer {}", name, existing);
        return false;
    }
    Names()[static_cast<size_t>(layer)] = std::string(name);
    return true;
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    unsigned mask = 0;
    for (auto n : names) {
        int l = Layers::NameToLayer(n);
        if (l < 0) {
            Log::Warning("LayerMask: no layer is named \"{}\"", n);
            continue;
        }
        // Unsigned, so that layer 31 can be shifted into the top bit. "Water" and "UI" give 16 +
        // 32 = 48.
        mask |= 1u << l;
    }
    return static_cast<int>(mask);
}

}  // namespace rt
