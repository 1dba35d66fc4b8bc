#pragma once
#include <cstdint>
#include <memory>

#include "runtime/physics/PhysicsMesh.h"

namespace rt::testing {

// A bumpy mesh floor of `cells` x `cells` squares, `size` metres across, at about y = 0: the
// kind of floor a pile of kitchen pieces settles on (shared by the pile test and its benchmark).
inline std::shared_ptr<PhysicsMesh> BumpyFloor(int cells, float size) {
    auto m = std::make_shared<PhysicsMesh>();
    for (int z = 0; z <= cells; ++z)
        for (int x = 0; x <= cells; ++x)
            m->positions.push_back({(x / float(cells) - 0.5f) * size, 0.02f * ((x + z) % 3), (z / float(cells) - 0.5f) * size});
    for (int z = 0; z < cells; ++z)
        for (int x = 0; x < cells; ++x) {
            uint32_t a = z * (cells + 1) + x, b = a + 1, c = a + cells + 1, d = c + 1;
            m->indices.insert(m->indices.end(), {a, c, b, b, c, d});
        }
    return m;
}

}  // namespace rt::testing
