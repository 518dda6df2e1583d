#include <algorithm>
#include <cmath>
#include <utility>

#include "core/geometry/alignment/alignment.h"
#include "core/geometry/alignment/alignment_spiral.h"
#include "core/geometry/base/geom2d.h"

namespace kz {

namespace {

double distance2(Vec2 a, Vec2 b) {
    const double dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy;
}

// Lower bound of the distance from p to any point the Simpson rule gives on spiral e.
// With node angles theta_j in [0, T], T = L/2R <= pi/2 (a fitted spiral never turns more than
// half its deflection), the local coordinates X = h/3 Σ w cos, Y = h/3 Σ w sin lie in
// [0, L] x [0, L sin T] of the frame at the origin (Y to the curve's side).
double spiralLowerBound(const AlignElement& e, Vec2 p) {
    constexpr double margin = 1e-6; // rounding of large drawing coordinates
    const double turnAll = e.radius > 0 ? e.length / (2.0 * e.radius) : 0.0;
    const Vec2 rel = p - e.origin;
    if (!(turnAll >= 0 && turnAll <= kTwoPi / 4)) return length(rel) - e.length - margin;
    const double sigma = e.isExit ? -e.turn : e.turn;
    const double ca = std::cos(e.angle), sa = std::sin(e.angle);
    const double u = rel.x * ca + rel.y * sa;
    const double v = sigma * (-rel.x * sa + rel.y * ca);
    const double du = u < 0 ? -u : (u > e.length ? u - e.length : 0.0);
    const double w = e.length * std::sin(turnAll);
    const double dv = v < 0 ? -v : (v > w ? v - w : 0.0);
    return std::hypot(du, dv) - margin;
}

// Foot of p on a spiral: sampling, then 40 ternary-search steps on the best sample's bracket.
// Distances are taken relative to the spiral's origin: at UTM northings the rounding of
// absolute coordinates (1e-9) would blur the comparisons near the foot.
bool spiralFoot(const AlignElement& e, Vec2 p, double& along, double& offset, double& nearness) {
    const double len = e.length;
    const Vec2 q = p - e.origin;
    const double ca = std::cos(e.angle), sa = std::sin(e.angle);
    const double half = len / 2.0;
    const int m = half > 16 ? static_cast<int>(std::min(half, 1e6)) : 16;
    double bestS = 0, bestD = 1e300;
    for (int j = 0; j <= m; ++j) {
        const double s = j * len / m;
        const double d = distance2(q, spiralOffset(e, ca, sa, s));
        if (d < bestD) {
            bestD = d;
            bestS = s;
        }
    }
    double lo = std::max(0.0, bestS - len / m), hi = std::min(bestS + len / m, len);
    for (int k = 0; k < 40; ++k) {
        const double c = (hi - lo) / 3.0;
        const double d1 = distance2(q, spiralOffset(e, ca, sa, lo + c));
        const double d2 = distance2(q, spiralOffset(e, ca, sa, hi - c));
        if (d1 < d2) hi -= c;
        else lo += c;
    }
    const double s = (lo + hi) / 2.0;
    double theta = 0;
    const Vec2 rel = q - spiralOffset(e, ca, sa, s, &theta);
    const double d = length(rel);
    const double ct = std::cos(theta), st = std::sin(theta);
    const double proj = rel.x * ct + rel.y * st;
    if (s <= 1e-6 && d > 1e-6) {
        if (proj < -1e-6) return false;
        if (s >= len - 1e-6 && proj > 1e-6) return false;
    }
    if (s > 1e-6 && s >= len - 1e-6 && d > 1e-6 && proj > 1e-6) return false;
    along = s;
    offset = rel.x * st - rel.y * ct;
    nearness = d;
    return true;
}

} // namespace

bool Alignment::pointAtStation(double station, double offset, Vec2& point, double* direction) const {
    note(kAlignmentPlan);
    if (elements.empty()) return false;
    const AlignElement& last = elements.back();
    if (!(station >= startStation - 1e-6) || !(station <= last.station + last.length + 1e-6)) return false;
    const AlignElement* e = &last;
    for (const AlignElement& el : elements) {
        if (el.station + el.length + 1e-9 >= station) {
            e = &el;
            break;
        }
    }
    double theta = 0;
    const Vec2 p = elementPoint(*e, station - e->station, &theta);
    point = {p.x + offset * std::sin(theta), p.y - offset * std::cos(theta)};
    if (direction) *direction = theta;
    return true;
}

namespace {

// The lexicographic least (nearness, element index) among the elements that accept the
// point: the same winner as trying every element in order with "strictly nearer replaces".
struct NearestElement {
    double nearness = 1e300;
    size_t index = 0;
    bool found = false;
    double station = 0, offset = 0;

