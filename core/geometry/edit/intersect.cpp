#include "core/geometry/edit/intersect.h"

#include <algorithm>
#include <cmath>

#include "core/geometry/edit/edit_geometry.h"
#include "core/document/model/document.h"

namespace kz {

namespace {

bool inUnit(double t) { return t >= -1e-9 && t <= 1 + 1e-9; }

void segmentSegment(const EditCurve& a, const EditCurve& b, bool extendA, std::vector<Vec2>& out) {
    const Vec2 d1 = a.segEnd - a.segStart, d2 = b.segEnd - b.segStart;
    const double den = cross(d1, d2);
    if (std::fabs(den) < 1e-12) return;
    const Vec2 w = b.segStart - a.segStart;
    const double t = cross(w, d2) / den;
    const double u = cross(w, d1) / den;
    if (inUnit(u) && (extendA || inUnit(t))) out.push_back(a.segStart + d1 * t);
}

// |start + t d - centre|² = r²; roots minus first. The segment is bounded unless
// segFree, the arc's sweep is tested unless arcFree.
void segmentArc(const EditCurve& seg, bool segFree, const EditCurve& arc, bool arcFree, std::vector<Vec2>& out) {
    const Vec2 d = seg.segEnd - seg.segStart;
    const double a = dot(d, d);
    if (a < 1e-9) return;
    const Vec2 f = seg.segStart - arc.centre;
    const double b = 2 * dot(d, f);
    const double c = dot(f, f) - arc.radius * arc.radius;
    const double disc = b * b - 4 * a * c;
    if (disc < 0) return;
    const double sq = std::sqrt(disc);
    const auto take = [&](double t) {
        if (!segFree && !inUnit(t)) return;
        const Vec2 p = seg.segStart + d * t;
        if (arcFree || arc.containsAngle(p)) out.push_back(p);
    };
    if (sq < 1e-12) {
        take(-b / (2 * a));
    } else {
        take((-b - sq) / (2 * a));
        take((-b + sq) / (2 * a));
    }
}

void arcArc(const EditCurve& a, const EditCurve& b, bool extendA, std::vector<Vec2>& out) {
    const Vec2 dc = b.centre - a.centre;
    const double h = length(dc);
    const double r1 = a.radius, r2 = b.radius;
    if (h < 1e-9 || h > r1 + r2 + 1e-12 || h < std::fabs(r1 - r2) - 1e-12) return;
    const double along = (r1 * r1 - r2 * r2 + h * h) / (2 * h);
    const double l = std::sqrt(std::max(r1 * r1 - along * along, 0.0));
    const Vec2 base = a.centre + dc * (along / h);
    const Vec2 across = Vec2{-dc.y, dc.x} * (l / h);
    const auto take = [&](Vec2 p) {
        if (b.containsAngle(p) && (extendA || a.containsAngle(p))) out.push_back(p);
    };
    take(base + across);
    if (l >= 1e-12) take(base - across);
}

void intersectCurves(const EditCurve& x, const EditCurve& y, bool extendFirst, std::vector<Vec2>& out) {
    if (!x.isArc && !y.isArc) segmentSegment(x, y, extendFirst, out);
    else if (!x.isArc) segmentArc(x, extendFirst, y, false, out);
    else if (!y.isArc) segmentArc(y, false, x, extendFirst, out);
    else arcArc(x, y, extendFirst, out);
}

// A box that holds the curve; an arc's is its whole circle's. Slack keeps touching ends in.
Box curveBox(const EditCurve& c) {
    Box b;
    if (c.isArc) {
        b = {c.centre.x - c.radius, c.centre.y - c.radius, c.centre.x + c.radius, c.centre.y + c.radius};
    } else {
        b.add(c.segStart);
        b.add(c.segEnd);
    }
    const double slack =
        1e-9 * (1 + std::max({std::fabs(b.xmin), std::fabs(b.xmax), std::fabs(b.ymin), std::fabs(b.ymax)}));
    return {b.xmin - slack, b.ymin - slack, b.xmax + slack, b.ymax + slack};
}

// b's curves in a uniform grid of about one curve per cell, so that each of a's curves meets
// only the curves near it: two long contours cross in time that grows with their vertices,
// not with the product of their counts.
class CurveGrid {
public:
    explicit CurveGrid(const std::vector<EditCurve>& curves) {
        boxes_.reserve(curves.size());
        for (const EditCurve& c : curves) {
            boxes_.push_back(curveBox(c));
            all_.add(boxes_.back());
        }
        const double w = all_.xmax - all_.xmin, h = all_.ymax - all_.ymin;
        const double side =
            std::max(std::sqrt(w * h / double(std::max<size_t>(curves.size(), 1))), std::max(w, h) / 1024);
        cell_ = side > 0 ? side : 1;
        cols_ = std::min<int64_t>(1024, int64_t(w / cell_) + 1);
        rows_ = std::min<int64_t>(1024, int64_t(h / cell_) + 1);
        // Two passes, count then place: one flat array of items with a start per cell.
        start_.assign(size_t(cols_ * rows_ + 1), 0);
        forEachCell([this](size_t cell, int32_t) { ++start_[cell + 1]; });
        for (size_t k = 1; k < start_.size(); ++k) start_[k] += start_[k - 1];
        items_.resize(size_t(start_.back()));
        std::vector<int32_t> fill(start_.begin(), start_.end() - 1);
        forEachCell([this, &fill](size_t cell, int32_t i) { items_[size_t(fill[cell]++)] = i; });
        seen_.assign(curves.size(), 0);
    }

