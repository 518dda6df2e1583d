/*
 * Answers nearest-edge, nearest-end, crossing and ring questions in plan; elevations play no part
 * and nothing is kept between calls. nearestOutlineEdge reads the vertices of an entity directly,
 * while nearestRingEdge takes a ring such as outlineRing returns, so its index counts ring
 * vertices and can differ from the polyline's own numbering.
 */
#include "core/design/platform/platform_geometry.h"

#include <algorithm>
#include <cmath>

#include "core/document/model/entity.h"
#include "core/geometry/base/geom2d.h"

namespace kz {

OutlineEdge nearestOutlineEdge(const Entity& polyline, Vec2 p) {
    // Squared lengths and distances: the same edge wins, without a root per edge, so that a
    // preview over a contour of many thousand vertices stays within a repaint.
    OutlineEdge best{p, p, p};
    double d2 = 1e300;
    const std::vector<Vec3>& v = polyline.vertices;
    const size_t n = v.size();
    for (size_t i = 0; i < n; ++i) {
        const Vec2 a = v[i].xy(), b = v[i + 1 < n ? i + 1 : 0].xy();
        const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
        if (len2 < 1e-18) continue;
        // The clamp keeps the foot on the edge: for (0,0)-(10,0) and p = (12,3) the raw t of 1.2
        // becomes 1, and di is 4 + 9 = 13.
        const double t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0);
        const double ex = a.x + t * dx - p.x, ey = a.y + t * dy - p.y, di = ex * ex + ey * ey;
        if (di < d2) {
            d2 = di;
            best = {a, b, {(a.x + b.x) / 2, (a.y + b.y) / 2}};
        }
    }
    return best;
}

bool hasLayerSuffix(const std::string& name, const std::string& suffix) {
    // Tested first because sizes are unsigned: with a longer suffix the subtraction below would
    // wrap.
    if (suffix.size() >= name.size()) return false;
    return name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
}

Vec2 nearestPolylineEnd(Vec2 p, const std::vector<Vec2>& polyline) {
    if (polyline.empty()) return p;
    const Vec2 a = polyline.front(), b = polyline.back();
    return std::hypot(b.x - p.x, b.y - p.y) < std::hypot(a.x - p.x, a.y - p.y) ? b : a;
}

int nearestRingEdge(const std::vector<Vec2>& ring, Vec2 p) {
    int best = -1;
    double d = 1e300;
    const size_t n = ring.size();
    for (size_t i = 0; i < n; ++i) {
        const Vec2 a = ring[i], b = ring[(i + 1) % n];
        const double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
        double di;
        // Measured as a point, since dividing by a near-zero l2 would spoil t.
        if (l2 < 1e-9) di = std::hypot(p.x - a.x, p.y - a.y);
        else {
            double t = ((p.x - a.x) * dx + (p.y - a.y) * dy) / l2;
            t = t < 0 ? 0 : t > 1 ? 1 : t;
            di = std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
        }
        if (di < d) {
            d = di;
            best = int(i);
        }
    }
    return best;
}

bool lineSegIntersect(Vec2 a, Vec2 b, Vec2 c, Vec2 d, Vec2& point, double& t, double& u) {
    const double rx = b.x - a.x, ry = b.y - a.y, sx = d.x - c.x, sy = d.y - c.y;
    const double det = rx * sy - ry * sx;
    // Written negated so that a NaN determinant is refused too; point, t and u then keep their old
    // values.
    if (!(std::fabs(det) >= 1e-12)) return false;
    const double qx = c.x - a.x, qy = c.y - a.y;
    // Not limited to 0..1: a-b = (0,0)-(4,0) and c-d = (6,-1)-(6,1) give det 8, t = 1.5 and u =
    // 0.5, a crossing beyond b.
    t = (qx * sy - qy * sx) / det;
    u = (qx * ry - qy * rx) / det;
    point = {a.x + t * rx, a.y + t * ry};
    return true;
}

std::vector<Vec2> outlineRing(const Entity& polyline) {
    std::vector<Vec2> ring;
    for (const Vec3& v : polyline.vertices) {
        const Vec2 p = v.xy();
        if (!ring.empty() && std::hypot(p.x - ring.back().x, p.y - ring.back().y) < 1e-9) continue;
        ring.push_back(p);
    }
    if (ring.size() > 1 && std::hypot(ring.front().x - ring.back().x, ring.front().y - ring.back().y) < 1e-9)
        ring.pop_back();
    return ring;
}

} // namespace kz