    // True when an element of this index whose nearness is at least bound cannot win.
    bool beats(double bound, size_t i) const {
        return bound > nearness || (bound == nearness && (!found || i > index));
    }
    void offer(double near, size_t i, double st, double off) {
        if (near < nearness || (near == nearness && found && i < index)) {
            nearness = near;
            index = i;
            station = st;
            offset = off;
            found = true;
        }
    }
};

// Lower bound of a line's or arc's nearness without trigonometry. A line (start and end as
// rebuildElements sets them) accepts feet up to 1e-6 beyond its ends, so |offset| >= distance
// to the segment's box - 1e-6; the margin also covers rounding of UTM-sized coordinates. An
// arc's nearness is exactly | |p - c| - r |.
double closedFormBound(const AlignElement& e, Vec2 p) {
    if (e.isArc) return std::fabs(std::sqrt(distance2(p, e.centre)) - e.radius);
    const double dx = p.x < std::min(e.start.x, e.end.x) ? std::min(e.start.x, e.end.x) - p.x
        : p.x > std::max(e.start.x, e.end.x)             ? p.x - std::max(e.start.x, e.end.x)
                                                         : 0.0;
    const double dy = p.y < std::min(e.start.y, e.end.y) ? std::min(e.start.y, e.end.y) - p.y
        : p.y > std::max(e.start.y, e.end.y)             ? p.y - std::max(e.start.y, e.end.y)
                                                         : 0.0;
    return std::sqrt(dx * dx + dy * dy) - 1e-5;
}

void tryClosedForm(const AlignElement& e, size_t i, Vec2 p, NearestElement& best) {
    if (e.isArc) {
        const Vec2 rc = p - e.centre;
        const double d = std::sqrt(rc.x * rc.x + rc.y * rc.y);
        const double off = e.turn > 0 ? d - e.radius : e.radius - d;
        const double along = normAngle((std::atan2(rc.y, rc.x) - e.angle) * e.turn) * e.radius;
        if (along > e.length + 1e-6) return;
        best.offer(std::fabs(off), i, e.station + along, off);
        return;
    }
    const Vec2 rel = p - e.start;
    const double ca = std::cos(e.angle), sa = std::sin(e.angle);
    const double along = rel.x * ca + rel.y * sa;
    if (along < -1e-6 || along > e.length + 1e-6) return;
    const double off = rel.x * sa - rel.y * ca;
    best.offer(std::fabs(off), i, e.station + along, off);
}

} // namespace

// Lines and arcs are solved in closed form, the one of least bound first so that the rest
// are mostly skipped by their bounds; spirals, which need a search, are tried only when
// their bounds can still win, the nearest bound first.
bool Alignment::stationOffsetOf(Vec2 point, double& station, double& offset) const {
    note(kAlignmentPlan);
    NearestElement best;
    const size_t n = elements.size();
    size_t first = n;
    double firstBound = 1e300;
    for (size_t i = 0; i < n; ++i) {
        if (elements[i].isSpiral) continue;
        const double b = closedFormBound(elements[i], point);
        if (b < firstBound) {
            firstBound = b;
            first = i;
        }
    }
    if (first < n) tryClosedForm(elements[first], first, point, best);
    for (size_t i = 0; i < n; ++i) {
        const AlignElement& e = elements[i];
        if (e.isSpiral || i == first || best.beats(closedFormBound(e, point), i)) continue;
        tryClosedForm(e, i, point, best);
    }

    std::vector<std::pair<double, size_t>> spirals;
    for (size_t i = 0; i < n; ++i) {
        const AlignElement& e = elements[i];
        if (!e.isSpiral) continue;
        // Every Simpson point lies within the spiral's length of its origin (positive weights).
        if (best.beats(std::sqrt(distance2(point, e.origin)) - e.length - 1e-6, i)) continue;
        const double b = spiralLowerBound(e, point);
        if (!best.beats(b, i)) spirals.emplace_back(b, i);
    }
    std::sort(spirals.begin(), spirals.end());
    for (const auto& [bound, i] : spirals) {
        if (bound > best.nearness) break;
        if (best.beats(bound, i)) continue;
        double along = 0, off = 0, nearness = 0;
        if (spiralFoot(elements[i], point, along, off, nearness))
            best.offer(nearness, i, elements[i].station + along, off);
    }
    if (!best.found) return false;
    station = best.station;
    offset = best.offset;
    return true;
}

int nearestAlignmentIndex(const std::vector<Alignment>& alignments, Vec2 p) {
    if (alignments.empty()) return -1;
    int best = -1;
    double bestOff = 1e300;
    for (size_t i = 0; i < alignments.size(); ++i) {
        double st = 0, off = 0;
        if (alignments[i].stationOffsetOf(p, st, off) && std::fabs(off) < bestOff) {
            bestOff = std::fabs(off);
            best = static_cast<int>(i);
        }
    }
    if (best < 0 && alignments.size() == 1) return 0;
    return best;
}

} // namespace kz
