/*
 * Builds a parallel copy of a circle, arc, line or polyline on the side where a given point lies.
 * Round shapes get a new radius. For the others the segment nearest the point fixes one left or
 * right sign, every segment is shifted by it, and corner intersects neighbouring shifted segments
 * to find the new vertices. out is written once the checks have passed, so a refusal leaves it as
 * it was.
 */
#include "core/geometry/edit/offset_entity.h"

#include <cmath>
#include <vector>

#include "core/geometry/base/geom2d.h"
#include "core/document/model/entity.h"

namespace kz {

namespace {

struct Moved {
    Vec2 a, b;
};

// Intersection of the lines through the moved segments p and q; the start of q when they
// are parallel.
Vec2 corner(const Moved& p, const Moved& q) {
    const Vec2 d1 = p.b - p.a, d2 = q.b - q.a;
    const double den = cross(d1, d2);
    // Neighbours that run straight on share one shift, so q.a already is the joint.
    if (std::fabs(den) < 1e-12) return q.a;
    // For (0,0), (10,0), (10,10) moved left by 1 the factor is 90 / 100, which puts the corner at
    // (9,1).
    return p.a + d1 * (cross(q.a - p.a, d2) / den);
}

} // namespace

bool offsetEntity(const Entity& e, double dist, Vec2 sidePoint, Entity& out) {
    if (e.type == EntCircle || e.type == EntArc) {
        if (e.vertices.empty()) return false;
        const double r = distance(sidePoint, e.vertices[0].xy()) > e.radius ? e.radius + dist : e.radius - dist;
        if (!(r > 1e-9)) return false;
        out = e;
        out.id = 0;
        out.radius = r;
        return true;
    }
    if (e.type != EntLine && e.type != EntPolyline) return false;
    const std::vector<Vec3>& v = e.vertices;
    const size_t n = v.size();
    if (n < 2) return false;
    const bool closed = e.type == EntPolyline && e.closed;
    const size_t m = closed ? n : n - 1;

    double best = 1e300;
    size_t nearest = 0;
    for (size_t i = 0; i < m; ++i) {
        const double d = distance(sidePoint, closestOnSegment(sidePoint, v[i].xy(), v[(i + 1) % n].xy()));
        if (d < best) {
            best = d;
            nearest = i;
        }
    }
    const Vec2 na = v[nearest].xy(), nb = v[(nearest + 1) % n].xy();
    // Positive means left of the segment's direction, the way normal points below; a point on the
    // line counts as right.
    const double side = cross(nb - na, sidePoint - na) > 0 ? 1.0 : -1.0;

    std::vector<Moved> seg(m);
    for (size_t i = 0; i < m; ++i) {
        const Vec2 a = v[i].xy(), b = v[(i + 1) % n].xy();
        const double len = distance(a, b);
        const Vec2 normal = len < 1e-9 ? Vec2{0, 1} : Vec2{-(b.y - a.y) / len, (b.x - a.x) / len};
        const Vec2 shift = normal * (side * dist);
        seg[i] = {a + shift, b + shift};
    }

    out = e;
    out.id = 0;
    for (size_t i = 0; i < n; ++i) {
        Vec2 p;
        if (closed) p = corner(seg[(i + m - 1) % m], seg[i]);
        else if (i == 0) p = seg[0].a;
        else if (i == n - 1) p = seg[m - 1].b;
        else p = corner(seg[i - 1], seg[i]);
        out.vertices[i] = {p.x, p.y, v[i].z};
    }
    return true;
}

} // namespace kz
