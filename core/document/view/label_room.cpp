#include "core/document/view/label_room.h"

#include <algorithm>
#include <cmath>

#include "core/geometry/base/spatial_index.h"

namespace kz {

void LabelRoom::measure(const SpatialIndex& index, const Box& view, double scale) { measure(cellsOf(index), view, scale); }

void LabelRoom::measure(const PointCells& index, const Box& view, double scale) {
    measured = false;
    points.clear();
    if (index.columns <= 0 || index.rows <= 0 || !view.valid() || !(scale > 0) || !(index.cell * scale > 0)) return;
    // However small the cells (one point alone has cells of a micrometre), a block is at least
    // kBlockPx wide, up to cells counted in 32 bits.
    k = static_cast<int32_t>(std::clamp(std::floor(kBlockPx / (index.cell * scale)), 1.0, 2147483647.0));
    const double side = k * index.cell * scale;
    pixels = side * side;
    const int32_t c0 = index.cellX(view.xmin), c1 = index.cellX(view.xmax);
    const int32_t r0 = index.cellY(view.ymin), r1 = index.cellY(view.ymax);
    column0 = c0 / k;
    row0 = r0 / k;
    columns = c1 / k - column0 + 1;
    rows = r1 / k - row0 + 1;
    points.assign(size_t(columns) * size_t(rows), 0);
    // The cells of a row of blocks lie side by side in each row of cells: a block's part of a
    // row is one difference of the cells' starts.
    const int64_t kk = k, lastRow = std::min<int64_t>((row0 + rows) * kk, index.rows);
    for (int64_t r = row0 * kk; r < lastRow; ++r) {
        const size_t line = size_t(r) * size_t(index.columns);
        uint32_t* counts = points.data() + size_t(r / kk - row0) * size_t(columns);
        for (int32_t b = 0; b < columns; ++b) {
            const int64_t from = (column0 + b) * kk, to = std::min<int64_t>(from + kk, index.columns);
            if (from >= to) continue;
            counts[b] += uint32_t(index.cellStart[line + size_t(to)] - index.cellStart[line + size_t(from)]);
        }
    }
    fewest = points.empty() ? 0 : *std::min_element(points.begin(), points.end());
    cells = index;
    measured = true;
}

bool LabelRoom::at(Vec2 p, double s) const {
    if (!measured) return true;
    const int32_t bx = cells.cellX(p.x) / k - column0, by = cells.cellY(p.y) / k - row0;
    if (bx < 0 || by < 0 || bx >= columns || by >= rows) return true;
    return double(points[size_t(bx) + size_t(by) * size_t(columns)]) * s * s < pixels;
}

bool LabelRoom::anywhere(double s) const { return !measured || double(fewest) * s * s < pixels; }

} // namespace kz
