#pragma once
#include <cstdint>
#include <cstddef>
#include <vector>

#include "core/geometry/base/vec.h"

namespace kz {

// The first point of a growing list within `snap` of a query point (plan distance
// sqrt(dx^2 + dy^2) <= snap), as a scan of the list in order finds it, not the nearest. Points go
// into square cells of at least twice snap, so that a query looks at the 3 x 3 cells around it;
// a snap that is negative, not a number or infinite is answered by the scan itself. A point with
// a coordinate that is not finite is never within a finite snap and stays out of the cells.
class DrnPointGrid {
public:
    // span: the largest coordinate magnitude the points will have; it keeps cell numbers in range.
    // capacity: how many points will be added (the table is sized once for them).
    DrnPointGrid(double snap, double span, size_t capacity);
    // Index of the first point within snap, -1 when none.
    int32_t find(Vec2 p) const;
    // Appends the point with the next index.
    void add(Vec2 p);

private:
    struct Cell {
        int64_t i = 0, j = 0;
    };
    Cell cellOf(Vec2 p) const;
    size_t slotOf(Cell c) const;
    void rehash(size_t slots);
    bool within(Vec2 a, Vec2 b) const;

    double snap_;
    double cell_ = 1;
    bool scan_ = false; // every query scans the list
    std::vector<Vec2> points_;
    // Open hashing on flat arrays: slots_ holds the newest point of each slot, next_ the one
    // added before it in the same slot (cells that share a slot are told apart by distance).
    std::vector<int32_t> slots_, next_;
};

} // namespace kz
