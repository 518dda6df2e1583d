/*
 * Clips polygons against straight lines, measures and checks rings, and cuts polygons into strips.
 * splitPolygonStrips projects the outline onto the direction from a to b, then moves a start
 * position s from the lowest projection to the highest, choosing an end for each strip and cutting
 * the slice out with two opposite half-plane clips. Where the end depends on area, the same
 * slicing serves as the measure. Each slice is cut from the full polygon and not from the last
 * remainder, so cutting errors do not pile up.
 */
#include "core/geometry/edit/polygon_split.h"

#include <algorithm>
#include <cmath>

namespace kz {

namespace {

// The part of the polygon between the positions lo and hi along u from a.
std::vector<Vec2> between(const std::vector<Vec2>& poly, Vec2 a, Vec2 u, double lo, double hi) {
    // u is the normal of both cuts: the first keeps positions from lo up, the second, flipped,
    // those up to hi.
    const std::vector<Vec2> low = splitPolygonByLine(poly, {a.x + lo * u.x, a.y + lo * u.y}, u, false);
    if (low.empty()) return {};
    return splitPolygonByLine(low, {a.x + hi * u.x, a.y + hi * u.y}, u, true);
}

double areaBetween(const std::vector<Vec2>& poly, Vec2 a, Vec2 u, double lo, double hi) {
    return std::fabs(ringSignedArea(between(poly, a, u, lo, hi)));
}

} // namespace

// Taken about the first vertex: the products of UTM-sized coordinates would cancel away the
// digits of a lot's area (a 450 m2 lot near 7,400,000 m read 449.9998).
double ringSignedArea(const std::vector<Vec2>& ring) {
    if (ring.empty()) return 0;
    const Vec2 o = ring[0];
    double s = 0;
    for (size_t i = 0, n = ring.size(); i < n; ++i) {
        const Vec2 p = ring[i] - o, q = ring[(i + 1) % n] - o;
        s += p.x * q.y - q.x * p.y;
    }
    return s / 2;
}

bool segmentsCrossProperly(Vec2 a0, Vec2 a1, Vec2 b0, Vec2 b1) {
    const double la = std::hypot(a1.x - a0.x, a1.y - a0.y), lb = std::hypot(b1.x - b0.x, b1.y - b0.y);
    // The cross products below grow with both lengths, so the tolerance does too.
    const double e = 1e-9 * std::max(la, 1.0) * std::max(lb, 1.0);
    const double d1 = cross((a1 - a0), (b0 - a0)), d2 = cross((a1 - a0), (b1 - a0));
    if (!((d1 > e && d2 < -e) || (d1 < -e && d2 > e))) return false;
    const double d3 = cross((b1 - b0), (a0 - b0)), d4 = cross((b1 - b0), (a1 - b0));
    return (d3 > e && d4 < -e) || (d3 < -e && d4 > e);
}

Vec2 crossingPoint(Vec2 a0, Vec2 a1, Vec2 b0, Vec2 b1) {
    const double den = cross((a1 - a0), (b1 - b0));
    if (std::fabs(den) < 1e-12) return a0;
    // This is 0 at a0 and 1 at a1, but not limited to that range, since the lines count and not
    // the segments.
    const double t = cross((b0 - a0), (b1 - b0)) / den;
    return {a0.x + t * (a1.x - a0.x), a0.y + t * (a1.y - a0.y)};
}

bool ringCrossesItself(const std::vector<Vec2>& ring, Vec2* at) {
    const size_t n = ring.size();
    for (size_t i = 0; i < n; ++i)
        for (size_t k = i + 2; k < n; ++k) {
            // The first and last edge share vertex 0, so they are neighbours too.
            if (i == 0 && k == n - 1) continue;
            const Vec2 a0 = ring[i], a1 = ring[i + 1], b0 = ring[k], b1 = ring[(k + 1) % n];
            if (segmentsCrossProperly(a0, a1, b0, b1)) {
                if (at) *at = crossingPoint(a0, a1, b0, b1);
                return true;
            }
        }
    return false;
}

double ringPerimeter(const std::vector<Vec2>& ring) {
    double length = 0;
    for (size_t i = 0, n = ring.size(); i < n; ++i) length += distance(ring[i], ring[(i + 1) % n]);
    return length;
}

std::vector<Vec2> splitPolygonByLine(const std::vector<Vec2>& polygon, Vec2 point, Vec2 normal, bool flip) {
    const size_t n = polygon.size();
    std::vector<Vec2> out;
    if (n == 0) return out;
    auto side = [&](Vec2 p) {
        const double d = (p.x - point.x) * normal.x + (p.y - point.y) * normal.y;
        return flip ? -d : d;
    };
    for (size_t i = 0; i < n; ++i) {
        const Vec2 p = polygon[i], q = polygon[(i + 1) % n];
        const double dp = side(p), dq = side(q);
        if (dp >= 0) out.push_back(p);
        if ((dp >= 0) != (dq >= 0)) {
            // Exactly one end is inside here, so dp - dq is not 0; dp = 3 and dq = -1 cut at t =
            // 0.75.
            const double t = dp / (dp - dq);
            out.push_back({p.x + t * (q.x - p.x), p.y + t * (q.y - p.y)});
        }
    }
    std::vector<Vec2> merged;
    for (const Vec2& p : out)
        if (merged.empty() || std::hypot(p.x - merged.back().x, p.y - merged.back().y) >= 1e-9) merged.push_back(p);
    if (merged.size() > 1 && std::hypot(merged.back().x - merged[0].x, merged.back().y - merged[0].y) < 1e-9)
        merged.pop_back();
    if (merged.size() < 3) merged.clear();
    return merged;
}

std::vector<std::vector<Vec2>> splitPolygonStrips(const std::vector<Vec2>& polygon, Vec2 a, Vec2 b, int mode, double size,
                                                  double mergeFraction) {
    std::vector<std::vector<Vec2>> strips;
    if (polygon.size() < 3 || !(size > 0)) return strips;
    const double len = std::hypot(b.x - a.x, b.y - a.y);
    const Vec2 u = len > 1e-9 ? Vec2{(b.x - a.x) / len, (b.y - a.y) / len} : Vec2{1, 0};
    double tmin = 1e300, tmax = -1e300;
    for (const Vec2& p : polygon) {
        const double t = (p.x - a.x) * u.x + (p.y - a.y) * u.y;
        tmin = std::min(tmin, t);
        tmax = std::max(tmax, t);
    }
    const double total = std::fabs(ringSignedArea(polygon));
    double s = tmin;
    for (int k = 0; k < 10000 && s < tmax - 1e-6; ++k) {
        double end = tmax;
        if (mode == 1) {
            const double m = s + size;
            if (m < tmax) {
                const double rest = areaBetween(polygon, a, u, m, tmax);
                // The mean depth across u times the width; the loop condition keeps tmax - tmin
                // above 0. For a rectangle 25 long, size 10 and mergeFraction 0.6, a cut at 20
                // would leave 5 depths against a limit of 6, so the second strip runs from 10 to
                // 25.
                const double average = total / (tmax - tmin) * size;
                end = rest > 0 && rest < mergeFraction * average ? tmax : m;
            }
        } else if (size < areaBetween(polygon, a, u, s, tmax)) {
            // Bisection works because the area from s grows with the end position: up to lo it
            // stays below size, up to hi it reaches it.
            double lo = s, hi = tmax, mid = s;
            for (int i = 0; i < 80; ++i) {
                mid = (lo + hi) / 2;
                if (areaBetween(polygon, a, u, s, mid) < size) lo = mid;
                else hi = mid;
            }
            const double rest = areaBetween(polygon, a, u, mid, tmax);
            end = rest > 0 && rest < mergeFraction * size ? tmax : mid;
        }
        std::vector<Vec2> strip = between(polygon, a, u, s, end);
        if (!strip.empty()) strips.push_back(std::move(strip));
        // The next strip starts exactly where this one ended, and an end of tmax finishes the
        // loop.
        s = end;
    }
    return strips;
}

} // namespace kz
