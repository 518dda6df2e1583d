#pragma once
#include <cstdint>
#include <vector>

#include "core/geometry/vec.h"

namespace kz {

// A dynamic spatial index over the bounding boxes of a triangle list that follows
// triangles as edge flips change them. Loose grids on levels of doubling cell size: a
// triangle lives in one cell, on the finest level whose cell side is at least its box's
// larger extent, in the cell of its box's lower-left corner; intrusive lists make moving
// it O(1) and allocation-free.
class TriangleGrid {
public:
    // bounds must contain every vertex; count is the number of triangle slots.
    TriangleGrid(const Box& bounds, int32_t count);

    // Enters triangle t with box b, or moves it there.
    void place(int32_t t, const Box& b);
    // Takes triangle t out of the index.
    void remove(int32_t t);

    // Calls f(t) for every indexed triangle whose cell may hold a box overlapping q
    // (a superset of the overlapping boxes; each triangle at most once, in no order).
    template <class F> void query(const Box& q, F&& f) const {
        for (const Level& lv : levels_) {
            const int32_t x0 = column(lv, q.xmin - lv.side) - 1, x1 = column(lv, q.xmax);
            const int32_t y0 = row(lv, q.ymin - lv.side) - 1, y1 = row(lv, q.ymax);
            for (int32_t y = y0 < 0 ? 0 : y0; y <= y1; ++y) {
                const int32_t* rowHeads = &head_[static_cast<size_t>(lv.base) + static_cast<size_t>(y) * lv.nx];
                for (int32_t x = x0 < 0 ? 0 : x0; x <= x1; ++x)
                    for (int32_t t = rowHeads[x]; t >= 0; t = next_[t]) f(t);
            }
        }
    }

private:
    struct Level {
        double side, inv;
        int32_t nx, ny;
        int32_t base;  // first cell of the level in head_
    };
    int32_t column(const Level& lv, double x) const {
        const double c = (x - ox_) * lv.inv;
        if (!(c > 0)) return 0;  // also NaN
        return c >= lv.nx - 1 ? lv.nx - 1 : static_cast<int32_t>(c);
    }
    int32_t row(const Level& lv, double y) const {
        const double c = (y - oy_) * lv.inv;
        if (!(c > 0)) return 0;
        return c >= lv.ny - 1 ? lv.ny - 1 : static_cast<int32_t>(c);
    }
    int32_t cellOf(const Box& b) const;

    double ox_ = 0, oy_ = 0;
    std::vector<Level> levels_;
    std::vector<int32_t> head_;
    std::vector<int32_t> next_, prev_, cell_;  // per triangle; cell_ -1 when not indexed
};

} // namespace kz
