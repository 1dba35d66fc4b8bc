/*
 * Rebuilds the grid as a counting sort: hash the chosen points to cells, count them, turn the
 * counts into start offsets, then place the point numbers.
 */
#include "runtime/particles/SpatialHash.h"

#include <algorithm>

namespace rt {

void SpatialHash::Build(const std::vector<Vec3>& points, const std::vector<int>& indices, float cellSize) {
    _cell = std::max(cellSize, 1e-5f);
    _inv = 1.0f / _cell;
    const size_t n = indices.size();
    uint32_t want = 64;
    while (want < n * 4) want <<= 1;
    if (want > _tableSize) _tableSize = want;  // never shrinks: no reallocation in steady state
    // Ends at 32 minus log2 of the table size: 64 cells give 26, so a hash keeps its top 6 bits, 0
    // to 63.
    _shift = 32;
    for (uint32_t s = _tableSize; s > 1; s >>= 1) --_shift;
    _start.assign(_tableSize + 1, 0);
    _sorted.resize(n);
    _cellOf.resize(n);
    for (size_t k = 0; k < n; ++k) {
        const Vec3& p = points[static_cast<size_t>(indices[k])];
        uint32_t h = Hash(Cell(p.x), Cell(p.y), Cell(p.z));
        _cellOf[k] = h;
        ++_start[h + 1];
    }
    for (uint32_t i = 1; i <= _tableSize; ++i) _start[i] += _start[i - 1];
    // Stable fill: the cursor of each cell walks from its start.
    for (size_t k = 0; k < n; ++k) _sorted[_start[_cellOf[k]]++] = indices[k];
    // The fill left each cursor at the next cell's start, so moving them up one slot restores the
    // starts.
    for (uint32_t i = _tableSize; i > 0; --i) _start[i] = _start[i - 1];
    _start[0] = 0;
}

}  // namespace rt
