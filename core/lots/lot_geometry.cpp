/*
 * Reduces outlines to the plain measures that other code compares and labels with. A polyline
 * entity first becomes a ring of plan points, and the functions after that take rings or loose
 * points, keep no state and may be called in any order. Degenerate input gets a fixed answer
 * instead of a division by zero.
 */
#include "core/lots/lot_geometry.h"

#include <algorithm>
#include <cmath>

#include "core/document/model/entity.h"
#include "core/geometry/tin/surface.h"

namespace kz {

std::vector<Vec2> polylineRing(const Entity& entity) {
    std::vector<Vec2> ring;
    ring.reserve(entity.vertices.size());
    for (const Vec3& v : entity.vertices) ring.push_back({v.x, v.y});
    if (ring.size() >= 2 && std::hypot(ring.back().x - ring[0].x, ring.back().y - ring[0].y) < 1e-9) ring.pop_back();
    return ring;
}

double pointSegmentDistance(Vec2 p, Vec2 s0, Vec2 s1) {
    const Vec2 d = (s1 - s0);
    const double dd = d.x * d.x + d.y * d.y;
    Vec2 nearest = s0;
    if (dd > 1e-9) {
        const double t = ((p.x - s0.x) * d.x + (p.y - s0.y) * d.y) / dd;
        // t is the foot of the perpendicular as a fraction of the segment; at 0 or below, nearest
        // stays s0.
        if (t > 1) nearest = s1;
        else if (t > 0) nearest = {s0.x + t * d.x, s0.y + t * d.y};
    }
    return std::hypot(p.x - nearest.x, p.y - nearest.y);
}

Vec2 unitDirection(Vec2 from, Vec2 to) {
    const double len = std::hypot(to.x - from.x, to.y - from.y);
    if (len > 1e-9) return {(to.x - from.x) / len, (to.y - from.y) / len};
    return {1, 0};
}

double lotTolerance(const std::vector<std::vector<Vec2>>& rings) {
    Box box;
    for (const std::vector<Vec2>& ring : rings)
        for (Vec2 p : ring) box.add(p);
    if (!box.valid()) return 0.001;
    return std::max(1e-7 * ((box.xmax - box.xmin) + (box.ymax - box.ymin)), 0.001);
}

Vec2 interiorPoint(const std::vector<Vec2>& ring) {
    const size_t n = ring.size();
    if (n == 0) return {0, 0};
    // About the first vertex, so that UTM-sized coordinates keep their digits.
    const Vec2 o = ring[0];
    double s = 0, cx = 0, cy = 0;
    for (size_t i = 0; i < n; ++i) {
        const Vec2 p = ring[i] - o, q = ring[(i + 1) % n] - o;
        const double c = p.x * q.y - q.x * p.y;
        s += c;
        cx += (p.x + q.x) * c;
        cy += (p.y + q.y) * c;
    }
    // s is twice the signed area, hence the 3 * s; its sign cancels, so either ring direction
    // works. A square of side 10 from its corner gives s = 200, cx = 3000 and an offset of 5.
    const Vec2 candidate = std::fabs(s) < 1e-12 ? ring[0] : Vec2{o.x + cx / (3 * s), o.y + cy / (3 * s)};
    if (pointInPolygon(ring, candidate)) return candidate;
    const double y = candidate.y;
    std::vector<double> xs;
    for (size_t i = 0; i < n; ++i) {
        const Vec2 p = ring[i], q = ring[(i + 1) % n];
        // The half-open test makes crossings come in pairs even through a vertex, and skips
        // horizontal edges, whose division would be by zero.
        if ((y < p.y) != (y < q.y)) xs.push_back(p.x + (q.x - p.x) * (y - p.y) / (q.y - p.y));
    }
    if (xs.size() < 2) return candidate;
    std::sort(xs.begin(), xs.end());
    size_t best = 0;
    // Sorted crossings 0, 2, 5, 9 bound the inside spans 0-2 and 5-9; stepping by two skips the
    // gap between.
    for (size_t k = 2; k + 1 < xs.size(); k += 2)
        if (xs[k + 1] - xs[k] > xs[best + 1] - xs[best]) best = k;
    return {(xs[best] + xs[best + 1]) / 2, y};
}

} // namespace kz