    // Indices of the curves whose boxes meet b, each once.
    void query(const Box& b, std::vector<int32_t>& out) {
        out.clear();
        if (!b.intersects(all_)) return;
        ++stamp_;
        for (int64_t r = row(b.ymin); r <= row(b.ymax); ++r)
            for (int64_t k = col(b.xmin); k <= col(b.xmax); ++k) {
                const size_t cell = size_t(r * cols_ + k);
                for (int32_t at = start_[cell]; at < start_[cell + 1]; ++at) {
                    const int32_t i = items_[size_t(at)];
                    if (seen_[size_t(i)] == stamp_) continue;
                    seen_[size_t(i)] = stamp_;
                    if (boxes_[size_t(i)].intersects(b)) out.push_back(i);
                }
            }
    }

private:
    template <class F> void forEachCell(F&& f) const {
        for (size_t i = 0; i < boxes_.size(); ++i) {
            const Box& b = boxes_[i];
            for (int64_t r = row(b.ymin); r <= row(b.ymax); ++r)
                for (int64_t k = col(b.xmin); k <= col(b.xmax); ++k) f(size_t(r * cols_ + k), int32_t(i));
        }
    }
    int64_t col(double x) const {
        return std::clamp<int64_t>(int64_t(std::floor((x - all_.xmin) / cell_)), 0, cols_ - 1);
    }
    int64_t row(double y) const {
        return std::clamp<int64_t>(int64_t(std::floor((y - all_.ymin) / cell_)), 0, rows_ - 1);
    }

    std::vector<Box> boxes_;
    Box all_;
    double cell_ = 1;
    int64_t cols_ = 1, rows_ = 1;
    std::vector<int32_t> start_, items_;
    std::vector<uint32_t> seen_;
    uint32_t stamp_ = 0;
};

} // namespace

std::vector<Vec2> intersectEntities(const Entity& a, const Entity& b, bool extendFirst) {
    std::vector<Vec2> out;
    const std::vector<EditCurve> ca = entityCurves(a);
    if (ca.empty()) return out;
    const std::vector<EditCurve> cb = entityCurves(b);
    // Prolonged curves are unbounded, and few pairs are cheaper to test than to sort out.
    if (extendFirst || ca.size() * cb.size() <= 4096) {
        for (const EditCurve& x : ca)
            for (const EditCurve& y : cb) intersectCurves(x, y, extendFirst, out);
        return out;
    }
    CurveGrid grid(cb);
    std::vector<int32_t> near;
    for (const EditCurve& x : ca) {
        grid.query(curveBox(x), near);
        // Ascending, so the points come in the order of the plain double loop.
        std::sort(near.begin(), near.end());
        for (int32_t j : near) intersectCurves(x, cb[size_t(j)], false, out);
    }
    return out;
}

std::vector<Vec2> intersectWithEach(const Entity& e, const std::vector<const Entity*>& others) {
    std::vector<Vec2> out;
    const std::vector<EditCurve> ce = entityCurves(e);
    if (ce.empty()) return out;
    // e's curves are indexed once and every other entity's curves look up their neighbours.
    CurveGrid grid(ce);
    std::vector<int32_t> near;
    for (const Entity* other : others) {
        for (const EditCurve& y : entityCurves(*other)) {
            grid.query(curveBox(y), near);
            for (int32_t i : near) intersectCurves(ce[size_t(i)], y, false, out);
        }
    }
    return out;
}

} // namespace kz
