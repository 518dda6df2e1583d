/*
 * Breaks a polyline into open figures at the vertices whose joins would leave a mark, and strokes
 * them. strokeFigures first drops points that count as one with the last kept, then asks the join
 * tests about each vertex with a side on both hands, and last walks the line, ending a figure at
 * each cut. strokeInFigures hands the result to the painter. Nothing is kept between calls.
 */
#include "core/paint/stroke_figures.h"

#include <cmath>

#include "core/paint/painter.h"

namespace kz {

namespace {

// The directions from the vertex to its neighbours and their lengths.
struct Sides {
    double ax, ay, bx, by, la, lb;
    Sides(Vec2 prev, Vec2 at, Vec2 next)
        : ax(prev.x - at.x), ay(prev.y - at.y), bx(next.x - at.x), by(next.y - at.y), la(std::hypot(ax, ay)),
          lb(std::hypot(bx, by)) {}
    // Written as !(length > 0) so that a NaN length counts as degenerate too.
    bool degenerate() const { return !(la > 0) || !(lb > 0); }
};

} // namespace

bool collinearJoin(Vec2 prev, Vec2 at, Vec2 next) {
    const Sides s(prev, at, next);
    if (s.degenerate()) return true;
    // The cross product is la * lb * sin, so nothing is divided: sides (10, 0) and (-10, 0.0005)
    // give 0.005, under the limit of 0.01, and count as collinear.
    return std::fabs(s.ax * s.by - s.ay * s.bx) <= kCollinearJoin * s.la * s.lb;
}

bool sharpJoin(Vec2 prev, Vec2 at, Vec2 next) {
    const Sides s(prev, at, next);
    if (s.degenerate()) return true;
    // The mitre reaches past kJoinReach pen widths when sin(a / 2) < 1 / (2 kJoinReach), that
    // is cos a > 1 - 2 / (2 kJoinReach)^2.
    const double cosLimit = 1 - 2 / ((2 * kJoinReach) * (2 * kJoinReach));
    // The limit is 1 - 2 / 36, about 0.944; a straight run has cosine -1 and is not sharp, a turn
    // back has 1 and is.
    return s.ax * s.bx + s.ay * s.by > cosLimit * s.la * s.lb;
}

StrokeFigures strokeFigures(const std::vector<Vec2>& points, bool closed, uint32_t breaks, double same) {
    StrokeFigures out;
    const auto one = [same](Vec2 a, Vec2 b) {
        return (float(a.x) == float(b.x) && float(a.y) == float(b.y)) ||
            std::fabs(a.x - b.x) + std::fabs(a.y - b.y) < same;
    };
    std::vector<Vec2> kept;
    kept.reserve(points.size());
    for (const Vec2& p : points)
        if (kept.empty() || !one(kept.back(), p)) kept.push_back(p);
    if (closed && kept.size() > 1 && one(kept.front(), kept.back())) kept.pop_back();
    if (kept.size() < 2) return out;
    // Two points left of a ring are one side, stroked once as an open line.
    closed = closed && kept.size() >= 3;
    const size_t n = kept.size();
    std::vector<bool> cut(n, false);
    bool anyCut = false;
    for (size_t i = 0; i < n; ++i) {
        if (!closed && (i == 0 || i + 1 == n)) continue;
        const Vec2 prev = kept[(i + n - 1) % n], at = kept[i], next = kept[(i + 1) % n];
        cut[i] = ((breaks & kBreakCollinear) && collinearJoin(prev, at, next)) ||
            ((breaks & kBreakSharp) && sharpJoin(prev, at, next));
        anyCut = anyCut || cut[i];
    }
    if (!anyCut) {
        out.closed = closed;
        out.figures.push_back(std::move(kept));
        return out;
    }
    // The walk along the line: a ring from one of its cut vertices round to it again.
    size_t first = 0;
    if (closed)
        while (!cut[first]) ++first;
    // A ring has as many sides as points, so its walk ends on the vertex it began at: a square cut
    // at 1 and 3 gives 1-2-3 and 3-0-1.
    const size_t steps = closed ? n : n - 1;
    std::vector<Vec2> figure{kept[first]};
    for (size_t k = 1; k <= steps; ++k) {
        const size_t i = (first + k) % n;
        figure.push_back(kept[i]);
        if (cut[i] || k == steps) {
            out.figures.push_back(figure);
            // The next figure starts on the same vertex, so no gap opens at the cut.
            figure.assign(1, kept[i]);
        }
    }
    return out;
}

void strokeInFigures(Painter& p, const std::vector<Vec2>& points, bool closed, uint32_t breaks, double same) {
    const StrokeFigures stroke = strokeFigures(points, closed, breaks, same);
    for (const std::vector<Vec2>& figure : stroke.figures) p.polyline(figure, stroke.closed);
}

} // namespace kz
