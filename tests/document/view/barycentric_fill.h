#pragma once
// The reference the rasterisers are checked against: a per-pixel barycentric fill.
#include <cmath>
#include <utility>

#include "core/geometry/base/vec.h"

namespace kz::test {

// Whether a pixel centre lies in a triangle, and its barycentric weights there.
struct PixelCover {
    bool inside = false;
    double w[3] = {0, 0, 0}; // of the vertices in the order given
};

inline double edgeCross(Vec2 a, Vec2 b, Vec2 p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); }

// The triangle is turned counter-clockwise first. The centre is inside when all three weights
// are positive, or zero on an edge that a tiny step right (on a level edge, down) would enter,
// so two triangles sharing an edge never both claim a centre on it. Each edge is measured from
// its lower end, so the shared edge gives the same number, negated, to both triangles.
inline PixelCover barycentricCover(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 c) {
    PixelCover out;
    double area = edgeCross(p0, p1, p2);
    if (std::fabs(area) < 1e-12) return out;
    const bool turned = area < 0;
    if (turned) std::swap(p1, p2);
    area = std::fabs(area);
    const Vec2 from[3] = {p1, p2, p0}, to[3] = {p2, p0, p1};
    double w[3];
    for (int k = 0; k < 3; ++k) {
        const bool down = to[k].y < from[k].y || (to[k].y == from[k].y && to[k].x < from[k].x);
        const double e = down ? -edgeCross(to[k], from[k], c) : edgeCross(from[k], to[k], c);
        const bool owned = to[k].y < from[k].y || (to[k].y == from[k].y && to[k].x > from[k].x);
        if (e < 0 || (e == 0 && !owned)) return out;
        w[k] = e / area;
    }
    out.inside = true;
    out.w[0] = w[0];
    out.w[1] = turned ? w[2] : w[1];
    out.w[2] = turned ? w[1] : w[2];
    return out;
}

} // namespace kz::test
