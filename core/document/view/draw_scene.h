#pragma once
#include <cstdint>
#include <vector>

namespace kz {

// Occupancy of the window in 4-pixel cells for placing point labels: columns =
// truncate(width / 4) + 2, rows likewise, one byte per cell.
struct LabelGrid {
    int32_t columns = 0, rows = 0;
    std::vector<uint8_t> cells;

    // Sizes the grid to the window and frees every cell.
    void reset(double windowWidth, double windowHeight);
    // Cells c0 = max(0, truncate(x0 / 4)) .. c1 = min(columns - 1, truncate(x1 / 4)), rows alike.
    // A test (mark false) is false when one covered cell is taken; a mark takes them all. A box
    // wholly off the grid tests free and marks nothing (false).
    bool claim(double x0, double y0, double x1, double y1, bool mark);
};

} // namespace kz
