/*
 * Finds the earliest added point near a query by hashing square cells into chained slots. The
 * constructor chooses between cells and a plain scan, and adding and finding both follow that
 * choice. Slots only narrow the candidates; the distance test decides. A point has the same index
 * in points_ and next_, which every path in cell mode must preserve.
 */
#include "core/design/drainage/drn_node_grid.h"

#include <algorithm>
#include <cmath>

namespace kz {

namespace {

bool finitePoint(Vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

} // namespace

DrnPointGrid::DrnPointGrid(double snap, double span, size_t capacity) : snap_(snap) {
    points_.reserve(capacity);
    if (!(snap >= 0) || !std::isfinite(snap)) {
        scan_ = true;
        return;
    }
    // Twice snap keeps a point within snap inside the neighbouring cells even after the rounding
    // of the division; span / 2^40 keeps cell numbers far inside int64 for any coordinates.
    cell_ = std::max({2 * snap, std::fabs(span) * 0x1p-40, 1e-300});
    if (!std::isfinite(cell_)) {
        scan_ = true;
        return;
    }
    // The slot count stays a power of two because slotOf masks with size minus one. A capacity of
    // 20 gives 64.
    size_t slots = 16;
    while (slots < 2 * capacity) slots *= 2;
    slots_.assign(slots, -1);
    next_.reserve(capacity);
}

bool DrnPointGrid::within(Vec2 a, Vec2 b) const {
    const double dx = a.x - b.x, dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy) <= snap_;
}

// A query past the span is held far out, where no point within snap of it can lie.
DrnPointGrid::Cell DrnPointGrid::cellOf(Vec2 p) const {
    // Clamping comes before the conversion, which is undefined outside int64, and 2^62 leaves room
    // for the neighbouring cells.
    const auto cell = [this](double v) { return int64_t(std::clamp(std::floor(v / cell_), -0x1p62, 0x1p62)); };
    return {cell(p.x), cell(p.y)};
}

size_t DrnPointGrid::slotOf(Cell c) const {
    const uint64_t h =
        uint64_t(c.i) * 0x9E3779B97F4A7C15ull ^ (uint64_t(c.j) + 0x632BE59BD9B4E019ull) * 0xC2B2AE3D27D4EB4Full;
    return size_t(h ^ (h >> 29)) & (slots_.size() - 1);
}

int32_t DrnPointGrid::find(Vec2 p) const {
    if (scan_) {
        for (size_t k = 0; k < points_.size(); ++k)
            if (within(points_[k], p)) return int32_t(k);
        return -1;
    }
    if (!finitePoint(p)) return -1;
    const Cell c = cellOf(p);
    // Chains run from newest to oldest, so the first hit may not be the earliest point and the
    // lowest index is kept.
    int32_t best = -1;
    for (int64_t di = -1; di <= 1; ++di)
        for (int64_t dj = -1; dj <= 1; ++dj)
            for (int32_t k = slots_[slotOf({c.i + di, c.j + dj})]; k >= 0; k = next_[size_t(k)])
                if ((best < 0 || k < best) && within(points_[size_t(k)], p)) best = k;
    return best;
}

void DrnPointGrid::add(Vec2 p) {
    const int32_t index = int32_t(points_.size());
    points_.push_back(p);
    if (scan_) return;
    // Growth happens before the new point enters next_, since rehash links just the points next_
    // counts; the new one is linked once, below.
    if (next_.size() * 2 >= slots_.size()) rehash(slots_.size() * 2);
    if (!finitePoint(p)) {
        // The unused entry keeps later indices aligned.
        next_.push_back(-1);
        return;
    }
    int32_t& head = slots_[slotOf(cellOf(p))];
    next_.push_back(head);
    head = index;
}

void DrnPointGrid::rehash(size_t slots) {
    slots_.assign(slots, -1);
    for (size_t k = 0; k < next_.size(); ++k) {
        next_[k] = -1;
        if (!finitePoint(points_[k])) continue;
        int32_t& head = slots_[slotOf(cellOf(points_[k]))];
        next_[k] = head;
        head = int32_t(k);
    }
}

} // namespace kz
