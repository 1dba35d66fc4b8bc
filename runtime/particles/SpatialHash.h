#pragma once
#include <cmath>
#include <cstdint>
#include <vector>

#include "runtime/core/Math.h"

namespace rt {

// Neighbour search by hashed grid cells: points are counting-sorted into cells of `cellSize`, so a
// query visits the 27 cells around a point. Storage grows to the largest point count and is then
// reused: a rebuild of the same size does not allocate. Results are in ascending point order per
// cell, so a walk over neighbours is deterministic.
class SpatialHash {
public:
    // `indices` lists which entries of `points` take part.
    void Build(const std::vector<Vec3>& points, const std::vector<int>& indices, float cellSize);

    // Calls fn(j) for every indexed point in the cells around p (a superset of those within
    // cellSize of p).
    template <typename F>
    void ForEachNear(const Vec3& p, F&& fn) const {
        if (_tableSize == 0) return;
        int cx = Cell(p.x), cy = Cell(p.y), cz = Cell(p.z);
        for (int dz = -1; dz <= 1; ++dz)
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    uint32_t h = Hash(cx + dx, cy + dy, cz + dz);
                    for (uint32_t k = _start[h]; k < _start[h + 1]; ++k) fn(_sorted[k]);
                }
    }
    float cellSize() const { return _cell; }

private:
    int Cell(float v) const { return static_cast<int>(std::floor(v * _inv)); }
    uint32_t Hash(int x, int y, int z) const {
        uint32_t h = static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u ^
                     static_cast<uint32_t>(z) * 83492791u;
        // Fibonacci hashing: the high bits of the product spread neighbouring cells apart.
        return (h * 2654435769u) >> _shift;
    }

    float _cell = 1, _inv = 1;
    uint32_t _tableSize = 0;
    uint32_t _shift = 32;
    std::vector<uint32_t> _start;   // _tableSize + 1
    std::vector<int> _sorted;
    std::vector<uint32_t> _cellOf;  // per indexed point
};

}  // namespace rt
