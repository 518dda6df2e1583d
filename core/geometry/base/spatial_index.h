#pragma once
#include <cstdint>
#include <vector>

#include "core/geometry/base/vec.h"

namespace kz {

// A uniform grid over a vector of boxes. Each cell lists the boxes that touch it (held as one
// flat item array with a start offset per cell); boxes that touch more than 256 cells go to the
// oversize list, which every query tests. A query reports each item once, ascending, without
// clearing a visited set: every box remembers the stamp of the last query that saw it.
struct SpatialIndex {
    double originX = 0, originY = 0; // minimum corner of the valid boxes
    double cell = 1;                 // side of a square cell
    int32_t columns = 0, rows = 0;   // 0 columns: nothing can be found
    std::vector<int32_t> cellStart;  // columns * rows + 1 offsets into cellItems
    std::vector<int32_t> cellItems;  // per cell (column + row * columns), ascending
    std::vector<int32_t> oversize;
    std::vector<Box> boxes; // item i is box i
    bool built = false;
    std::vector<uint32_t> marks;
    uint32_t stamp = 0;

    // Takes the boxes over; invalid boxes stay items but are never found.
    void build(std::vector<Box> items);
    // Clears out and fills it with the items whose box overlaps r (touching counts), ascending.
    // Nothing when the grid is empty or r is not valid.
    void query(const Box& r, std::vector<int32_t>& out);
    // floor((x - originX) / cell) clamped to the grid; likewise in y.
    int32_t cellX(double x) const;
    int32_t cellY(double y) const;
};

} // namespace kz
