#include "core/paint/damage_list.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kz {

namespace {

double areaOf(const Box& b) { return b.valid() ? (b.xmax - b.xmin) * (b.ymax - b.ymin) : 0; }

Box unionOf(const Box& a, const Box& b) {
    return Box{std::min(a.xmin, b.xmin), std::min(a.ymin, b.ymin), std::max(a.xmax, b.xmax), std::max(a.ymax, b.ymax)};
}

// Rectangles that touch or nearly touch are merged when the union costs at most a quarter more
// than the two, or a small fixed area: thin neighbours (the arms of a cross) stay apart.
bool worthMerging(const Box& a, const Box& b) {
    const double near = 2;
    if (b.xmin > a.xmax + near || b.xmax < a.xmin - near || b.ymin > a.ymax + near || b.ymax < a.ymin - near)
        return false;
    return areaOf(unionOf(a, b)) <= 1.25 * (areaOf(a) + areaOf(b)) + 1024;
}

} // namespace

void DamageList::add(const Box& box) {
    if (!box.valid() || !bounds_.valid()) return;
    Box b{std::floor(std::max(box.xmin, bounds_.xmin)), std::floor(std::max(box.ymin, bounds_.ymin)),
          std::ceil(std::min(box.xmax, bounds_.xmax)), std::ceil(std::min(box.ymax, bounds_.ymax))};
    if (!(b.xmax > b.xmin && b.ymax > b.ymin)) return;
    for (size_t i = 0; i < rects_.size();) {
        const Box& r = rects_[i];
        if (r.xmin <= b.xmin && r.ymin <= b.ymin && r.xmax >= b.xmax && r.ymax >= b.ymax) return;
        if (worthMerging(r, b)) {
            b = unionOf(r, b);
            rects_.erase(rects_.begin() + std::ptrdiff_t(i));
            i = 0; // the grown rectangle may now reach others
            continue;
        }
        ++i;
    }
    rects_.push_back(b);
    while (rects_.size() > kMaxRects) {
        size_t bi = 0, bj = 1;
        double best = std::numeric_limits<double>::max();
        for (size_t i = 0; i < rects_.size(); ++i)
            for (size_t j = i + 1; j < rects_.size(); ++j) {
                const double growth = areaOf(unionOf(rects_[i], rects_[j])) - areaOf(rects_[i]) - areaOf(rects_[j]);
                if (growth < best) {
                    best = growth;
                    bi = i;
                    bj = j;
                }
            }
        rects_[bi] = unionOf(rects_[bi], rects_[bj]);
        rects_.erase(rects_.begin() + std::ptrdiff_t(bj));
    }
}

double DamageList::area() const {
    double sum = 0;
    for (const Box& r : rects_) sum += areaOf(r);
    return sum;
}

} // namespace kz
