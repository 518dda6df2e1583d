#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/geometry/base/vec.h"

namespace kz {

// A uniform grid over a vector of boxes. Each cell lists the boxes that touch it (held as one
// flat item array with a start offset per cell); boxes that touch more than 256 cells go to the
// oversize list, which every query tests. A query reports each item once, ascending, without
// clearing a visited set: every box remembers the stamp of the last query that saw it, or, for a
// query that meets a large share of the items, one bit per item, read back in item order.
struct SpatialIndex {
    double originX = 0, originY = 0; // minimum corner of the valid boxes
    double cell = 1;                 // side of a square cell
    int32_t columns = 0, rows = 0;   // 0 columns: nothing can be found
    std::vector<int32_t> cellStart;  // columns * rows + 1 offsets into cellItems
    std::vector<int32_t> cellItems;  // per cell (column + row * columns), ascending; items past the end are skipped
    std::vector<int32_t> oversize;
    // Items given a box that leaves the cells they are listed in (update), ascending: every query
    // tests them, like the oversize ones.
    std::vector<int32_t> moved;
    std::vector<Box> boxes; // item i is box i
    Box extent;             // of the valid boxes at the build
    bool built = false;
    std::vector<uint32_t> marks;
    uint32_t stamp = 0;
    std::vector<uint64_t> found; // one bit per item, all clear between queries

    // Takes the boxes over; invalid boxes stay items but are never found. The lists kept per item
    // get room for appendRoom(items) more, reserved once here (the boxes without a copy when the
    // caller reserved that room), so that appending before the grid asks to be built again never
    // moves them.
    void build(std::vector<Box> items);
    // Items that can be appended to a grid of n before the moved ones outgrow movedFit, and some.
    static size_t appendRoom(size_t n) { return 512 + n / 512; }
    // Gives item i (an item of the build) box b without building again; a query then finds what
    // it would find after a build over the boxes as they now are. False when the grid should be
    // built again (the moved items grew too many to test on every query, or the grid has no
    // cells): box b is taken all the same.
    bool update(int32_t i, const Box& b);
    // Adds an item at the end with box b without building again (tested by every query, like a
    // moved one). False when the grid should be built again, as for update: b is taken all the same.
    bool append(const Box& b);
    // Leaves out the items from n on (a list shortened at its end) without building again.
    void truncate(size_t n);
    // Clears out and fills it with the items whose box overlaps r (touching counts), ascending.
    // Nothing when the grid is empty or r is not valid.
    void query(const Box& r, std::vector<int32_t>& out);
    // The moved items are still few enough to test on every query.
    bool movedFit() const;
    // floor((x - originX) / cell) clamped to the grid; likewise in y.
    int32_t cellX(double x) const;
    int32_t cellY(double y) const;
};

} // namespace kz
