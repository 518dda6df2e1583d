#include "core/geometry/tin/tin_triangle_grid.h"

#include <algorithm>
#include <cmath>

namespace kz {

TriangleGrid::TriangleGrid(const Box& bounds, int32_t count) {
    const int32_t n = std::max<int32_t>(count, 1);
    double dx = 0, dy = 0;
    if (bounds.valid()) {
        ox_ = bounds.xmin;
        oy_ = bounds.ymin;
        dx = bounds.xmax - bounds.xmin;
        dy = bounds.ymax - bounds.ymin;
    }
    if (!std::isfinite(dx) || !std::isfinite(dy)) dx = dy = 0;
    // Finest cells of about 25 triangles' area: a query for a breakline edge a few
    // triangles long then reads a few runs of neighbouring nodes on few levels, which
    // measured faster than many short lists of cells of four triangles.
    double side = 5 * std::sqrt(std::max(dx * dy, 1e-300) / n);
    const double cellLimit = 2.0 * n + 64;
    while ((dx / side + 1) * (dy / side + 1) > cellLimit) side *= 1.5;
    if (!(side > 0) || !std::isfinite(side)) side = 1;
    // Levels of sides side, 2 side, 4 side, ... up to a single cell, whose side then
    // grows to take any box at all.
    for (double s = side;; s *= 2) {
        const int32_t nx = static_cast<int32_t>(dx / s) + 1, ny = static_cast<int32_t>(dy / s) + 1;
        xs_.push_back({s, 1 / s, 0.999 * s, nx});
        ys_.push_back({s, 1 / s, 0.999 * s, ny});
        if (nx == 1 && ny == 1) break;
    }
    for (std::vector<Axis>* axis : {&xs_, &ys_}) {
        Axis& top = axis->back();
        top.side = std::max(top.side, std::max(dx, dy)) * 2 + 1;
        top.inv = 1 / top.side;
        top.fits = 0.999 * top.side;
    }
    int32_t base = 0;
    for (int32_t l = 0; l < static_cast<int32_t>(xs_.size()); ++l) {
        grids_.push_back({l, l, base, 0});
        base += xs_[l].count * ys_[l].count;
    }
    head_.assign(static_cast<size_t>(base), -1);
    // Left unset: load writes every triangle it enters, side by side, which spares a whole
    // serial pass over the largest arrays; only the not-indexed marks are needed first.
    nodes_.reset(new Node[static_cast<size_t>(n)]);
    prev_.reset(new int32_t[static_cast<size_t>(n)]);
    cell_.reset(new int32_t[static_cast<size_t>(n)]);
    slots_ = static_cast<size_t>(n);
}

void TriangleGrid::markUnindexed(size_t from) {
    for (size_t t = from; t < slots_; ++t) {
        cell_[t] = prev_[t] = -1;
        nodes_[t].next = -1;
    }
    ready_ = true;
}

// Single-precision bounds at least one float step outside v (2^-22 relative is two steps
// of any normal float), so that the float box always holds the double one; subtracting
// the origin keeps the order of values, so overlaps survive. NaN stays NaN and rejects,
// as the exact test does.
float TriangleGrid::lower(double v) {
    const float f = static_cast<float>(std::clamp(v, -3e38, 3e38));
    return f - (std::fabs(f) * 0x1p-22f + 0x1p-126f);
}
float TriangleGrid::upper(double v) {
    const float f = static_cast<float>(std::clamp(v, -3e38, 3e38));
    return f + (std::fabs(f) * 0x1p-22f + 0x1p-126f);
}

void TriangleGrid::remove(int32_t t) {
    if (!ready_) markUnindexed(0); // an index that was never loaded
    const int32_t c = cell_[t];
    if (c < 0) return;
    const int32_t next = nodes_[t].next;
    if (prev_[t] >= 0) nodes_[prev_[t]].next = next;
    else head_[c] = next;
    if (next >= 0) prev_[next] = prev_[t];
    cell_[t] = prev_[t] = -1;
    nodes_[t].next = -1;
}

void TriangleGrid::place(int32_t t, const Box& b) {
    if (!ready_) markUnindexed(0);
    const int32_t gi = gridOf(b);
    Grid& g = grids_[gi];
    const int32_t c = g.base + index(ys_[g.j], b.ymin - oy_) * xs_[g.i].count + index(xs_[g.i], b.xmin - ox_);
    Node& n = nodes_[t];
    n.x0 = lower(b.xmin - ox_);
    n.y0 = lower(b.ymin - oy_);
    n.x1 = upper(b.xmax - ox_);
    n.y1 = upper(b.ymax - oy_);
    if (c == cell_[t]) return;
    remove(t);
    cell_[t] = c;
    markUsed(static_cast<size_t>(gi));
    prev_[t] = -1;
    n.next = head_[c];
    if (head_[c] >= 0) prev_[head_[c]] = t;
    head_[c] = t;
}

} // namespace kz
