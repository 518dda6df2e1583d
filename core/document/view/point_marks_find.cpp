/*
 * Gives the point index's cells as a light view and judges from cell size and point counts whether
 * points outnumber pixels.
 */
#include "core/document/view/point_marks_find.h"

namespace kz {

// Copies no arrays: the result points into grid and is valid only while grid's arrays stay in
// place.
PointCells cellsOf(const SpatialIndex& grid) {
    PointCells c;
    c.originX = grid.originX;
    c.originY = grid.originY;
    c.cell = grid.cell;
    c.columns = grid.columns;
    c.rows = grid.rows;
    c.cellStart = grid.cellStart.data();
    c.cellItems = grid.cellItems.data();
    c.oversize = grid.oversize;
    c.moved = grid.moved;
    return c;
}

bool denserThanTheScreen(const PointCells& grid, const Box& view, double scale) {
    const double side = grid.cell * scale;
    if (grid.columns <= 0 || !view.valid() || !(side <= 2)) return false;
    if (side <= 1) return true;
    const int32_t c0 = grid.cellX(view.xmin), c1 = grid.cellX(view.xmax);
    const int32_t r0 = grid.cellY(view.ymin), r1 = grid.cellY(view.ymax);
    double held = double(grid.oversize.size() + grid.moved.size());
    for (int32_t r = r0; r <= r1; ++r) {
        const size_t k = size_t(r) * size_t(grid.columns);
        // cellStart holds running totals, so one difference counts columns c0 to c1 of the row.
        held += double(grid.cellStart[k + size_t(c1) + 1] - grid.cellStart[k + size_t(c0)]);
    }
    return held >= (view.xmax - view.xmin) * scale * (view.ymax - view.ymin) * scale;
}

} // namespace kz
